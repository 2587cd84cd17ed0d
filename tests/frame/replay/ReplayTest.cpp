// The history replay: day steps over weekends, the refusal of a day not yet traded, the day
// already shown, and the close box that only hides the window.
#include "frame/replay/HisFrameWnd.h"
#include "chart/intraday/CutStockTrend.h"
#include "frame/replay/HisMainWnd.h"
#include "frame/replay/ReplayDays.h"

#include "host/Messages.h"
#include "common/comm/CommLibraryAbi.h"
#include "frame/KtSplitterWnd.h"
#include "frame/FrameTestSupport.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Time.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "view/ViewCutPage.h"

#include <gtest/gtest.h>

#include <memory>

namespace replaytest_local {

using namespace frametest;

std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ReplayPane : public CViewCutPage {
public:
    ~ReplayPane() override { destroy(); }
};

// The right pane keeps the keys that reach it.
class ReplayRightPane : public ReplayPane {
public:
    int OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) override
    {
        keys.push_back(key);
        return 1;
    }
    std::vector<std::uint32_t> keys;
};

// 2024-06-04 10:00 in market time (UTC+8).
constexpr std::int64_t kTuesdayMorning = 1717466400;

class ReplayTest : public FrameTest {
protected:
    static void SetUpTestSuite()
    {
        FrameTest::SetUpTestSuite();
        // Page panes of the suite's own (another suite may have put plain views there).
        plat::ClassRegistry::add<plat::View, ReplayPane>("CViewQuote");
        plat::ClassRegistry::add<plat::View, ReplayRightPane>("CViewRight");
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        plat::test::useTestClock(true);
        plat::test::setTestWallClock(kTuesdayMorning);
    }
    void TearDown() override
    {
        CloseReplayWindow();
        plat::test::useTestClock(false);
        SetReplayDayChooser(nullptr);
        FrameTest::TearDown();
    }
    CHisFrameWnd* ShowDay(int day)
    {
        CHisFrameWnd* frame = GetReplayFrame(true);
        if (!frame) return nullptr;
        ReplayRecord record;
        record.day = day;
        frame->EditFormula(&record, kReplayCommand);
        return frame;
    }
};

} // namespace replaytest_local
using namespace replaytest_local;

TEST(ReplayDays, StepsSkipTheWeekend)
{
    EXPECT_EQ(StepTradingDay(20240603, -1), 20240531);
    EXPECT_EQ(StepTradingDay(20240531, 1), 20240603);
    EXPECT_EQ(StepTradingDay(20240605, 1), 20240606);
    EXPECT_EQ(StepTradingDay(20240301, -1), 20240229);
    EXPECT_EQ(StepTradingDay(20240230, 1), 20240230);  // no date
    EXPECT_EQ(ReplayTitle(20240531), "2024/05/31 周五");
    EXPECT_EQ(ReplayTitle(20240602), "2024/06/02 周日");
    EXPECT_EQ(ReplayRefusal(20240605), "2024年06月05日 还没有开盘，不能查看。");
}

TEST(ReplayDays, TodayCountsFromMidnightInMarketTime)
{
    // 2024-06-03 16:30 UTC is already 2024-06-04 00:30 in market time.
    const plat::test::TestClockScope clock(1717432200);
    EXPECT_EQ(MarketToday(), 20240604);
    EXPECT_FALSE(IsDayAfterMarketNow(20240604));
    EXPECT_TRUE(IsDayAfterMarketNow(20240605));
}

TEST_F(ReplayTest, BackFromMondayIsFridayAndForwardIsMondayAgain)
{
    CHisFrameWnd* frame = ShowDay(20240603);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetQuotePane(), nullptr);
    ASSERT_NE(frame->GetRightPane(), nullptr);
    EXPECT_EQ(GetReplayWindow()->text(), "2024/06/03 周一");
    StepReplayDay(-1);
    EXPECT_EQ(frame->GetReplayRecord()->day, 20240531);
    EXPECT_EQ(GetReplayWindow()->text(), "2024/05/31 周五");
    StepReplayDay(1);
    EXPECT_EQ(frame->GetReplayRecord()->day, 20240603);
    for (const std::string& box : boxes) EXPECT_EQ(box.find("还没有开盘"), std::string::npos) << box;
}

