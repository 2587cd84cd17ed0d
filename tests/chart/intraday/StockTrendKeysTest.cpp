// The intraday page's keyboard: stepping instruments with the one-shot request timer, the
// cross-cursor keys, the third figure, the day and tick counts, Del, F9 and the detail reports.
#include "chart/objects/InfoPushDecoder.h"
#include "chart/intraday/CutStockTrend.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chart/drawing/DrawTip.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTStockTrendAdd.h"
#include "chart/PainterTestSupport.h"
#include "chart/intraday/TrendPageTestSupport.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "host/InfoBrowserRequest.h"
#include "platform/ui/Input.h"

namespace stocktrendkeystest_local {

using namespace trendpagetest;
using charttest::U16At;

class TrendKeys : public TrendPageFixture {
protected:
    // Ten instruments for the view's code list.
    std::vector<StockUserInfo*> TenInstruments()
    {
        std::vector<StockUserInfo*> list = {Stock(0x1101, "600000"), Stock(0x1101, "600004"), Stock(0x1100, "1A0001")};
        for (int i : {0, 2, 3, 4, 5, 6, 7})
            list.push_back(Stock(std::uint16_t(0x4100 + i), ("IF0" + std::to_string(i)).c_str()));
        return list;
    }
    // Holds Ctrl for a key, as the user would.
    struct CtrlHeld {
        explicit CtrlHeld(plat::Window& w) : window(w) { plat::test::injectKey(window, plat::WM_KEYDOWN, plat::VK_CONTROL); }
        ~CtrlHeld() { plat::test::injectKey(window, plat::WM_KEYUP, plat::VK_CONTROL); }
        plat::Window& window;
    };
};

TEST_F(TrendKeys, HeldPageDownLoadsEachInstrumentAndSendsOneRequestAfterTheLastKey)
{
    pageView.list = TenInstruments();
    auto page = Page(pageView.list[0]);
    sender.sent.clear();
    for (int i = 1; i <= 10; ++i) {
        EXPECT_TRUE(page->OnKeyDown(plat::VK_NEXT, 0, 0));
        EXPECT_EQ(page->GetStock()->key, pageView.list[std::size_t(i % 10)]->key) << "loaded at once, key " << i;
        plat::test::advanceSimulatedTime(100);
    }
    EXPECT_TRUE(SentRequests().empty()) << "nothing asked while the key is held";
    ASSERT_NE(page->GetRequestTimer(), 0u);
    EXPECT_TRUE(plat::test::hasSimulatedTimer(window.id(), page->GetRequestTimer()));
    EXPECT_EQ(plat::test::simulatedTimerInterval(window.id(), page->GetRequestTimer()), 150u);
    EXPECT_EQ(plat::test::advanceSimulatedTime(150), 1);
    const auto sent = SentRequests();
    ASSERT_EQ(sent.size(), 1u);
    const auto parts = SubRequests(sent[0]);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(CodeInfo::fromBytes(parts[0].data() + 8), pageView.list[0]->key) << "for the last instrument";
    EXPECT_FALSE(plat::test::hasSimulatedTimer(window.id(), page->GetHandle())) << "one shot";
    EXPECT_EQ(page->GetRequestTimer(), 0u);
    plat::test::advanceSimulatedTime(1000);
    EXPECT_TRUE(SentRequests().empty());
    // A second run of keys asks for the instrument it ends on, not the one it started from.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(page->OnKeyDown(plat::VK_NEXT, 0, 0));
    EXPECT_EQ(plat::test::advanceSimulatedTime(150), 1);
    const auto again = SentRequests();
    ASSERT_EQ(again.size(), 1u);
    const auto againParts = SubRequests(again[0]);
    ASSERT_FALSE(againParts.empty());
    EXPECT_EQ(CodeInfo::fromBytes(againParts[0].data() + 8), pageView.list[3]->key);
}

TEST_F(TrendKeys, APageReleasedWithTheTimerArmedIsNeverAskedForData)
{
    pageView.list = TenInstruments();
    auto page = Page(pageView.list[0]);
    ASSERT_TRUE(page->OnKeyDown(plat::VK_NEXT, 0, 0));
    const std::uint32_t id = page->GetRequestTimer();
    ASSERT_TRUE(plat::test::hasSimulatedTimer(window.id(), id));
    page.reset();
    EXPECT_FALSE(plat::test::hasSimulatedTimer(window.id(), id));
    PageTimerProc(window.id(), plat::WM_TIMER, id, 0);  // a late expiry already queued
    plat::test::advanceSimulatedTime(1000);
    EXPECT_TRUE(SentRequests().empty());
}

TEST_F(TrendKeys, LeftAtTheFirstMinuteIsTakenOnlyWhenTheFigureIsScrolledOn)
{
    auto page = Page(Stock(0x1101, "600000"));
    FillDay(*page, 100);
    page->m_nCrossMode = 1;
    EXPECT_EQ(page->OnToolKey(plat::VK_LEFT, 1, 0, &pageView), 0) << "at its start: the view may use it";
    EXPECT_TRUE(page->moves.empty());
    page->GetTrendFigure()->SetVisibleRange(10, 200);
    EXPECT_EQ(page->OnToolKey(plat::VK_LEFT, 1, 0, &pageView), 1);
    ASSERT_FALSE(page->moves.empty());
    EXPECT_EQ(page->CrossIndex(), 0);
    EXPECT_EQ(page->OnToolKey(plat::VK_LEFT, 1, 0, &pageView), 1);
    EXPECT_EQ(page->CrossIndex(), 0) << "the cursor stays at 0";
}

TEST_F(TrendKeys, CursorKeysMoveByOneOrAQuarterAndStopAtTheLastFilledMinute)
{
    auto page = Page(Stock(0x1101, "600000"));
    FillDay(*page, 100);
    GetPublicData()->ClearOptions(kOptionCrossActive, 0);
    ASSERT_EQ(page->GetTrendFigure()->GetVisibleCount(), 240);
    EXPECT_EQ(page->OnToolKey(plat::VK_HOME, 1, 0, &pageView), 1);
    EXPECT_EQ(page->m_nCrossMode, 1) << "the keyboard cursor comes on";
    EXPECT_TRUE(GetPublicData()->HasOptions(kOptionCrossActive, 0));
    EXPECT_EQ(page->CrossIndex(), 0);
    EXPECT_EQ(page->OnToolKey(plat::VK_RIGHT, 1, 0, &pageView), 1);
    EXPECT_EQ(page->CrossIndex(), 1);
    {
        CtrlHeld ctrl(window);
        ASSERT_LT(plat::getKeyState(plat::VK_CONTROL), 0);
        EXPECT_EQ(page->OnToolKey(plat::VK_RIGHT, 1, 0, &pageView), 1);
        EXPECT_EQ(page->CrossIndex(), 61) << "a quarter of 240 visible minutes";
        page->OnToolKey(plat::VK_RIGHT, 1, 0, &pageView);
        EXPECT_EQ(page->CrossIndex(), 99) << "stops at the last filled minute";
        page->OnToolKey(plat::VK_HOME, 1, 0, &pageView);
        EXPECT_EQ(page->CrossIndex(), 0);
    }
    // Laid out, drawn and with the mouse once over the price figure, so the key's cross point
    // lies on it, and with the tips the key fills.
    const plat::Rect area{0, 0, 400, 300};
    page->SetPageRect(&area, &pageView, 0);
    QImage image = paintertest::BlackImage(400, 300);
    plat::Dc dc{image};
    page->Draw(&dc, nullptr);
    const plat::Point over = page->GetTrendFigure()->PointOf(50, page->Minutes()[50].price);
    page->HitTest(over.x, over.y, &pageView, 0, 0);
    page->EnsureCrossTips(&pageView);
    page->OnToolKey(plat::VK_END, 1, 0, &pageView);
    EXPECT_EQ(page->CrossIndex(), 99);
    CDrawTip* tip = page->GetTimeTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetText(), page->FormatTime(nullptr, 99, {}, 1));
}

