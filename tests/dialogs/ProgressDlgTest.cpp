// The progress window: the stop kinds with the caller's busy flag, hiding, the log and the bar
// from progress records, and the closed flag.
#include "dialogs/ProgressDlg.h"

#include "platform/controls/ControlConstants.h"
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHook.h"
#include "tests/controls/ControlsTestApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

class ProgressDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctltest::EnsureApp();
        plat::setModalHook([this](const plat::ModalRequest& r) {
            questions.push_back(r.text);
            return answer;
        });
        dialog = std::make_unique<CProgressDlg>(7, &slot, nullptr, true);
        ASSERT_TRUE(dialog->exists());
        dialog->m_pTaskFlag = &busy;
    }
    void TearDown() override
    {
        dialog.reset();
        plat::setModalHook(nullptr);
    }
    void Stop() { dialog->send(plat::WM_COMMAND, plat::makeWParam(CProgressDlg::kStopId, plat::BN_CLICKED), 0); }
    std::atomic<int> busy{0};
    CProgressDlg* slot = nullptr;
    std::unique_ptr<CProgressDlg> dialog;
    std::vector<std::string> questions;
    int answer = plat::IDNO;
};

TEST_F(ProgressDlgTest, KindFourAsksWhileBusyAndNoKeepsTheWindow)
{
    EXPECT_EQ(slot, dialog.get());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getDlgItemText(CProgressDlg::kStopId), "关闭");
    EXPECT_EQ(dialog->m_nValue, 7);
    dialog->cancelKind = CProgressDlg::kModeDataTask;
    busy = 1;
    Stop();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "当前正在处理，是否终止？");
    EXPECT_TRUE(dialog->exists());
    EXPECT_EQ(busy.load(), 1);
    answer = plat::IDYES;
    Stop();
    EXPECT_EQ(busy.load(), 0);
    EXPECT_FALSE(dialog->exists());
    EXPECT_TRUE(dialog->IsClosed());
    EXPECT_EQ(slot, nullptr);
    EXPECT_FALSE(dialog->OnProgress(SendingProgress{1, 2, 0, {}}));
}

// A run that knows the window only by its display ties its busy flag to the stop button; untied,
// stopping asks nothing and the run's flag is left alone.
TEST_F(ProgressDlgTest, ARunTiesItsFlagThroughTheDisplayAndUntiesIt)
{
    ProgressDisplay& display = *dialog;
    EXPECT_EQ(display.ProgressWindow(), dialog.get());
    std::atomic<int> running{1};
    display.StopRunThroughFlag(&running);
    EXPECT_EQ(dialog->cancelKind, CProgressDlg::kModeDataTask);
    display.SetStatusText("刷新");
    display.SetProgressPos(1.5);
    EXPECT_EQ(dialog->getDlgItemText(CProgressDlg::kStatusId), "刷新");
    EXPECT_EQ(dialog->GetProgressPos(), 1.0);
    Stop();
    EXPECT_EQ(questions.size(), 1u);  // answered no: the run goes on
    EXPECT_EQ(running.load(), 1);
    display.StopRunThroughFlag(nullptr);
    EXPECT_EQ(dialog->cancelKind, CProgressDlg::kModeDataTask);
    Stop();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(dialog->IsClosed());
    EXPECT_EQ(running.load(), 1);
}

TEST_F(ProgressDlgTest, KindFourWhenIdleAndOtherKindsCloseWithoutAQuestion)
{
    dialog->cancelKind = CProgressDlg::kModeDataTask;
    Stop();
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(dialog->IsClosed());
    for (int kind : {1, 3, 5}) {
        CProgressDlg other(0, nullptr, nullptr, false);
        other.cancelKind = kind;
        other.send(plat::WM_COMMAND, plat::makeWParam(plat::IDCANCEL, plat::BN_CLICKED), 0);
        EXPECT_TRUE(other.IsClosed()) << kind;
    }
    EXPECT_TRUE(questions.empty());
}