TEST_F(ReplayTest, ADayNotYetTradedIsRefusedWithItsDate)
{
    CHisFrameWnd* frame = ShowDay(20240604);
    ASSERT_NE(frame, nullptr);
    std::int32_t carried = 9;
    frame->GetReplayRecord()->valuePointer = &carried;
    boxes.clear();
    StepReplayDay(1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "2024年06月05日 还没有开盘，不能查看。");
    EXPECT_EQ(frame->GetReplayRecord()->day, 20240604);
    SetReplayDayChooser([](int, int& chosen) {
        chosen = 20240604;
        return true;
    });
    StepReplayDay(0);  // the day already shown
    EXPECT_EQ(frame->GetReplayRecord()->valuePointer, &carried);
    SetReplayDayChooser([](int, int& chosen) {
        chosen = 20240601;  // a Saturday may be chosen
        return true;
    });
    StepReplayDay(0);
    EXPECT_EQ(frame->GetReplayRecord()->day, 20240601);
    EXPECT_EQ(frame->GetReplayRecord()->valuePointer, nullptr);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ReplayTest, TheCloseBoxHidesAndTheNextRequestShowsItAtItsPlace)
{
    ASSERT_NE(ShowDay(20240603), nullptr);
    CHisMainWnd* window = GetReplayWindow();
    window->moveWindow(plat::Rect{40, 50, 640, 550});
    plat::App::processEvents(0);
    const plat::Rect place = window->windowRect();
    EXPECT_TRUE(window->isVisible());
    window->send(plat::WM_NCLBUTTONDOWN, 20, 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(GetReplayWindow(), window);
    ASSERT_NE(ShowDay(20240531), nullptr);
    EXPECT_EQ(GetReplayWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowRect(), place);
    window->send(plat::WM_CLOSE, 0, 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->exists());
}

TEST_F(ReplayTest, TheQuotePaneTakesTheWholeWidth)
{
    CHisFrameWnd* frame = ShowDay(20240603);
    ASSERT_NE(frame, nullptr);
    plat::App::processEvents(0);
    frame->RecalcSplitLayout();
    EXPECT_EQ(frame->GetSplitter()->idealColumnSize(1), 0);
    EXPECT_GT(frame->GetQuotePane()->clientRect().width(), 0);
    EXPECT_EQ(frame->IsSplitPageFrame(), 0);
}

TEST_F(ReplayTest, ThePlaceIsKeptInTheProfileAcrossWindows)
{
    const std::string profile = (dir / "profile.ini").string();
    SetReplayProfileForTests(profile);
    ASSERT_NE(ShowDay(20240603), nullptr);
    GetReplayWindow()->moveWindow(plat::Rect{30, 40, 530, 440});
    plat::App::processEvents(0);
    const plat::Rect place = GetReplayWindow()->windowRect();
    CloseReplayWindow();
    EXPECT_NE(ReadFileText(profile).find("[CHisMainWnd]"), std::string::npos);
    ASSERT_NE(GetReplayFrame(true), nullptr);
    plat::App::processEvents(0);
    EXPECT_EQ(GetReplayWindow()->windowRect(), place);
    CloseReplayWindow();
    WriteFile(dir / "profile.ini", "[CHisMainWnd]\nCHisMainWnd=ABC\n");  // too short: centred
    ASSERT_NE(GetReplayFrame(true), nullptr);
    EXPECT_NE(GetReplayWindow()->windowRect(), place);
    SetReplayProfileForTests("");
}

// A place kept on a larger screen (the window moved and sized past this screen's edges) comes
// back inside the screen's work area and no larger than it.
TEST_F(ReplayTest, APlaceLargerThanTheScreenComesBackInsideIt)
{
    const std::string profile = (dir / "profile.ini").string();
    SetReplayProfileForTests(profile);
    const plat::Rect area = plat::workArea();
    ASSERT_GT(area.width(), 0);
    const struct {
        plat::Rect saved;
        const char* what;
    } cases[] = {
        {{area.left - 300, area.top - 200, area.right + 500, area.bottom + 400}, "larger on every side"},
        {{area.right - 100, area.top + 10, area.right + 500, area.top + 410}, "mostly past the right edge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(ShowDay(20240603), nullptr);
        GetReplayWindow()->moveWindow(c.saved);
        plat::App::processEvents(0);
        CloseReplayWindow();
        ASSERT_NE(GetReplayFrame(true), nullptr);
        plat::App::processEvents(0);
        const plat::Rect back = GetReplayWindow()->windowRect();
        EXPECT_GE(back.left, area.left);
        EXPECT_GE(back.top, area.top);
        EXPECT_LE(back.right, area.right);
        EXPECT_LE(back.bottom, area.bottom);
        EXPECT_EQ(back.width(), std::min(c.saved.width(), area.width()));
        CloseReplayWindow();
    }
    SetReplayProfileForTests("");
}

TEST_F(ReplayTest, PageKeysStepTheDayAndEscapeHides)
{
    CHisFrameWnd* frame = ShowDay(20240603);
    ASSERT_NE(frame, nullptr);
    GetReplayWindow()->send(plat::WM_COMMAND, kCmdReplayPrevDay, 0);
    EXPECT_EQ(frame->GetReplayRecord()->day, 20240531) << "command";
    GetReplayWindow()->send(plat::WM_COMMAND, kCmdReplayNextDay, 0);
    frame->send(plat::WM_KEYDOWN, plat::VK_PRIOR, 0);
    EXPECT_EQ(frame->GetReplayRecord()->day, 20240531);
    frame->send(plat::WM_KEYDOWN, plat::VK_NEXT, 0);
    EXPECT_EQ(frame->GetReplayRecord()->day, 20240603);
    EXPECT_TRUE(GetReplayWindow()->isVisible());
    frame->send(plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
    EXPECT_FALSE(GetReplayWindow()->isVisible());
}

// The right pane takes the plus key, and the arrows with Ctrl held; the minus key, the plain
// arrows and the other keys stay the window's.
TEST_F(ReplayTest, TheRightPaneTakesThePlusKeyAndTheArrowsWithCtrl)
{
    CHisFrameWnd* frame = ShowDay(20240603);
    ASSERT_NE(frame, nullptr);
    auto* right = dynamic_cast<ReplayRightPane*>(frame->GetRightPane());
    ASSERT_NE(right, nullptr);
    struct Case {
        std::uint32_t key;
        bool ctrl;
        bool taken;
    } cases[] = {
        {plat::VK_ADD, false, true},      {plat::VK_UP, true, true},        {plat::VK_DOWN, true, true},
        {plat::VK_UP, false, false},      {plat::VK_DOWN, false, false},    {plat::VK_SUBTRACT, false, false},
        {plat::VK_OEM_PLUS, false, false}, {plat::VK_LEFT, true, false},
    };
    for (const Case& c : cases) {
        right->keys.clear();
        if (c.ctrl) plat::test::injectKey(main, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL);
        ASSERT_EQ(plat::getKeyState(plat::VK_CONTROL) < 0, c.ctrl);
        frame->send(plat::WM_KEYDOWN, c.key, 0);
        if (c.ctrl) plat::test::injectKey(main, plat::WM_KEYUP, plat::VK_CONTROL, 0);
        EXPECT_EQ(right->keys, c.taken ? std::vector<std::uint32_t>{c.key} : std::vector<std::uint32_t>{})
            << c.key << " ctrl " << c.ctrl;
    }
    EXPECT_EQ(frame->GetReplayRecord()->day, 20240603);
    EXPECT_TRUE(GetReplayWindow()->isVisible());
}

#include "dialogs/DlgHisBuySellSetDate.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

TEST_F(ReplayTest, TheDateDialogChoosesTheDay)
{
    CHisFrameWnd* frame = ShowDay(20240603);
    ASSERT_NE(frame, nullptr);
    plat::setModalHook(nullptr);
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        auto* dialog = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window));
        if (!dialog) return int(plat::IDCANCEL);
        auto* date = dialog->itemAs<plat::DateTimeCtrl>(kDlgHisSetDateControl);
        if (!date || date->getTime().day != 3) return int(plat::IDCANCEL);
        plat::DateTime t = date->getTime();
        t.day = 1;
        date->setTime(t);
        return int(plat::IDOK);
    });
    StepReplayDay(0);
    EXPECT_EQ(frame->GetReplayRecord()->day, 20240601);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return int(plat::IDCANCEL); });
    StepReplayDay(0);
    EXPECT_EQ(frame->GetReplayRecord()->day, 20240601);
    plat::clearModalAnswers();
}

