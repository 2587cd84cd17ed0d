// What a long run asks of its progress window: the status line, the bar and how its stop button
// ends the run. The program's progress dialog implements it, so a run reports its progress
// without knowing the dialog.
#pragma once

#include <atomic>
#include <string>

namespace plat {
class Window;
}

class ProgressDisplay {
public:
    virtual void SetStatusText(const std::string& text) = 0;
    // The bar's position as a fraction of the whole (clamped into 0..1).
    virtual void SetProgressPos(double fraction) = 0;
    // The run stops through its busy flag (not owned): while it is set, stopping asks first and
    // clears it; null once the run has nothing left to stop.
    virtual void StopRunThroughFlag(std::atomic<int>* flag) = 0;
    // The window itself, to place it or reach its buttons.
    virtual plat::Window* ProgressWindow() = 0;

protected:
    ~ProgressDisplay() = default;
};