TEST_F(ProgressDlgTest, KindSixAsksUnlessToldNotTo)
{
    dialog->cancelKind = CProgressDlg::kModeCalculation;
    Stop();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "这将导致计算结果不完整甚至错误!\n确实要停止吗?");
    EXPECT_FALSE(dialog->IsClosed());
    dialog->m_bNoConfirm = 1;
    Stop();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(dialog->IsClosed());
}

TEST_F(ProgressDlgTest, KindNineNinetyNineOnlyHidesAndKeepsTheLog)
{
    dialog->AppendLog("第一行");
    dialog->cancelKind = CProgressDlg::kModeHide;
    Stop();
    EXPECT_TRUE(dialog->exists());
    EXPECT_FALSE(dialog->isVisible());
    dialog->show(plat::SW_SHOW);
    EXPECT_NE(dialog->getDlgItemText(CProgressDlg::kLogId).find("第一行"), std::string::npos);
    EXPECT_EQ(dialog->GetLogText(), "第一行\r\n");
    EXPECT_EQ(dialog->getDlgItemText(CProgressDlg::kStatusId), "第一行");
}

TEST_F(ProgressDlgTest, WithoutCancelTheStopButtonHidesAndEscDoesNothing)
{
    dialog->SetCancelAllowed(false);
    EXPECT_FALSE(dialog->item(CProgressDlg::kStopId)->isVisible());
    dialog->send(plat::WM_COMMAND, plat::makeWParam(plat::IDCANCEL, plat::BN_CLICKED), 0);
    EXPECT_TRUE(dialog->exists());
    dialog->SetCancelAllowed(true);
    EXPECT_TRUE(dialog->item(CProgressDlg::kStopId)->isVisible());
}

TEST_F(ProgressDlgTest, ProgressRecordsMoveTheBarAndTheLog)
{
    EXPECT_TRUE(dialog->OnProgress(SendingProgress{1, 2, 0, "一半"}));
    EXPECT_DOUBLE_EQ(dialog->GetProgressPos(), 0.5);
    EXPECT_EQ(dialog->GetLogText(), "一半\r\n");
    // Total 0 and not finished: only the log.
    EXPECT_TRUE(dialog->OnProgress(SendingProgress{5, 0, 0, "再一行"}));
    EXPECT_DOUBLE_EQ(dialog->GetProgressPos(), 0.5);
    EXPECT_EQ(dialog->GetLogText(), "一半\r\n再一行\r\n");
    EXPECT_TRUE(dialog->OnProgress(SendingProgress{5, 10, 1, {}}));
    EXPECT_DOUBLE_EQ(dialog->GetProgressPos(), 0.0);
}

TEST_F(ProgressDlgTest, DetailsOpenAndCloseTheLogAndPacketsAreTrackedOnlyWithTheFilter)
{
    const int shortHeight = dialog->windowRect().height();
    dialog->send(plat::WM_COMMAND, plat::makeWParam(CProgressDlg::kDetailsId, plat::BN_CLICKED), 0);
    EXPECT_GT(dialog->windowRect().height(), shortHeight);
    dialog->send(plat::WM_COMMAND, plat::makeWParam(CProgressDlg::kDetailsId, plat::BN_CLICKED), 0);
    EXPECT_LT(dialog->windowRect().height(), shortHeight + 10);

    const unsigned char quote[4] = {0x01, 0x02, 0, 0};
    const unsigned char other[4] = {0x08, 0x04, 0, 0};
    EXPECT_FALSE(dialog->IsTrackedPacket(quote, sizeof quote));
    dialog->m_bPacketFilter = 1;
    EXPECT_TRUE(dialog->IsTrackedPacket(quote, sizeof quote));
    EXPECT_FALSE(dialog->IsTrackedPacket(other, sizeof other));
    EXPECT_FALSE(dialog->IsTrackedPacket(quote, 1));
}

} // namespace
