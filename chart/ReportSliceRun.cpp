#include "chart/ReportSliceRun.h"

#include "host/FormulaHost.h"
#include "platform/base/Time.h"

void ReportSliceRun::onTimer(std::uint32_t id)
{
    if (id == kSliceTimer) {
        RunSlice();
        return;
    }
    plat::Window::onTimer(id);
}

bool ReportSliceRun::RunSlice()
{
    if (!IsCurrentRun()) return false;
    // Cancelling the run's progress dialog (or the frame's stop) ends the run here.
    if (m_watchProgress && !FormulaLiveRunProgress()) {
        Finish();
        return false;
    }
    const std::uint64_t begin = plat::tickCount();
    do {
        if (!StepOne()) {
            Finish();
            return false;
        }
        // The target may have stopped the run meanwhile.
        if (!IsCurrentRun()) return false;
    } while (plat::tickCount() - begin < kSliceMs);
    return true;
}
