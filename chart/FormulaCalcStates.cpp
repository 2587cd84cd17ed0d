#include "chart/FormulaCalcStates.h"

namespace {

// The runs are on the UI thread, so nobody waits here for the run to see the word.
void StopIfRunning(std::atomic<int>& state)
{
    int running = kCalcRunning;
    state.compare_exchange_strong(running, kCalcStopped);
}

} // namespace

std::atomic<int>& FormulaCalcState()
{
    static std::atomic<int> state{0};
    return state;
}

std::atomic<int>& AlarmCalcState()
{
    static std::atomic<int> state{0};
    return state;
}

void CalcPauseCheck() { StopIfRunning(FormulaCalcState()); }

void AlarmPauseCheck() { StopIfRunning(AlarmCalcState()); }

int StartAlarmCalc()
{
    if (AlarmCalcState().load() == kCalcRunning) return 1;
    AlarmCalcState().store(kAlarmCalcStarting);
    return -1;
}
