// The floating quote windows: the process-wide list of their user items, each with its window
// and two show flags, and what the main frame brings back after it was minimised.
#pragma once

#include "platform/ui/Messages.h"

#include <vector>

class CDialogFloat {
public:
    // One floating window as the list keeps it.
    struct UserItem {
        plat::WindowId window = 0;
        bool bShow = false;
        bool bKeepShown = false;
    };
    static std::vector<UserItem>& UserItems();
};

// Shows every floating window whose two flags are set, and the mini window when it stays shown.
void ShowKeptFloatingWindows();
