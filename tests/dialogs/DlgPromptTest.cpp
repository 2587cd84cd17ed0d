// The notice pop-up: refused while empty, hidden for an empty text, shown by its timer, and
// its owner's pointer cell cleared when the window goes.
#include "dialogs/DlgPrompt.h"

#include "app/AppTestSupport.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

namespace DlgPromptTest_local {

class DlgPromptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { apptest::EnsurePlatformApp(); }
    void SetUp() override { plat::test::useSimulatedTimers(true); }
    void TearDown() override { plat::test::useSimulatedTimers(false); }
};

} // namespace DlgPromptTest_local
using namespace DlgPromptTest_local;

TEST_F(DlgPromptTest, RefusesToShowEmptyAndHidesForAnEmptyText)
{
    CDlgPrompt* cell = nullptr;
    {
        CDlgPrompt prompt(nullptr, &cell, "");
        EXPECT_EQ(cell, &prompt);
        EXPECT_TRUE(prompt.exists());
        EXPECT_FALSE(prompt.isVisible());
        prompt.setText("");
        EXPECT_FALSE(prompt.ShowPrompt(plat::SW_SHOW));
        prompt.ShowText("有新消息", 1);
        EXPECT_TRUE(prompt.isVisible());
        EXPECT_EQ(prompt.getDlgItemText(CDlgPrompt::kTextId), "有新消息");
        prompt.ShowText("", 1);
        EXPECT_FALSE(prompt.isVisible());
        prompt.destroy();
        EXPECT_EQ(cell, nullptr);
    }
    EXPECT_EQ(cell, nullptr);
}

TEST_F(DlgPromptTest, ShowTimerBringsItUpOnce)
{
    CDlgPrompt* cell = nullptr;
    CDlgPrompt prompt(nullptr, &cell, "服务器消息");
    prompt.StartShowTimer(1000);
    plat::test::advanceSimulatedTime(999);
    EXPECT_FALSE(prompt.isVisible());
    plat::test::advanceSimulatedTime(1);
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_FALSE(plat::test::hasSimulatedTimer(prompt.id(), CDlgPrompt::kShowTimerId));
    prompt.send(plat::WM_CLOSE);
    EXPECT_FALSE(prompt.exists());
    EXPECT_EQ(cell, nullptr);
}
