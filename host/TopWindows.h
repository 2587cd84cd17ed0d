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

// What a window of the list does with an answer handed round.
using TopWindowReader = std::function<void(const struct CommEventRecord& record)>;
// Adds the window with its reader; a window already in the list keeps its place and takes the
// new reader. A window without a made window or without a reader is not added.
void AddTopWindow(plat::Window* window, TopWindowReader reader);
void RemoveTopWindow(plat::Window* window);
// The windows in the list that still exist, in the order they were added.
std::vector<plat::Window*> GetTopWindows();

// Hands the record to the reader of every live window of the list, from the last added to the
// first.
void SendToTopWindows(const struct CommEventRecord& record);

// The price-alarm list window (0: none) as the trading link reports it; the alarm lines of the
// charts hand their alerts to it.
void SetAlarmListWindow(unsigned long long window);
unsigned long long GetAlarmListWindow();
// Whether that window exists and answers 1 to "Compile Data" (5, 0).
bool IsAlarmListAlive();
