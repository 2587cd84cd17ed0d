// The pause and start checks of the formula and alarm calculation states.
#include "chart/FormulaCalcStates.h"

#include <gtest/gtest.h>

#include <chrono>

namespace formulacalcstatestest_local {

struct StateCase {
    int before;
    int after;
    bool sleeps;
};

} // namespace formulacalcstatestest_local
using namespace formulacalcstatestest_local;

TEST(FormulaCalcStatesTest, APauseIsTakenOnlyWhenAskedFor)
{
    for (auto check : {&CalcPauseCheck, &AlarmPauseCheck}) {
        std::atomic<int>& state = check == &CalcPauseCheck ? FormulaCalcState() : AlarmCalcState();
        for (const StateCase& c : {StateCase{kCalcPauseAsked, kCalcPaused, true}, StateCase{0, 0, false},
                                   StateCase{kCalcPaused, kCalcPaused, false}, StateCase{1, 1, false}}) {
            state = c.before;
            const auto start = std::chrono::steady_clock::now();
            check();
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(state.load(), c.after) << c.before;
            EXPECT_EQ(took >= std::chrono::milliseconds(kCalcPauseMs), c.sleeps) << c.before;
        }
        state = 0;
    }
}

TEST(FormulaCalcStatesTest, AlarmsStartUnlessAPauseIsAsked)
{
    AlarmCalcState() = kCalcPauseAsked;
    EXPECT_EQ(StartAlarmCalc(), 1);
    EXPECT_EQ(AlarmCalcState().load(), kCalcPauseAsked);
    AlarmCalcState() = 0;
    EXPECT_EQ(StartAlarmCalc(), -1);
    EXPECT_EQ(AlarmCalcState().load(), kAlarmCalcStarting);
    AlarmCalcState() = 0;
}
