// The floating quote windows and the mini window as the main frame sees them: which windows
// come back into view after the main window was minimised.
#pragma once

#include "platform/ui/Messages.h"

#include <vector>

// One user item of the floating quote windows, with its two show flags.
struct FloatUserItem {
    plat::WindowId window = 0;
    bool bShow = false;
    bool bKeepShown = false;
};

// The process-wide list of the floating quote windows.
std::vector<FloatUserItem>& GetFloatUserItems();

// The mini window (dialog 10364) and its stay-shown flag; 0 when there is none.
struct MiniWindowState {
    plat::WindowId window = 0;
    bool bStayShown = false;
};
MiniWindowState& GetMiniWindowState();

// Shows every floating window whose two flags are set, and the mini window when it stays shown.
void ShowKeptFloatingWindows();