TEST_F(TrendKeys, OnAnEmptyDayTheKeysOnlySwitchTheCursorOn)
{
    auto page = Page(Stock(0x1101, "600000"));
    for (std::uint32_t key : {plat::VK_HOME, plat::VK_END, plat::VK_LEFT, plat::VK_RIGHT}) {
        page->m_nCrossMode = 0;
        EXPECT_EQ(page->OnToolKey(key, 1, 0, &pageView), 1) << key;
        EXPECT_EQ(page->m_nCrossMode, 1) << key;
    }
    EXPECT_TRUE(page->moves.empty());
}

TEST_F(TrendKeys, EndAndHomeCycleTheThirdFigureByMarket)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        std::uint32_t key;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {0x1101, "600000", plat::VK_END, {49, 53, 50, 48}},
        {0x1101, "600000", plat::VK_HOME, {50, 49, 53, 48}},
        {0x4100, "IF00", plat::VK_END, {51, 49, 53, 50, 48}},
        {0x4100, "IF00", plat::VK_HOME, {50, 49, 53, 51, 48}},
        {0x1101, "600000", 106, {49}},
        {0x1101, "600000", 191, {50}},
    };
    for (const Case& c : cases) {
        auto page = Page(Stock(c.market, c.code));
        ASSERT_EQ(page->GetSubChart(), 48);
        for (int kind : c.kinds) {
            EXPECT_TRUE(page->OnKeyDown(c.key, 0, 0));
            EXPECT_EQ(page->GetSubChart(), kind) << c.code << " key " << c.key;
        }
    }
    auto tick = Page(Stock(0x1101, "600000"), 0x3000 | kTrendStyleTick);
    EXPECT_TRUE(tick->OnKeyDown(plat::VK_END, 0, 0));
    EXPECT_EQ(tick->GetSubChart(), 48) << "a TICK page keeps its figure";
}

