#include "chart/FormulaCalcStates.h"

#include <chrono>
#include <thread>

namespace {

void TakePauseIfAsked(std::atomic<int>& state)
{
    int asked = kCalcPauseAsked;
    if (state.compare_exchange_strong(asked, kCalcPaused))
        std::this_thread::sleep_for(std::chrono::milliseconds(kCalcPauseMs));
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

void CalcPauseCheck() { TakePauseIfAsked(FormulaCalcState()); }

void AlarmPauseCheck() { TakePauseIfAsked(AlarmCalcState()); }

int StartAlarmCalc()
{
    if (AlarmCalcState().load() == kCalcPauseAsked) return 1;
    AlarmCalcState().store(kAlarmCalcStarting);
    return -1;
}