namespace replaytest_local {

// A quote pane whose intraday figure is a real one.
class DayPane : public ReplayPane {
public:
    CKtDrawObj* GetSubFigure() override
    {
        if (!trend) trend = std::make_unique<CCutStockTrend>(plat::Rect{0, 0, 300, 200}, this, nullptr, 0x3000);
        return trend.get();
    }
    bool IsKindPane(const CKtDrawObj* pane, int) override { return pane && pane == trend.get(); }
    std::unique_ptr<CCutStockTrend> trend;
    int dataEvents = 0;
    int messages = 0;
    plat::LParam OnCommData(plat::WParam w, plat::LParam l) override
    {
        ++dataEvents;
        return ReplayPane::OnCommData(w, l);
    }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCommData)) ++messages;
        return ReplayPane::onMessage(msg, w, l);
    }
};

class ReplayDayTest : public ReplayTest {
protected:
    static void SetUpTestSuite()
    {
        ReplayTest::SetUpTestSuite();
        plat::ClassRegistry::add<plat::View, DayPane>("CViewQuote");
    }
    static void TearDownTestSuite()
    {
        plat::ClassRegistry::add<plat::View, ReplayPane>("CViewQuote");
        ReplayTest::TearDownTestSuite();
    }
};

} // namespace replaytest_local