TEST_F(TrendKeys, DownAndUpChangeTheDaysAndTheTickCount)
{
    auto page = Page(Stock(0x1101, "600000"));
    EXPECT_FALSE(page->OnKeyDown(plat::VK_DOWN, 0, 0));
    EXPECT_EQ(page->GetDays(), 1) << "two days (29937)";
    EXPECT_TRUE(page->IsMultiDay());
    EXPECT_EQ(ReadDaysSetting(), 1);
    const auto asked = SentRequests();
    ASSERT_EQ(asked.size(), 1u);
    bool history = false;
    for (const auto& part : SubRequests(asked[0]))
        history = history || U16At(part, 0) == 0x0304;
    EXPECT_TRUE(history);
    EXPECT_FALSE(page->OnKeyDown(plat::VK_UP, 0, 0));
    EXPECT_EQ(page->GetDays(), 0) << "back to the single day (29858)";
    EXPECT_FALSE(page->IsMultiDay());
    EXPECT_EQ(ReadDaysSetting(), 0);
    SentRequests();
    page->OnKeyDown(18, 29945, 0);
    ASSERT_EQ(page->GetDays(), 9);
    SentRequests();
    EXPECT_FALSE(page->OnKeyDown(plat::VK_DOWN, 0, 0));
    EXPECT_EQ(page->GetDays(), 9) << "not beyond ten days";
    EXPECT_TRUE(SentRequests().empty());

    auto tick = Page(Stock(0x1101, "600000"), 0x3000 | kTrendStyleTick);
    for (int i = 0; i < 12; ++i)
        tick->OnKeyDown(plat::VK_DOWN, 0, 0);
    EXPECT_EQ(tick->GetTickCount(), 9);
    EXPECT_FALSE(tick->IsMultiDay());
    for (int i = 0; i < 12; ++i)
        tick->OnKeyDown(plat::VK_UP, 0, 0);
    EXPECT_EQ(tick->GetTickCount(), 0);
}

