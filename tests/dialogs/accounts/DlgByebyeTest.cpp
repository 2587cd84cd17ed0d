// The countdown prompt: the seconds counted down on the test clock, the self-confirmation at 0,
// and the no-prompt box read back whichever way the prompt ends.
#include "dialogs/accounts/DlgByebye.h"

#include "app/AppTestSupport.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

namespace dlgbyebyetest_local {

class DlgByebyeTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        apptest::ProgramDirTest::SetUp();
        plat::test::useSimulatedTimers(true);
    }
    void TearDown() override
    {
        plat::test::useSimulatedTimers(false);
        apptest::ProgramDirTest::TearDown();
    }
    static void Click(CDlgByebye& d, int id)
    {
        plat::Window* w = d.item(id);
        ASSERT_NE(w, nullptr);
        plat::test::injectMouse(*w, plat::WM_LBUTTONDOWN, {4, 4});
        plat::test::injectMouse(*w, plat::WM_LBUTTONUP, {4, 4});
        plat::App::processEvents(0);
    }
};

} // namespace dlgbyebyetest_local
using namespace dlgbyebyetest_local;

TEST_F(DlgByebyeTest, ThreeSecondsCountDownAndConfirmAtZero)
{
    CDlgByebye d("升级提示。", 3000, 0);
    ASSERT_TRUE(d.createModeless(nullptr));
    EXPECT_EQ(d.text(), "关闭提示");
    EXPECT_EQ(d.getDlgItemText(CDlgByebye::kIdcMessage), "升级提示。等待时间: 3 秒");
    for (int left : {2, 1}) {
        plat::test::advanceSimulatedTime(1000);
        EXPECT_EQ(d.getDlgItemText(CDlgByebye::kIdcMessage), "升级提示。等待时间: " + std::to_string(left) + " 秒");
        EXPECT_EQ(d.m_nModalResult, -1);
    }
    plat::test::advanceSimulatedTime(1000);
    EXPECT_EQ(d.getDlgItemText(CDlgByebye::kIdcMessage), "升级提示。等待时间: 0 秒");
    EXPECT_EQ(d.m_nModalResult, plat::IDOK);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(d.id(), CDlgByebye::kCountdownTimer));
    EXPECT_EQ(d.m_nNoPrompt, 0);
}

TEST_F(DlgByebyeTest, TheBoxTickedThenCancelKeepsTheFlagAndTwoClicksLeaveIt)
{
    CDlgByebye d("x", 3000, 0);
    ASSERT_TRUE(d.createModeless(nullptr));
    Click(d, CDlgByebye::kIdcNoPrompt);
    EXPECT_EQ(d.m_nNoPrompt, 1);
    Click(d, plat::IDCANCEL);
    EXPECT_EQ(d.m_nModalResult, plat::IDCANCEL);
    EXPECT_EQ(d.m_nNoPrompt, 1);

    CDlgByebye twice("x", 3000, 0);
    ASSERT_TRUE(twice.createModeless(nullptr));
    Click(twice, CDlgByebye::kIdcNoPrompt);
    Click(twice, CDlgByebye::kIdcNoPrompt);
    EXPECT_EQ(twice.m_nNoPrompt, 0);
    Click(twice, plat::IDOK);
    EXPECT_EQ(twice.m_nModalResult, plat::IDOK);
    EXPECT_EQ(twice.m_nNoPrompt, 0);
}

TEST_F(DlgByebyeTest, UnderOneSecondNeverEndsByItself)
{
    CDlgByebye d("x", 900, 0);
    ASSERT_TRUE(d.createModeless(nullptr));
    EXPECT_EQ(d.getDlgItemText(CDlgByebye::kIdcMessage), "x等待时间: 0 秒");
    plat::test::advanceSimulatedTime(5000);
    EXPECT_EQ(d.m_nModalResult, -1);
    EXPECT_EQ(d.getDlgItemText(CDlgByebye::kIdcMessage), "x等待时间: 0 秒");
}