// The replay's intraday figure shows the replay day, and the next day when stepped.
TEST_F(ReplayDayTest, TheIntradayFigureShowsTheReplayDay)
{
    CHisFrameWnd* frame = ShowDay(20240603);
    ASSERT_NE(frame, nullptr);
    auto* pane = dynamic_cast<DayPane*>(frame->GetQuotePane());
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->trend, nullptr);
    EXPECT_TRUE(pane->trend->HasStyle(kTrendStyleDated));
    EXPECT_FALSE(pane->trend->IsMultiDay());
    EXPECT_EQ(pane->trend->GetShownDate(), 20240603);
    EXPECT_EQ(pane->trend->GetCaption(), "2024/06/03 周一");
    StepReplayDay(-1);
    EXPECT_EQ(pane->trend->GetShownDate(), 20240531);
}

// The answers a page frame takes reach the replay window too, which hands them to its quote pane
// by a call.
TEST_F(ReplayDayTest, ThePageFramesAnswersReachTheReplayWindow)
{
    CHisFrameWnd* replay = ShowDay(20240603);
    ASSERT_NE(replay, nullptr);
    auto* pane = dynamic_cast<DayPane*>(replay->GetQuotePane());
    ASSERT_NE(pane, nullptr);
    CKtChildFrame* page = Open<CKtChildFrame>("page", plat::Rect{0, 0, 300, 200});
    ASSERT_NE(page, nullptr);
    std::vector<std::uint8_t> answer(40, 0);
    answer[0] = 0x04;
    answer[1] = 0x03;
    CommEventRecord event;
    event.word4 = 4;
    event.data = answer.data();
    event.received = event.total = int(answer.size());
    const int before = pane->dataEvents;
    const int messages = pane->messages;
    page->Session().DeliverDataEvent(event);
    EXPECT_EQ(pane->dataEvents, before + 1);
    EXPECT_EQ(pane->messages, messages) << "handed by the window, not sent on by message";
    // Hidden, it takes none.
    GetReplayWindow()->show(plat::SW_HIDE);
    page->Session().DeliverDataEvent(event);
    EXPECT_EQ(pane->dataEvents, before + 1);
}