TEST_F(TrendKeys, DelRemovesEveryOverlayWithTheCursorOff)
{
    auto page = Page(Stock(0x1101, "600000"));
    ASSERT_NE(page->AddOverlay(Stock(0x1101, "600004"), &pageView), nullptr);
    ASSERT_NE(page->AddOverlay(Stock(0x2101, "00005"), &pageView), nullptr);
    page->m_nCrossMode = 0;
    const int figures = page->GetFigureCount();
    EXPECT_EQ(page->OnToolKey(plat::VK_DELETE, 1, 0, &pageView), 1);
    EXPECT_FALSE(page->HasOverlays());
    EXPECT_EQ(page->GetFigureCount(), figures - 2);
    const auto asked = SentRequests();
    EXPECT_EQ(asked.size(), 1u) << "a single-day page asks its day again";
}

// Del on a page without an overlay removes nothing and leaves the price scale: the ten per cent
// scale stayed on, but its range went to 0.
TEST_F(TrendKeys, DelWithoutAnOverlayLeavesThePriceScale)
{
    auto page = Page(Stock(0x1101, "600000"));
    page->OnCommand(29881, 2);
    ASSERT_EQ(page->GetScaleMode(), 2);
    const double range = page->GetTrendRange();
    ASSERT_GT(range, 0.0);
    EXPECT_EQ(page->OnToolKey(plat::VK_DELETE, 1, 0, &pageView), 1);
    EXPECT_EQ(page->GetScaleMode(), 2);
    EXPECT_EQ(page->GetTrendRange(), range);
}

TEST_F(TrendKeys, F1AndF2HandTheViewADetailReportRequest)
{
    auto page = Page(Stock(0x1101, "600000"));
    pageView.GetCurrentCode()->first = 20231228;  // a record the request must carry as it is
    EXPECT_TRUE(page->OnKeyDown(plat::VK_F1, 0, 0));
    EXPECT_TRUE(page->OnKeyDown(plat::VK_F2, 0, 0));
    EXPECT_EQ(pageView.detailKinds, (std::vector<std::int32_t>{97, 98}));
    ASSERT_EQ(pageView.details.size(), 2u);
    for (const TrendDetailReportRequest& request : pageView.details) {
        EXPECT_EQ(request.stock, page->GetStock()) << "the page's own instrument";
        EXPECT_EQ(std::memcmp(&request.code, pageView.GetCurrentCode(), sizeof request.code), 0)
            << "the view's current code record";
        EXPECT_EQ(request.reserved, 0);
    }
}

TEST_F(TrendKeys, F9LoadsTheDraggedInstrumentAndClearsTheRecord)
{
    auto page = Page(Stock(0x1101, "600000"));
    formula::DragDataInfo record;
    const CodeInfo code(0x1101, "600004");
    std::uint8_t bytes[8];
    code.toBytes(bytes);
    record.SetCode(bytes);
    SetLastDragData(&record);
    EXPECT_EQ(page->OnToolKey(plat::VK_F9, 1, 0, &pageView), 1);
    EXPECT_EQ(page->GetStock()->key, code);
    EXPECT_EQ(CodeInfo::fromBytes(GetLastDragData().code).market, 0) << "cleared";
    // A code with other characters is not looked up; an unknown text gives the default record.
    record.SetText("没有这个");
    const CodeInfo odd(0x1101, "60-004");
    odd.toBytes(bytes);
    std::memcpy(record.code, bytes, 8);
    SetLastDragData(&record);
    EXPECT_EQ(page->OnToolKey(plat::VK_F9, 1, 0, &pageView), 1);
    EXPECT_EQ(page->GetStock()->key, GetDefaultRecord()->key);
    SetLastDragData(nullptr);
}

