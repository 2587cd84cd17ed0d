#include "app/OpenPromptThread.h"

#include "app/AppTestSupport.h"
#include "dialogs/DlgPrompt.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

namespace OpenPromptThreadTest_local {

class NoticeTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::test::useSimulatedTimers(true);
    }
    void TearDown() override
    {
        CloseAllNotices();
        plat::test::useSimulatedTimers(false);
        ProgramDirTest::TearDown();
    }
    static int VisibleNotices()
    {
        int visible = 0;
        for (int mode : {0, 1})
            if (COpenPromptThread* t = GetNoticeThread(mode); t && t->GetNotice() &&
                                                             t->GetNotice()->isVisible())
                ++visible;
        return visible;
    }
};

} // namespace OpenPromptThreadTest_local
using namespace OpenPromptThreadTest_local;

TEST_F(NoticeTest, TwoModeOneNoticesLeaveOneWindowWithTheSecondText)
{
    ShowNoticePrompt(0, "  第一条  ", 1);
    COpenPromptThread* first = GetNoticeThread(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetNotice(), nullptr);
    EXPECT_EQ(first->GetNotice()->GetText(), "第一条");
    plat::test::advanceSimulatedTime(COpenPromptThread::kDelayMode1Ms);
    EXPECT_TRUE(first->GetNotice()->isVisible());
    const plat::WindowId firstWindow = first->GetNotice()->id();

    ShowNoticePrompt(0, "第二条", 1);
    COpenPromptThread* second = GetNoticeThread(1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    plat::App::processEvents(0);  // the posted close
    EXPECT_FALSE(plat::isWindow(firstWindow));
    // The new notice shows itself after its delay.
    EXPECT_FALSE(second->GetNotice()->isVisible());
    plat::test::advanceSimulatedTime(COpenPromptThread::kDelayMode1Ms);
    EXPECT_EQ(VisibleNotices(), 1);
    EXPECT_EQ(second->GetNotice()->GetText(), "第二条");
}

TEST_F(NoticeTest, TwoModeZeroNoticesReuseOneWindow)
{
    ShowNoticePrompt(0, "连接中", 0);
    COpenPromptThread* thread = GetNoticeThread(0);
    ASSERT_NE(thread, nullptr);
    const plat::WindowId window = thread->GetNotice()->id();
    plat::test::advanceSimulatedTime(COpenPromptThread::kDelayMode0Ms);
    EXPECT_TRUE(thread->GetNotice()->isVisible());

    ShowNoticePrompt(0, "已连接", 0);
    EXPECT_EQ(GetNoticeThread(0), thread);
    ASSERT_NE(thread->GetNotice(), nullptr);
    EXPECT_EQ(thread->GetNotice()->id(), window);
    EXPECT_EQ(thread->GetNotice()->GetText(), "已连接");
    EXPECT_EQ(thread->GetNotice()->getDlgItemText(CDlgPrompt::kTextId), "已连接");
    EXPECT_EQ(VisibleNotices(), 1);
}

TEST_F(NoticeTest, BlankTextShowsNothingAndAClosedNoticeIsMadeAgain)
{
    ShowNoticePrompt(0, "   ", 0);
    ShowNoticePrompt(0, "", 1);
    EXPECT_EQ(GetNoticeThread(0), nullptr);
    EXPECT_EQ(GetNoticeThread(1), nullptr);

    ShowNoticePrompt(0, "a", 0);
    ASSERT_NE(GetNoticeThread(0), nullptr);
    GetNoticeThread(0)->GetNotice()->send(plat::WM_CLOSE);
    EXPECT_EQ(GetNoticeThread(0)->GetNotice(), nullptr);
    ShowNoticePrompt(0, "b", 0);
    ASSERT_NE(GetNoticeThread(0), nullptr);
    ASSERT_NE(GetNoticeThread(0)->GetNotice(), nullptr);
    EXPECT_EQ(GetNoticeThread(0)->GetNotice()->GetText(), "b");
}
