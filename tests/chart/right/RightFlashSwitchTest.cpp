// The flash switch the right-hand tables read: a restart of the page's one-second timer turns
// it on, the timer's tick turns it off again.
#include <gtest/gtest.h>

#include "chart/PainterTestSupport.h"
#include "chart/objects/CutBase.h"
#include "view/ViewCutPage.h"

namespace RightFlashSwitchTest_local {

TEST(RightFlashSwitch, OnFromTheRestartUntilTheTick)
{
    paintertest::Settings();
    CViewCutPage page;
    CCutBase pane;
    page.SetCurrentPane(&pane);
    EXPECT_FALSE(pane.IsFlashOn());
    page.RestartPageTimer(1);
    EXPECT_FALSE(pane.IsFlashOn());
    page.RestartPageTimer(0);
    EXPECT_TRUE(pane.IsFlashOn());
    EXPECT_EQ(page.GetSubFigure(), &pane);
    page.onTimer(kPageTimerFormula);
    EXPECT_FALSE(pane.IsFlashOn());
    page.SetCurrentPane(nullptr);
}

} // namespace RightFlashSwitchTest_local