TEST_F(TrendKeys, EscFirstBringsScrolledFiguresBackThenEndsTheCursor)
{
    auto page = Page(Stock(0x1101, "600000"));
    FillDay(*page, 100);
    page->m_nCrossMode = 1;
    page->GetTrendFigure()->ScrollBars(-5, 0);
    ASSERT_EQ(page->GetTrendFigure()->GetScrollBack(), 5);
    EXPECT_EQ(page->OnToolKey(plat::VK_ESCAPE, 1, 0, &pageView), 1);
    EXPECT_EQ(page->GetTrendFigure()->GetScrollBack(), 0);
    EXPECT_EQ(page->m_nCrossMode, 1) << "the figures came back: the cursor stays";
    EXPECT_EQ(page->OnToolKey(plat::VK_ESCAPE, 1, 0, &pageView), 1);
    EXPECT_EQ(page->m_nCrossMode, 0);
}

TEST_F(TrendKeys, CtrlF9OpensTheInfoBrowserWithThePagesList)
{
    auto page = Page(Stock(0x1101, "600000"));
    const int before = InfoBrowserRequestCount();
    {
        CtrlHeld ctrl(window);
        EXPECT_EQ(page->OnToolKey(plat::VK_F9, 1, 0, &pageView), 2);
        EXPECT_EQ(InfoBrowserRequestCount(), before) << "no info-mine list yet";
        SetInfoPushDecoder([](const std::uint8_t*, int, InfoIndexSubList* list) {
            list->days.push_back({kDate, {}});
            return true;
        });
        std::vector<std::uint8_t> push(24, 0);
        Put16(push, 0, 0x0103);
        push[2] = charttest::AskWithInfoPath(*page, pageView);
        CommEventRecord record;
        record.word4 = 4;
        record.total = record.received = int(push.size());
        record.data = push.data();
        page->OnDataNotify(&record, &pageView);
        SetInfoPushDecoder(nullptr);
        ASSERT_NE(page->GetInfoList(), nullptr);
        EXPECT_EQ(page->OnToolKey(plat::VK_F9, 1, 0, &pageView), 2);
    }
    ASSERT_EQ(InfoBrowserRequestCount(), before + 1);
    const InfoBrowserRequest* asked = LastInfoBrowserRequest();
    EXPECT_EQ(asked->owner, window.id());
    EXPECT_EQ(asked->pathKey, "%s分时资讯路径");
    EXPECT_EQ(asked->iniFile, "infopath.ini");
    EXPECT_EQ(asked->mode, 2);
    EXPECT_EQ(asked->list, page->GetInfoList());
    EXPECT_EQ(asked->code, page->GetStock()->key);
    EXPECT_EQ(asked->item, nullptr) << "the cursor is on no minute with an info mine";
}

TEST_F(TrendKeys, SetSubKindWritesTheKindIntoTheViewsCodeRecord)
{
    auto page = Page(Stock(0x1101, "600000"));
    page->SetSubKind(kTrendSubVolumeRatio, false);
    EXPECT_EQ(page->GetSubChart(), kTrendSubVolumeRatio);
    EXPECT_EQ(pageView.GetCurrentCode()->second, kTrendSubVolumeRatio);
    page->SetSubKind(kTrendSubEtf, false);
    EXPECT_EQ(page->GetSubChart(), kTrendSubNone) << "52 becomes 48";
    sender.sent.clear();
    page->SetSubKind(kTrendSubBuySell, true);
    EXPECT_EQ(SentRequests().size(), 1u);
    auto compact = Page(Stock(0x1101, "600000"), 0x4000);
    compact->SetSubKind(kTrendSubVolumeRatio, false);
    EXPECT_EQ(compact->GetSubChart(), kTrendSubNone) << "a page without info mines keeps 48";
}

} // namespace stocktrendkeystest_local
