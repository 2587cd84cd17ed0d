// The program's main frame and the process-wide list of top-level tool windows (bars and pop-ups
// the frames keep track of).
#pragma once

#include "platform/ui/Messages.h"

#include <functional>
#include <vector>

namespace plat {
class MdiFrame;
class Window;
}

// The main frame of the program (null until it exists).
void SetMainFrameWindow(plat::MdiFrame* frame);
plat::MdiFrame* GetMainFrameWindow();
// The main frame's status window, as the application gives it (registered at start-up); null
// without a source or a window.
using StatusWindowSource = std::function<plat::Window*()>;
void SetStatusWindowSource(StatusWindowSource source);
plat::Window* GetStatusWindow();

void AddTopWindow(plat::Window* window);
void RemoveTopWindow(plat::Window* window);
// The windows in the list that still exist, in the order they were added.
std::vector<plat::Window*> GetTopWindows();

// Sends "OST Comm Data" (wParam, the record) to every live window of the list, from the last
// added to the first.
void SendToTopWindows(plat::WParam w, const struct CommEventRecord* record);

// The price-alarm list window (0: none) as the trading link reports it; the alarm lines of the
// charts hand their alerts to it.
void SetAlarmListWindow(unsigned long long window);
unsigned long long GetAlarmListWindow();
// Whether that window exists and answers 1 to "Compile Data" (5, 0).
bool IsAlarmListAlive();
