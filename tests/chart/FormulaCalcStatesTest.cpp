// The stop and start checks of the formula and alarm calculation states.
#include "chart/FormulaCalcStates.h"

#include <gtest/gtest.h>

#include <chrono>

namespace formulacalcstatestest_local {

struct StateCase {
    int before;
    int after;
};

} // namespace formulacalcstatestest_local
using namespace formulacalcstatestest_local;

TEST(FormulaCalcStatesTest, OnlyARunningWordStopsAndNobodyWaits)
{
    for (auto check : {&CalcPauseCheck, &AlarmPauseCheck}) {
        std::atomic<int>& state = check == &CalcPauseCheck ? FormulaCalcState() : AlarmCalcState();
        for (const StateCase& c : {StateCase{kCalcRunning, kCalcStopped}, StateCase{0, 0},
                                   StateCase{kCalcStopped, kCalcStopped}, StateCase{1, 1}}) {
            state = c.before;
            const auto start = std::chrono::steady_clock::now();
            check();
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(state.load(), c.after) << c.before;
            // The run is on the UI thread: the request must not sleep for it.
            EXPECT_LT(took, std::chrono::milliseconds(50)) << c.before;
        }
        state = 0;
    }
}

TEST(FormulaCalcStatesTest, AlarmsStartUnlessAPauseIsAsked)
{
    AlarmCalcState() = kCalcRunning;
    EXPECT_EQ(StartAlarmCalc(), 1);
    EXPECT_EQ(AlarmCalcState().load(), kCalcRunning);
    AlarmCalcState() = 0;
    EXPECT_EQ(StartAlarmCalc(), -1);
    EXPECT_EQ(AlarmCalcState().load(), kAlarmCalcStarting);
    AlarmCalcState() = 0;
}
