// The right-hand panel: the manager's panes, the bottom pane's layout, requests and input,
// the tick list and the stock title.
#include "chart/right/CutRMainManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "chart/intraday/IntradayTestSupport.h"
#include "chart/objects/CutBase.h"
#include "chart/right/CutRBottom.h"
#include "chart/right/DrawSpread.h"
#include "chart/right/CutRMajorIndexTech.h"
#include "chart/right/CutRMajorIndexTrend.h"
#include "chart/drawing/DrawTitle.h"
#include "chart/right/DrawRForeignForm.h"
#include "chart/right/DrawRIndexForm.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/right/DrawRStockForm.h"
#include "chart/right/DrawRStockTick.h"
#include "chart/right/DrawRStockTitle.h"
#include "chart/right/RightPaneRecord.h"
#include "common/ValueFormat.h"
#include "formula/data/FormulaParamInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketTypes.h"
#include "data/comm/MarketInitQueue.h"
#include "platform/base/BinaryRecord.h"
#include "platform/ui/Input.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"
#include "tools/quoteserver/QuoteServer.h"
#include "tools/quoteserver/TickAnswers.h"
#include "platform/controls/CmdTarget.h"
#include "view/ViewCutPage.h"

namespace RightPanelTest_local {

using charttest::U16At;
using charttest::U32At;

class PanelView : public charttest::RecordingView {
public:
    void ShowTabBar(bool show) override { tabBars.push_back(show); }
    void RestartPageTimer(int) override { ++restarts; }
    CKtView* GetLinkedView() override { return linked; }
    CKtDrawObj* GetSubFigure() override { return sub ? sub : CKtView::GetSubFigure(); }
    bool IsViewActive() override { return active; }
    std::vector<bool> tabBars;
    bool active = false;
    int restarts = 0;
    CKtView* linked = nullptr;
    CKtDrawObj* sub = nullptr;
};

class CommandFrame : public intradaytest::TrendFrame {
public:
    int EditFormula(void* indicator, int kind) override
    {
        edits.push_back({int(reinterpret_cast<std::intptr_t>(indicator)), kind});
        if (kind == CDrawRTable::kDblClkCommand && indicator) tickets.push_back(*static_cast<RTableClickRecord*>(indicator));
        return 1;
    }
    std::vector<RTableClickRecord> tickets;
    void RefreshCodeLists() override { ++refreshes; }
    std::vector<std::pair<int, int>> edits;
    int refreshes = 0;
};

class RightPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        app.SetProfileFile(box.dir() + "Brannock.ini");
        const auto packet = quoteserver::MarketInitAnswer(7, false);
        MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
        ASSERT_TRUE(staged.walkedAll);
        ApplyMarketInitStages(staged);
        shanghai = Find("600000", 0x1101);
        shenzhen = Find("000001", 0x1201);
        hongKong = Find("00001", 0x2101);
        ASSERT_TRUE(shanghai && shenzhen && hongKong);
        view.SetStockManager(&frame);
    }

    static StockUserInfo* Find(const char* code, int market)
    {
        std::vector<StockUserInfo*> all;
        CollectAllStocks(&all, market & 0xF000);
        for (StockUserInfo* s : all)
            if (s && s->key.market == market && s->key.codeText().rfind(code, 0) == 0)
                return s;
        return nullptr;
    }

    std::unique_ptr<CCutRMainManager> Manager(StockUserInfo* stock, int type = 3)
    {
        auto m = std::make_unique<CCutRMainManager>(type, stock, &view);
        m->AttachToView(&view, true);
        const plat::Rect area{0, 0, 240, 700};
        m->SetRect(&area, &view);
        return m;
    }

    static plat::Rect RectOf(CKtBase* o)
    {
        plat::Rect r;
        o->GetRect(&r);
        return r;
    }

    static std::string Cell(CDrawRTable& t, int column, int row)
    {
        std::string text = "(none)";
        t.GetCellText(column, row, text);
        return text;
    }

    void Feed(CKtDrawObj& o, const std::vector<std::uint8_t>& packet)
    {
        CommEventRecord e;
        e.word4 = 4;
        e.total = std::int32_t(packet.size());
        e.received = e.total;
        e.data = packet.data();
        o.OnReceiveData(&e, &view);
    }

    // A tick answer of the type for the list: count at 16, items from 20.
    static std::vector<std::uint8_t> TickAnswer(std::uint16_t type, CKtBase& owner, const CodeInfo& code,
                                                const std::vector<StockTick>& ticks, int countAt = 16)
    {
        plat::RecordWriter w;
        w.u16(type);
        w.u8(NextRequestSerial(0));
        w.u8(0);
        w.u32(owner.GetHandle());
        std::uint8_t key[8];
        code.toBytes(key);
        w.bytes(key, 8);
        std::vector<std::uint8_t> b = w.take();
        b.resize(std::size_t(countAt) + 4 + ticks.size() * StockTick::kSize, 0);
        intradaytest::Put32(b, std::size_t(countAt), std::uint32_t(ticks.size()));
        std::size_t at = std::size_t(countAt) + 4;
        for (const StockTick& t : ticks) {
            intradaytest::Put16(b, at, std::uint16_t(t.minuteIndex));
            b[at + 2] = t.kind;
            b[at + 3] = std::uint8_t(t.second);
            intradaytest::Put32(b, at + 4, std::uint32_t(t.price));
            intradaytest::Put32(b, at + 8, t.volume);
            intradaytest::Put32(b, at + 12, std::uint32_t(t.bid));
            intradaytest::Put32(b, at + 16, std::uint32_t(t.ask));
            intradaytest::Put32(b, at + 20, t.count);
            at += StockTick::kSize;
        }
        return b;
    }

    static StockTick Tick(std::int16_t minute, std::int8_t second, std::int32_t price, std::uint32_t volume,
                          std::int32_t bid = 0, std::int32_t ask = 0, std::uint32_t count = 0)
    {
        StockTick t;
        t.minuteIndex = minute;
        t.second = second;
        t.price = price;
        t.volume = volume;
        t.bid = bid;
        t.ask = ask;
        t.count = count;
        return t;
    }

    std::unique_ptr<CDrawRStockTick> TickList(StockUserInfo* stock, int mode, int height = 400)
    {
        auto t = std::make_unique<CDrawRStockTick>(plat::Rect{0, 0, 200, height});
        t->SetView(&view);
        t->BuildCells(&view, mode);
        const plat::Rect r{0, 0, 200, height};
        t->SetRect(&r, &view);
        t->UpdateData(stock, 1, &view);
        t->GetStock()->preClose = 10000;
        return t;
    }

    instrtest::Sandbox box;
    CKtControlApp app;
    CommandFrame frame;
    PanelView view;
    StockUserInfo* shanghai = nullptr;
    StockUserInfo* shenzhen = nullptr;
    StockUserInfo* hongKong = nullptr;
};

// --- the manager ---

TEST_F(RightPanel, ManagerForcesAStockPaneTypeForAStock)
{
    auto m = Manager(shenzhen, 6);
    EXPECT_EQ(m->GetPaneType(), 3);
    ASSERT_NE(m->GetStockPane(), nullptr);
    EXPECT_EQ(m->GetCurrentPane(), m->GetStockPane());
    EXPECT_EQ(m->GetStockPane()->GetPaneType(), 3);
    EXPECT_TRUE(m->IsStockPaneType());
}

TEST_F(RightPanel, ManagerWithoutAPane)
{
    CCutRMainManager m(20, nullptr, &view);
    EXPECT_EQ(m.GetCurrentPane(), nullptr);
    int length = 7;
    EXPECT_EQ(m.GetRequestData(nullptr, 1, &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(m.TrackPopupMenu(0, 0, 0), -1);
    EXPECT_EQ(m.GetStock(), nullptr);
    EXPECT_EQ(m.ShowTab(40009), 0);
    EXPECT_EQ(m.GetCurrentPane(), nullptr);
    EXPECT_EQ(m.ShowTab(40001), 0);
    ASSERT_EQ(m.GetCurrentPane(), m.GetStockPane());
    EXPECT_EQ(m.GetStockPane()->GetCurrentTab(), 40001);
}

TEST_F(RightPanel, ManagerSetPaneTypeTellsTheTabBar)
{
    auto m = Manager(shanghai, 3);
    view.tabBars.clear();
    EXPECT_EQ(m->SetPaneType(4), 0);
    EXPECT_EQ(view.tabBars, std::vector<bool>{true});
    EXPECT_EQ(m->SetPaneType(18), 0);
    EXPECT_EQ(view.tabBars, (std::vector<bool>{true, false}));
    // Type 6 shows the index trend pane, without the tab bar.
    EXPECT_EQ(m->SetPaneType(6), 0);
    EXPECT_NE(dynamic_cast<CCutRMajorIndexTrend*>(m->GetCurrentPane()), nullptr);
    EXPECT_EQ(view.tabBars, (std::vector<bool>{true, false, false}));
    // A type outside the table leaves the current pane.
    CKtDrawObj* shown = m->GetCurrentPane();
    EXPECT_EQ(m->SetPaneType(2), 0);
    EXPECT_EQ(m->GetCurrentPane(), shown);
    EXPECT_EQ(view.tabBars.size(), 3u);
}

TEST_F(RightPanel, ATypeWithoutAPaneLeavesTheShownPaneDrawn)
{
    // Beside a page kind the manager has no pane for, the panel must not go blank: the pane it
    // shows keeps its objects in the view.
    auto m = Manager(shanghai, 3);
    ASSERT_EQ(m->SetPaneType(3), 0);
    CKtDrawObj* shown = m->GetCurrentPane();
    ASSERT_NE(shown, nullptr);
    const std::size_t drawn = view.GetDrawObjectList()->size();
    ASSERT_GT(drawn, 0u);
    for (int type : {-1, 2}) {
        EXPECT_EQ(m->SetPaneType(type), 0);
        EXPECT_EQ(m->GetCurrentPane(), shown) << type;
        EXPECT_EQ(view.GetDrawObjectList()->size(), drawn) << type;
    }
}

TEST_F(RightPanel, CompareCode)
{
    CCutRMainManager m(3, shanghai, nullptr);
    StockUserInfo same;
    same.key = shanghai->key;
    EXPECT_EQ(m.CompareCode(&same), 0);
    EXPECT_NE(m.CompareCode(shenzhen), 0);
    EXPECT_EQ(m.CompareCode(nullptr), 0);
    CCutRMainManager none(3, nullptr, nullptr);
    EXPECT_EQ(none.CompareCode(shanghai), 0);
}

// --- the bottom pane ---

TEST_F(RightPanel, ShenzhenShareShowsTitleFormAndTickTableB)
{
    auto m = Manager(shenzhen);
    CCutRBottom* pane = m->GetStockPane();
    EXPECT_EQ(pane->GetCurrentTab(), 40001);
    auto* form = dynamic_cast<CDrawRStockForm*>(pane->GetMainTable());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->IsKind(CDrawRStockForm::kKindStock));
    EXPECT_TRUE(form->IsVisible());
    ASSERT_NE(pane->GetTitle(), nullptr);
    EXPECT_TRUE(pane->GetTitle()->IsVisible());
    CDrawRStockTick* tick = pane->GetTickTable();
    ASSERT_EQ(tick, pane->GetSlot(CCutRBottom::kTickB));
    EXPECT_TRUE(tick->IsVisible());
    const char* titles[] = {"时间", "价格", "    手", "   笔"};
    ASSERT_EQ(tick->GetColumnList().GetSize(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tick->GetColumnList().GetAt(i)->title, titles[i]);
    // Title, form and list stack up.
    EXPECT_EQ(RectOf(form).top, RectOf(pane->GetTitle()).bottom);
    EXPECT_EQ(RectOf(tick).top, RectOf(form).bottom);
    EXPECT_LE(RectOf(tick).bottom, 700);
    // The view was told the list's area for the trading window.
    bool told = false;
    for (const auto& [code, record] : view.requests)
        told = told || (code == 30018 && record);
    EXPECT_TRUE(told);
}

TEST_F(RightPanel, ShanghaiShareShowsTickTableA)
{
    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    ASSERT_EQ(pane->GetTickTable(), pane->GetSlot(CCutRBottom::kTickA));
    EXPECT_EQ(pane->GetTickTable()->GetMode(), CDrawRStockTick::kModeStock);
    EXPECT_EQ(pane->GetTickTable()->GetColumnList().GetAt(2)->title, "    手数");
}

TEST_F(RightPanel, TheTrendTabMakesOnePageAndKeepsIt)
{
    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    EXPECT_EQ(m->ShowTab(40003), 0);
    CKtDrawObj* trend = pane->GetSlot(CCutRBottom::kTrend);
    ASSERT_NE(trend, nullptr);
    const int objects = pane->GetObjectCount();
    EXPECT_TRUE(trend->IsVisible());
    EXPECT_EQ(pane->GetTabObject(), trend);
    EXPECT_EQ(m->ShowTab(40003), 0);
    EXPECT_EQ(pane->GetSlot(CCutRBottom::kTrend), trend);
    EXPECT_EQ(pane->GetObjectCount(), objects);
    m->ShowTab(40002);
    EXPECT_EQ(pane->GetSlot(CCutRBottom::kTrend), trend);
    EXPECT_FALSE(trend->IsVisible());
    EXPECT_EQ(pane->GetTabObject(), nullptr);
}

TEST_F(RightPanel, TheIndexTabAsksItsIndexAndLeavesThePaneOnTheShare)
{
    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    m->ShowTab(40004);
    CKtDrawObj* index = pane->GetSlot(CCutRBottom::kIndexTrend);
    ASSERT_NE(index, nullptr);
    ASSERT_NE(index->GetStock(), nullptr);
    EXPECT_EQ(index->GetStock()->key.codeText(), "1A0001");
    // The round's instrument is the caller's: a page that takes it would show the index beside
    // the share's chart.
    for (StockUserInfo* given : {static_cast<StockUserInfo*>(nullptr), shanghai}) {
        StockUserInfo* asked = given;
        int length = 0;
        std::vector<std::uint8_t*> buffers;
        std::vector<std::uint16_t> lengths;
        m->GetRequestData(&asked, 5, &length, 0, 0, &buffers, &lengths);
        EXPECT_GT(length, 0);
        EXPECT_EQ(asked, given);
    }
    for (int tab : {40001, 40002, 40003}) {
        m->ShowTab(tab);
        StockUserInfo* asked = nullptr;
        int length = 0;
        m->GetRequestData(&asked, 6, &length, 0, 0, nullptr, nullptr);
        EXPECT_EQ(pane->GetStock()->key, shanghai->key) << tab;
        if (asked) {
            EXPECT_EQ(asked->key, shanghai->key) << tab;
        }
    }
}

TEST_F(RightPanel, DoubleClickOnTheTickListMaximisesItAndBack)
{
    auto m = Manager(shenzhen);
    CCutRBottom* pane = m->GetStockPane();
    CDrawRStockTick* tick = pane->GetTickTable();
    CDrawRTable* form = pane->GetMainTable();
    const plat::Rect before = RectOf(tick);
    EXPECT_FALSE(m->OnLButtonDblClk(0, 100, before.top + 30, &view));
    EXPECT_TRUE(pane->IsTabMaximised(40001));
    EXPECT_FALSE(pane->IsTabMaximised(40002));
    EXPECT_EQ(RectOf(tick).top, RectOf(pane->GetTitle()).bottom + 1);
    EXPECT_FALSE(form->IsVisible());
    EXPECT_EQ(frame.refreshes, 1);
    m->OnLButtonDblClk(0, 100, RectOf(tick).top + 30, &view);
    EXPECT_FALSE(pane->IsTabMaximised(40001));
    EXPECT_TRUE(form->IsVisible());
    EXPECT_EQ(RectOf(tick).top, before.top);
    // A double click on the form is swallowed and toggles nothing.
    EXPECT_TRUE(m->OnLButtonDblClk(0, 100, RectOf(form).top + 5, &view));
    EXPECT_FALSE(pane->IsTabMaximised(40001));
}

TEST_F(RightPanel, ADoubleClickOnAForexRateSendsItsTicketAndOtherRowsSendNone)
{
    StockUserInfo* eurusd = Find("EURUSD", 0x8101);
    ASSERT_NE(eurusd, nullptr);
    auto m = Manager(eurusd);
    CDrawRTable* form = m->GetStockPane()->GetMainTable();
    ASSERT_NE(dynamic_cast<CDrawRForeignForm*>(form), nullptr);
    const struct {
        int row;
        const char* text;
        float ticket;  // 0: no ticket
    } cases[] = {
        {0, " 1.0736", 1.0736f},  // 现价
        {1, "-0.0016", 0.0f},     // 涨跌
        {4, " 1.0738", 1.0738f},  // 卖出
        {8, " 1.0752", 0.0f},     // 昨收
        {9, " 1.0734", 1.0734f},  // 买入
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        form->SetCellText(0, c.row, c.text);
        plat::Rect cell;
        ASSERT_TRUE(form->GetCellRect(0, c.row, &cell));
        frame.tickets.clear();
        const bool taken = form->OnLButtonDblClk(0, cell.left + cell.width() / 2, cell.top + cell.height() / 2, &view);
        EXPECT_EQ(taken, c.ticket != 0.0f);
        if (c.ticket == 0.0f) {
            EXPECT_TRUE(frame.tickets.empty());
            continue;
        }
        ASSERT_EQ(frame.tickets.size(), 1u);
        EXPECT_EQ(frame.tickets[0].kind, 4);
        ASSERT_NE(frame.tickets[0].stock, nullptr);
        EXPECT_EQ(frame.tickets[0].stock->key, eurusd->key);
        EXPECT_FLOAT_EQ(frame.tickets[0].value, c.ticket);
    }
    // Through the panel, as the view hands it on: the rate's ticket, the tick list left as it is.
    plat::Rect rate;
    ASSERT_TRUE(form->GetCellRect(0, 0, &rate));
    frame.tickets.clear();
    EXPECT_TRUE(m->OnLButtonDblClk(0, rate.left + rate.width() / 2, rate.top + rate.height() / 2, &view));
    EXPECT_EQ(frame.tickets.size(), 1u);
    EXPECT_TRUE(form->IsVisible());
}

TEST_F(RightPanel, MaximiseBits)
{
    struct Case {
        int tab;
        int bit;
    } cases[] = {{40001, 0}, {40002, 1}, {40003, 2}, {40004, 3}, {40031, 11}, {40005, 5}, {40006, 6},
                 {40007, 7}, {40030, 4}, {40008, 8}, {40032, 9}, {40034, 10}, {40010, -1}, {40050, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(CCutRBottom::MaximiseBit(c.tab), c.bit) << c.tab;
}

TEST_F(RightPanel, ThePaneKeepsTheInstrumentItIsGiven)
{
    CCutRBottom pane(plat::Rect{}, shanghai, nullptr);
    ASSERT_NE(pane.GetStock(), nullptr);
    EXPECT_EQ(pane.GetStock()->key, shanghai->key);
}

TEST_F(RightPanel, SwitchingTheInstrumentReloadsTheTables)
{
    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    m->SwitchStock(shenzhen);
    EXPECT_EQ(pane->GetMainTable()->GetStock()->key, shenzhen->key);
    EXPECT_EQ(pane->GetTickTable(), pane->GetSlot(CCutRBottom::kTickB));
    EXPECT_EQ(pane->GetTickTable()->GetStock()->key, shenzhen->key);
    EXPECT_EQ(pane->GetTitle()->GetRowList().GetAt(0)->title, shenzhen->key.codeText());
}

// A page that shows its panel (an active view) opens on the tick tab: a share, then a bond, or a
// contract, then a share, must each bring their own form above the list, not an empty panel.
TEST_F(RightPanel, AnActivePageShowsTheFormOfEachKindItIsGiven)
{
    view.active = true;
    StockUserInfo* bond = Find("010107", 0x1103);
    StockUserInfo* contract = Find("CU2701", 0x4201);
    ASSERT_TRUE(bond && contract);
    struct Case {
        const char* name;
        StockUserInfo* first;
        StockUserInfo* then;
        int kind;
    };
    for (const Case& c : {Case{"share, then a bond", shanghai, bond, CDrawRStockForm::kKindBond},
                          Case{"bond, then a share", bond, shenzhen, CDrawRStockForm::kKindStock},
                          Case{"contract, then a share", contract, shanghai, CDrawRStockForm::kKindStock}}) {
        SCOPED_TRACE(c.name);
        auto m = Manager(c.first);
        CCutRBottom* pane = m->GetStockPane();
        ASSERT_NE(pane->GetMainTable(), nullptr);
        m->SwitchStock(c.then);
        ASSERT_EQ(pane->GetCurrentTab(), 40001);
        auto* form = dynamic_cast<CDrawRStockForm*>(pane->GetMainTable());
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->IsKind(c.kind));
        EXPECT_TRUE(form->IsVisible());
        EXPECT_EQ(form->GetStock()->key, c.then->key);
        EXPECT_EQ(RectOf(pane->GetTickTable()).top, RectOf(form).bottom);
    }
}

TEST_F(RightPanel, HelpTextsFollowTheTab)
{
    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    EXPECT_EQ(pane->GetHelpID(plat::Point{100, 690}), "[商品-右小图明]");
    m->ShowTab(40003);
    EXPECT_EQ(pane->GetHelpID(plat::Point{100, 690}), "[商品-右小图势]");
    m->ShowTab(40005);
    EXPECT_EQ(pane->GetHelpID(plat::Point{100, 690}), CCutRBottom::kHelpText);
}

// --- requests ---

TEST_F(RightPanel, TickRequestAsksRowsPerBlockPlusTwo)
{
    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    CDrawRStockTick* tick = pane->GetTickTable();
    // Find a height that gives 10 rows per block, and one that gives a single row.
    for (int h = 1; h < 600 && tick->GetRowsPerBlock() != 10; ++h) {
        const plat::Rect r{0, 0, 200, h};
        tick->SetRect(&r, &view);
    }
    ASSERT_EQ(tick->GetRowsPerBlock(), 10);
    int length = 0;
    StockUserInfo* asked = nullptr;
    std::uint8_t* p = pane->GetRequestData(&asked, 9, &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 36);
    std::vector<std::uint8_t> b(p, p + length);
    EXPECT_EQ(U16At(b, 0), 0x0603);
    EXPECT_EQ(b[2], 9);
    EXPECT_EQ(U32At(b, 4), tick->GetHandle());
    EXPECT_EQ(CodeInfo::fromBytes(&b[8]), shanghai->key);
    EXPECT_EQ(U16At(b, 16), 2);
    EXPECT_EQ(CodeInfo::fromBytes(&b[20]), shanghai->key);
    EXPECT_EQ(U16At(b, 28), 12);
    EXPECT_EQ(asked, tick->GetStock());

    const plat::Rect one{0, 0, 200, 1};
    tick->SetRect(&one, &view);
    ASSERT_LT(tick->GetRowsPerBlock(), 2);
    p = pane->GetRequestData(nullptr, 9, &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 36);
    EXPECT_EQ(std::uint16_t(p[28] | (p[29] << 8)), 18);
}

TEST_F(RightPanel, HongKongTickTabAddsAPushRequest)
{
    auto m = Manager(hongKong);
    CCutRBottom* pane = m->GetStockPane();
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    int length = 0;
    std::uint8_t* p = pane->GetRequestData(nullptr, 3, &length, 0, 0, &buffers, &lengths);
    ASSERT_EQ(length, 36);
    EXPECT_EQ(std::uint16_t(p[0] | (p[1] << 8)), 0x0603);
    ASSERT_EQ(buffers.size(), 1u);
    ASSERT_EQ(lengths[0], 28);
    std::vector<std::uint8_t> push(buffers[0], buffers[0] + 28);
    EXPECT_EQ(U16At(push, 0), 0x0A06);
    EXPECT_EQ(U16At(push, 16), 1);
    EXPECT_EQ(CodeInfo::fromBytes(&push[20]), hongKong->key);
    // Without the lists only the tick request.
    EXPECT_NE(pane->GetRequestData(nullptr, 3, &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 36);
}

TEST_F(RightPanel, DatedTickRequestBesideAnIntradayPage)
{
    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    PanelView main;
    CCutStockTrend trend(plat::Rect{}, nullptr, shanghai, 0x4000);
    trend.Head().date = 20240105;
    main.sub = &trend;
    view.linked = &main;
    view.Modes().SetMode(2);
    int length = 0;
    std::uint8_t* p = pane->GetRequestData(nullptr, 4, &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 44);
    std::vector<std::uint8_t> b(p, p + length);
    EXPECT_EQ(U16At(b, 0), 0x0604);
    EXPECT_EQ(U16At(b, 16), 3);
    EXPECT_EQ(CodeInfo::fromBytes(&b[20]), shanghai->key);
    EXPECT_EQ(U16At(b, 28), 0xFFFF);
    EXPECT_EQ(U16At(b, 30), 0);
    EXPECT_EQ(U32At(b, 32), 20240105u);
    view.linked = nullptr;
    view.Modes().SetMode(1);
}

TEST_F(RightPanel, MainTableRequestNowSendsOneCombinedRequest)
{
    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    charttest::RecordingSender sender;
    intradaytest::TrendBatchTimers timers;
    const std::uint8_t next = std::uint8_t(NextRequestSerial(0) + 1);
    pane->RequestMainTableNow();
    timers.Fire();
    ASSERT_EQ(sender.sent.size(), 1u);
    const std::vector<std::uint8_t>& packet = sender.sent[0].bytes;
    EXPECT_EQ(U16At(packet, 0), 0x8FFE);
    EXPECT_EQ(sender.sent[0].flags & 0x801u, 0x801u);
    const auto subs = intradaytest::SubRequests(packet);
    ASSERT_EQ(subs.size(), 2u);
    for (const auto& sub : subs)
        EXPECT_EQ(sub.at(2), next);
    EXPECT_EQ(U16At(subs[0], 0), 0x0201); // the form's quote
    EXPECT_EQ(U16At(subs[1], 0), 0x0603); // the tick list of the current tab
}

TEST_F(RightPanel, MainTableRequestNowAsksOnlyForTheShareThePaneShows)
{
    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    charttest::RecordingSender sender;
    intradaytest::TrendBatchTimers timers;
    // The quote requests of what was sent, by the codes they ask for.
    auto askedCodes = [&sender]() {
        std::vector<CodeInfo> codes;
        for (const auto& packet : sender.sent) {
            auto subs = intradaytest::SubRequests(packet.bytes);
            if (subs.empty())
                subs.push_back(packet.bytes);
            for (const auto& sub : subs)
                if (sub.size() >= 16 && U16At(sub, 0) == 0x0201)
                    codes.push_back(CodeInfo::fromBytes(&sub[8]));
        }
        return codes;
    };
    // A panel view linked with a page made and turned to its share in one go: the page has moved
    // on while the panel still shows the old share, and nothing is asked, the old share least of
    // all (the page's own request asks for the new one).
    PanelView page;
    CCutBase pageFigure;
    pageFigure.SetStockInfo(shenzhen);
    page.SetCurrentPane(&pageFigure);
    view.linked = &page;
    pane->RequestMainTableNow();
    timers.Fire();
    EXPECT_TRUE(askedCodes().empty());
    // The switch that follows brings the panel along; its refresh asks for the share shown.
    m->SwitchStock(shenzhen);
    pane->RequestMainTableNow();
    timers.Fire();
    EXPECT_EQ(askedCodes(), std::vector<CodeInfo>{shenzhen->key});
    view.linked = nullptr;
    page.SetCurrentPane(nullptr);
    // The pane shown ahead of its form (between its own switch and the form's update) asks
    // nothing either.
    sender.sent.clear();
    pane->SetStockInfo(shanghai);
    pane->RequestMainTableNow();
    timers.Fire();
    EXPECT_TRUE(askedCodes().empty());
}

// --- the tick list ---

TEST_F(RightPanel, TickListAcceptsAndRejectsTrades)
{
    auto t = TickList(shanghai, CDrawRStockTick::kModeStock);
    EXPECT_TRUE(t->AddTick(Tick(1, 0, 10100, 1000, 10090, 10110), -1, nullptr, 0, 0x0A01));
    // The same time and price again: a duplicate.
    EXPECT_FALSE(t->AddTick(Tick(1, 0, 10100, 1500, 10090, 10110), -1, nullptr, 0, 0x0A01));
    // A volume that did not grow.
    EXPECT_FALSE(t->AddTick(Tick(1, 5, 10100, 1000, 10090, 10110), -1, nullptr, 0, 0x0A01));
    // Growth below one lot of 100 shares.
    EXPECT_FALSE(t->AddTick(Tick(1, 6, 10100, 1050, 10090, 10110), -1, nullptr, 0, 0x0A01));
    // An earlier minute, and a zero price.
    EXPECT_FALSE(t->AddTick(Tick(0, 0, 10100, 5000, 10090, 10110), -1, nullptr, 0, 0x0A01));
    EXPECT_FALSE(t->AddTick(Tick(2, 0, 0, 5000), -1, nullptr, 0, 0x0A01));
    EXPECT_EQ(t->GetDataRowCount(), 1);
    // A second trade in the minute shows its second instead of the time.
    EXPECT_TRUE(t->AddTick(Tick(1, 7, 10110, 1200, 10090, 10110), -1, nullptr, 0, 0x0A01));
    EXPECT_EQ(Cell(*t, 0, 1), "   .07");
    EXPECT_EQ(Cell(*t, 0, 0), "09:31");
    EXPECT_EQ(t->GetDataRowCount(), 2);
}

TEST_F(RightPanel, ATradeShowsOnlyItsSecondUnderALineOfItsOwnMinute)
{
    // Each trade goes to the line given (-1 appends); the time text is judged by the line above.
    struct Step {
        std::int16_t minute;
        std::int8_t second;
        int line;
        std::uint16_t packet;
        int row;
        const char* time;
    } steps[] = {
        {1, 0, -1, 0x0A01, 0, "09:31"},
        {1, 7, -1, 0x0A01, 1, "   .07"},
        {2, 3, -1, 0x0A01, 2, "09:32"},
        {2, 9, -1, 0x0A01, 3, "   .09"},
        // Written below an empty line: the first one of its minute there, whatever came last.
        {2, 20, 7, 0x0A01, 7, "09:32"},
        // A line-number line names no minute, so the trade after it shows its clock time.
        {3, 0, -1, 0x0B08, 4, " 05"},
        {3, 30, -1, 0x0A01, 5, "09:33"},
    };
    auto t = TickList(shanghai, CDrawRStockTick::kModeStock);
    t->SetVariant(2);
    std::uint32_t volume = 1000;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.row);
        volume += 500;
        StockTick tick = Tick(s.minute, s.second, 10100 + s.second, volume, 10090, 10110);
        tick.kind = 1;
        ASSERT_TRUE(t->AddTick(tick, s.line, nullptr, 0, s.packet));
        EXPECT_EQ(Cell(*t, 0, s.row), s.time);
    }
}

TEST_F(RightPanel, TradeDirectionMarksTheLots)
{
    struct Case {
        std::int32_t price;
        char mark;
    } cases[] = {{10110, '+'}, {10090, '-'}, {10100, ' '}};
    for (const Case& c : cases) {
        auto t = TickList(shanghai, CDrawRStockTick::kModeStock);
        ASSERT_TRUE(t->AddTick(Tick(1, 0, c.price, 500, 10090, 10110), -1, nullptr, 0, 0x0A01));
        const std::string lots = Cell(*t, 2, 0);
        ASSERT_FALSE(lots.empty());
        EXPECT_EQ(lots[0], c.mark) << c.price << " " << lots;
        EXPECT_EQ(lots.substr(1), "5");
    }
}

// A contract's deal at the ask is a buy, at the bid a sell: its nature names the side that opened
// or closed.
TEST_F(RightPanel, AFuturesDealsNatureNamesTheSideThatTookTheOtherPrice)
{
    struct Case {
        std::int32_t price;
        std::uint32_t count; // the open interest after the second deal's 1000 shares; 500 before
        const char* nature;
    } cases[] = {
        {10110, 504, " 多开仓"}, {10090, 504, " 空开仓"}, {10110, 496, " 空平仓"},
        {10090, 496, " 多平仓"}, {10110, 500, " 换手"},   {10090, 1500, " 双开仓"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " " + std::to_string(c.count));
        auto t = TickList(shanghai, CDrawRStockTick::kModeFutures);
        ASSERT_TRUE(t->AddTick(Tick(1, 0, 10100, 1000, 10090, 10110, 500), -1, nullptr, 0, 0x0A01));
        ASSERT_TRUE(t->AddTick(Tick(1, 10, c.price, 2000, 10090, 10110, c.count), -1, nullptr, 0, 0x0A01));
        EXPECT_EQ(Cell(*t, 4, 1), c.nature); // the second row
    }
}

TEST_F(RightPanel, HongKongGrowthInTenThousands)
{
    struct Case {
        std::uint32_t growth;
        const char* text;
    } cases[] = {{25000, "2.50万"}, {10000, "10000"}};
    for (const Case& c : cases) {
        auto t = TickList(hongKong, CDrawRStockTick::kModeStock);
        StockTick tick = Tick(1, 0, 10100, c.growth, 10090, 10110, 'A');
        ASSERT_TRUE(t->AddTick(tick, -1, nullptr, 0, 0x0A06));
        EXPECT_EQ(Cell(*t, 2, 0).substr(1), c.text);
    }
}

TEST_F(RightPanel, HongKongTickTimesShowTheirFlagLetterOrNothing)
{
    // Minute index 1 of the Hong Kong day; the time text of the minute a flag-less trade shows.
    const int minute = OffsetToMarketMinute(hongKong->key.market, 1, nullptr);
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", minute / 60 % 24, minute % 60);
    struct Case {
        std::uint32_t count;
        std::string time;
    } cases[] = {
        {'U', std::string(clock) + "U"},
        {0, std::string(clock) + " "},
        {0xE5, std::string(clock) + " "},    // a deal count's low byte, no letter
        {0x0107, std::string(clock) + " "},  // a control byte
        {0x7F, std::string(clock) + " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto t = TickList(hongKong, CDrawRStockTick::kModeStock);
        ASSERT_TRUE(t->AddTick(Tick(1, 30, 10100, 500, 10090, 10110, c.count), -1, nullptr, 0, 0x0A06));
        EXPECT_EQ(Cell(*t, 0, 0), c.time);
    }
}

TEST_F(RightPanel, TrendAnswerListsItsLastEighteenTicks)
{
    auto t = TickList(shanghai, CDrawRStockTick::kModeStock);
    std::vector<StockTick> ticks;
    for (int i = 0; i < 30; ++i)
        ticks.push_back(Tick(std::int16_t(i), 0, 10000 + i, std::uint32_t(100 * (i + 1)), 9990, 10010));
    std::vector<std::uint8_t> packet = TickAnswer(0x0305, *t, shanghai->key, ticks, 152);
    Feed(*t, packet);
    EXPECT_EQ(t->GetDataRowCount(), 18);
    std::string expected;
    FormatLongValue(10012, 10000, GetPriceUnit(&shanghai->key), std::int16_t(GetPriceDecimals(&shanghai->key)),
                    expected, 0);
    EXPECT_EQ(Cell(*t, 1, 0), expected);
    // Every trade is one lot: the first row counts from the trade before it, not the day's start.
    for (int row = 0; row < 18; ++row)
        EXPECT_EQ(Cell(*t, 2, row), Cell(*t, 2, 17)) << row;
}

TEST_F(RightPanel, TickAnswerCountPastTheEndListsWholeTicks)
{
    auto t = TickList(shanghai, CDrawRStockTick::kModeStock);
    std::vector<StockTick> ticks;
    for (int i = 0; i < 5; ++i)
        ticks.push_back(Tick(std::int16_t(i), 0, 10000 + i, std::uint32_t(100 * (i + 1))));
    std::vector<std::uint8_t> packet = TickAnswer(0x0603, *t, shanghai->key, ticks);
    intradaytest::Put32(packet, 16, 1000);          // a count far past the end
    packet.resize(packet.size() - 10);              // and the last tick cut short
    Feed(*t, packet);
    EXPECT_EQ(t->GetDataRowCount(), 4);
    // Another owner's answer changes nothing.
    CDrawRStockTick other;
    Feed(*t, TickAnswer(0x0603, other, shanghai->key, ticks));
    EXPECT_EQ(t->GetDataRowCount(), 4);
}

TEST_F(RightPanel, PushedQuotesAddOneLinePerTrade)
{
    auto t = TickList(shanghai, CDrawRStockTick::kModeStock);
    auto push = [&](std::uint16_t minute, std::int32_t last, std::uint32_t volume, std::uint32_t current = 0) {
        plat::RecordWriter w;
        w.u16(0x0A01);
        w.u8(0);
        w.u8(0);
        w.u32(0);
        std::uint8_t key[8] = {};
        w.bytes(key, 8);
        w.u16(1);
        w.u16(0);
        shanghai->key.toBytes(key);
        w.bytes(key, 8);
        w.u16(minute);
        w.u8(0);
        w.u8(0);
        w.u32(current);
        for (int i = 0; i < 4; ++i)
            w.u32(0);
        StockRealTimeRecord r;
        r.last = last;
        r.totalVolume = volume;
        r.bid[0] = {last - 10, 100};
        r.ask[0] = {last + 10, 100};
        w.i32(r.open);
        w.i32(r.high);
        w.i32(r.low);
        w.i32(r.last);
        w.u32(r.totalVolume);
        w.f32(0);
        for (const PricePair& p : r.bid) {
            w.i32(p.price);
            w.u32(p.volume);
        }
        for (const PricePair& p : r.ask) {
            w.i32(p.price);
            w.u32(p.volume);
        }
        w.u16(100);
        w.u16(0);
        w.i32(0);
        Feed(*t, w.take());
    };
    push(3, 10100, 1000);
    push(3, 10100, 1000); // the same again
    push(4, 10120, 1600);
    EXPECT_EQ(t->GetDataRowCount(), 2);
    EXPECT_EQ(view.restarts, 2);

    // The first push into an empty list late in the day: one row of its own deal (3 lots), not
    // the day's six million shares.
    t = TickList(shanghai, CDrawRStockTick::kModeStock);
    push(239, 10100, 6000000, 300);
    ASSERT_EQ(t->GetDataRowCount(), 1);
    EXPECT_EQ(Cell(*t, 2, 0).substr(1), "3");
}

TEST_F(RightPanel, WheelScrollsOneLinePerNotch)
{
    auto t = TickList(shanghai, CDrawRStockTick::kModeStock, 120);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(t->AddTick(Tick(std::int16_t(i), 0, 10000 + i, std::uint32_t(100 * (i + 1))), -1, nullptr, 0,
                               0x0A01));
    const plat::Rect r{0, 0, 200, 120};
    t->SetRect(&r, &view);
    const int newest = t->GetFirstVisible().y;
    ASSERT_GT(newest, 0);
    EXPECT_TRUE(t->OnMouseWheel(0, 120, 10, 10));
    EXPECT_EQ(t->GetFirstVisible().y, newest - 1);
    EXPECT_TRUE(t->OnMouseWheel(0, -120, 10, 10));
    EXPECT_EQ(t->GetFirstVisible().y, newest);
    EXPECT_FALSE(t->OnMouseWheel(0, 120, 500, 10));
}

// --- the title ---

TEST_F(RightPanel, TitleCutsTheNameAndTakesButtonClicks)
{
    CDrawRStockTitle title(plat::Rect{0, 0, 240, 24});
    title.SetView(&view);
    title.BuildCells(&view);
    StockUserInfo named;
    named.key = shanghai->key;
    named.name = "一二三四五六七八九十一二三四五六七八九十";
    title.UpdateData(&named, 1, &view);
    EXPECT_EQ(Cell(title, 0, 0), "一二三四五六七八九十一二三四五六");
    EXPECT_EQ(title.GetRowList().GetAt(0)->title, shanghai->key.codeText());
    const plat::Rect r{0, 0, 240, 24};
    title.SetRect(&r, &view);
    EXPECT_TRUE(title.OnLButtonDown(40008, 240 - 20, 10, &view));
    ASSERT_EQ(frame.edits.size(), 1u);
    EXPECT_EQ(frame.edits[0], (std::pair<int, int>{59, 29858}));
    EXPECT_FALSE(title.OnLButtonDown(40008, 240 - 70, 10, &view));
    EXPECT_FALSE(title.OnLButtonDown(40001, 240 - 20, 10, &view));
    title.AddStyle(kRTableHistory);
    EXPECT_FALSE(title.OnLButtonDown(40008, 240 - 20, 10, &view));
    EXPECT_EQ(frame.edits.size(), 1u);
}

} // namespace RightPanelTest_local

namespace RightPanelTest_local {

class RecordingCmdUi : public plat::CmdUi {
public:
    void enable(bool on) override { enabled = on; plat::CmdUi::enable(on); }
    void setCheck(int check) override { checked = check; plat::CmdUi::setCheck(check); }
    bool enabled = true;
    int checked = -1;
};

TEST_F(RightPanel, BottomTabCommandIsCheckedForTheCurrentTab)
{
    CViewCutPage page;
    auto made = std::make_unique<CCutRMainManager>(3, shanghai, &page);
    CCutRMainManager* manager = made.get();
    page.Panes().SetRightManager(std::move(made));
    ASSERT_EQ(manager->GetStockPane()->GetCurrentTab(), 40001);
    RecordingCmdUi current;
    current.setId(40001);
    EXPECT_EQ(page.OnUpdateCommand(current), 1);
    EXPECT_EQ(current.checked, 1);
    RecordingCmdUi other;
    other.setId(40003);
    page.OnUpdateCommand(other);
    EXPECT_EQ(other.checked, 0);
    // No strip on the page: no tab to enable.
    EXPECT_FALSE(current.enabled);
}

} // namespace RightPanelTest_local

namespace RightPanelTest_local {

TEST_F(RightPanel, IndexLinesAreRewrittenByName)
{
    StockUserInfo* composite = Find("1A0001", 0x110E);
    StockUserInfo* other = Find("1A0002", 0x110E);
    ASSERT_TRUE(composite && other);
    auto t = TickList(composite, CDrawRStockTick::kModeIndex);
    StockUserInfo a;
    a.CopyFrom(other);
    a.preClose = 10000;
    IndexRealTimeRecord rec;
    rec.last = 10100;
    ASSERT_TRUE(t->UpdateIndexRow(&a, rec, -1, nullptr));
    rec.last = 10200;
    ASSERT_TRUE(t->UpdateIndexRow(&a, rec, -1, nullptr));
    EXPECT_EQ(t->GetDataRowCount(), 1);
    std::string expected;
    FormatLongValue(200, 0, GetPriceUnit(&a.key), std::int16_t(GetPriceDecimals(&a.key)), expected, 0);
    EXPECT_EQ(Cell(*t, 2, 0), expected);
    // No price: no change.
    StockUserInfo b;
    b.CopyFrom(composite);
    rec.last = 0;
    ASSERT_TRUE(t->UpdateIndexRow(&b, rec, -1, nullptr));
    EXPECT_EQ(t->GetDataRowCount(), 2);
    EXPECT_EQ(Cell(*t, 2, 1), NoValueText());
    EXPECT_LE(Cell(*t, 0, 1).size(), 12u);
}

} // namespace RightPanelTest_local

namespace RightPanelTest_local {

TEST_F(RightPanel, DisplayObjectsStandBelowTheForm)
{
    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    m->ShowTab(40037);
    CKtDrawObj* display = pane->DisplayObject(40037, false);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->IsVisible());
    EXPECT_EQ(RectOf(display).top, RectOf(pane->GetMainTable()).bottom);
    m->ShowTab(40001);
    EXPECT_FALSE(display->IsVisible());
    m->ShowTab(40037);
    EXPECT_EQ(pane->DisplayObject(40037, true), display);
    m->SwitchStock(shenzhen);
    EXPECT_EQ(display->GetStock()->key, shenzhen->key);
}

} // namespace RightPanelTest_local

namespace RightPanelTest_local {

TEST_F(RightPanel, PageItemListsAndPaneNoticesFollowTheTab)
{
    CCutRMainManager none(20, nullptr, &view);
    EXPECT_EQ(none.GetPageItemList(), nullptr);
    EXPECT_EQ(none.OnPaneNotify(40029, 0), 0);

    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    EXPECT_EQ(m->GetPageItemList(), nullptr);  // tab 40001 has no page
    m->ShowTab(40004);
    ASSERT_EQ(pane->GetSlot(CCutRBottom::kTrend), nullptr);
    CKtDrawObj* index = pane->GetSlot(CCutRBottom::kIndexTrend);
    ASSERT_NE(index, nullptr);
    std::vector<CKtBase*>* list = m->GetPageItemList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, index->GetPageItemList());
    m->ShowTab(40003);
    EXPECT_EQ(m->GetPageItemList(), pane->GetSlot(CCutRBottom::kTrend)->GetPageItemList());
    EXPECT_NE(m->GetPageItemList(), list);
    // The user-defined pane behind tab 40056 answers every notice with 1.
    m->ShowTab(40056);
    EXPECT_EQ(m->OnPaneNotify(40029, 0), 1);
}

TEST_F(RightPanel, IndexModeAsksTheQuotesOfTheMarketsIndexes)
{
    StockUserInfo* composite = Find("1A0001", 0x110E);
    ASSERT_TRUE(composite);
    FormulaParamInfo query;
    query.second = std::int32_t(kCodeListMarket);
    query.market = composite->key.market;
    std::vector<StockUserInfo*> listed;
    int n = 0;
    frame.EnumerateCodes(&query, &n, &listed, nullptr);
    ASSERT_GE(listed.size(), 2u);
    auto t = TickList(composite, CDrawRStockTick::kModeIndex);
    StockUserInfo* asked = nullptr;
    int length = 0;
    const std::uint8_t* raw = t->GetRequestData(&asked, 9, &length, 0, 0, nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    const int codeSlots = std::min<int>(int(listed.size()), 20);
    ASSERT_EQ(length, 20 + 8 * codeSlots);
    const std::vector<std::uint8_t> p(raw, raw + length);
    EXPECT_EQ(U16At(p, 0), 0x0201);
    EXPECT_EQ(p[2], 9);
    EXPECT_EQ(U32At(p, 4), t->GetHandle());
    EXPECT_EQ(CodeInfo::fromBytes(&p[8]), composite->key);
    EXPECT_EQ(U16At(p, 16), codeSlots);
    EXPECT_EQ(asked, t->GetStock());
    // Entry 0 is never asked: slot 0 holds entry 1.
    std::uint8_t first[8];
    listed[1]->key.toBytes(first);
    EXPECT_EQ(std::memcmp(&p[20], first, 8), 0);

    // A stock's list asks nothing itself.
    auto stockList = TickList(shanghai, CDrawRStockTick::kModeStock);
    length = 7;
    EXPECT_EQ(stockList->GetRequestData(&asked, 9, &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 0);
}

} // namespace RightPanelTest_local

namespace RightPanelTest_local {

// The ladder tab: made once in the pane's frame style, following the instrument, asking the day's trades.
TEST_F(RightPanel, TheLadderTabMakesTheLadderAndAsksTheDaysTrades)
{
    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    m->ShowTab(40002);
    auto* ladder = dynamic_cast<CDrawSpread*>(pane->GetSlot(CCutRBottom::kPriceLadder));
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->HasStyle(CDrawSpread::kFrameMask), CDrawSpread::kFramePane);
    EXPECT_EQ(ladder->GetStock()->key, shanghai->key);
    int length = 0;
    const std::uint8_t* p = pane->GetRequestData(nullptr, NextRequestSerial(0), &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 28);
    EXPECT_EQ(p[0] | (p[1] << 8), 0x0601);
    m->ShowTab(40002);
    EXPECT_EQ(pane->GetSlot(CCutRBottom::kPriceLadder), ladder);
}

// The stand-in's tick answers read by the list: its own request answered, its pushes followed.
TEST_F(RightPanel, TheStandInsTradesFillTheListAndItsPushesAddALineEach)
{
    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    CDrawRStockTick* tick = pane->GetTickTable();
    ASSERT_NE(tick, nullptr);
    int length = 0;
    const std::uint8_t* p = pane->GetRequestData(nullptr, NextRequestSerial(0), &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 36);
    const std::vector<std::uint8_t> request(p, p + length);
    constexpr int kClockMinute = 30;
    const std::vector<std::uint8_t> answer = quoteserver::TickListAnswer(request, 7, kClockMinute);
    ASSERT_GE(answer.size(), 20u);
    const std::uint32_t count = U32At(answer, 16);
    ASSERT_EQ(answer.size(), 20 + 24 * std::size_t(count));
    ASSERT_EQ(count, 4u * kClockMinute);  // four trades a minute before the clock's minute
    EXPECT_LT(U16At(answer, 20 + 24 * (count - 1)), kClockMinute);
    Feed(*tick, answer);
    const int listed = tick->GetDataRowCount();
    EXPECT_GT(listed, 0);

    // The asked codes' pushes come when the instrument trades, at the seconds of the clock's
    // minute: each push is one more trade. (The seconds were once taken without the clock.)
    std::vector<std::uint8_t> code(8);
    shanghai->key.toBytes(code.data());
    std::vector<std::uint32_t> changes;
    for (std::uint32_t t = 1; t < 60; ++t)
        if (quoteserver::LiveQuoteChanges(code.data(), 7, t, kClockMinute)) changes.push_back(t);
    ASSERT_GE(changes.size(), 3u);
    for (std::size_t i = 0; i < changes.size(); ++i)
        Feed(*tick, quoteserver::AskedCodesPush({code}, 7, changes[i], kClockMinute));
    EXPECT_EQ(tick->GetDataRowCount(), listed + int(changes.size()));

    // Another request, another day: a past date, and a code the seeded markets don't list.
    std::vector<std::uint8_t> dated(44, 0);
    std::copy(request.begin(), request.begin() + 28, dated.begin());
    dated[0] = 0x04;
    intradaytest::Put32(dated, 32, 20240105);
    const std::vector<std::uint8_t> past = quoteserver::TickListAnswer(dated, 7);
    ASSERT_GE(past.size(), 20u);
    EXPECT_EQ(U32At(past, 16), 960u);
    std::vector<std::uint8_t> unknown = request;
    std::memcpy(unknown.data() + 22, "999999", 6);
    EXPECT_TRUE(quoteserver::TickListAnswer(unknown, 7).empty());
    EXPECT_TRUE(quoteserver::TickListAnswer(std::vector<std::uint8_t>(request.begin(), request.begin() + 27), 7).empty());
}

TEST_F(RightPanel, HongKongTickPushesCarryTheCumulativeVolume)
{
    std::vector<std::uint8_t> hk(8), sh(8);
    hongKong->key.toBytes(hk.data());
    shanghai->key.toBytes(sh.data());
    const std::vector<std::uint8_t> push = quoteserver::HongKongTickPush({sh, hk}, 7, 31);
    ASSERT_EQ(push.size(), 20u + 8 + 4 + 24);  // only the Hong Kong code
    EXPECT_EQ(U16At(push, 0), 0x0A06);
    EXPECT_EQ(U32At(push, 16), 1u);
    EXPECT_EQ(CodeInfo::fromBytes(&push[20]), hongKong->key);
    EXPECT_EQ(U32At(push, 28), 1u);
    // The share clock's minute 31 (10:01) is Hong Kong's own first minute after its opening.
    const quoteserver::CodeClock own = quoteserver::CodeClockAt(hongKong->key.market, 31, 59);
    ASSERT_TRUE(own.trading);
    EXPECT_EQ(own.minute, 1);
    EXPECT_EQ(U16At(push, 32), own.minute);
    const quoteserver::SeededDay day =
        quoteserver::IntradayDay(hongKong->key.market, std::string(reinterpret_cast<const char*>(&hk[2]), 6), 7);
    ASSERT_EQ(day.minutes.size(), 240u);
    EXPECT_EQ(U32At(push, 32 + 8), day.minutes[own.minute].total);

    // The list takes it on top of the day's trades.
    auto t = TickList(hongKong, CDrawRStockTick::kModeStock);
    std::vector<std::uint8_t> request(36, 0);
    request[0] = 0x03;
    request[1] = 0x06;
    request[2] = NextRequestSerial(0);
    intradaytest::Put32(request, 4, t->GetHandle());
    hongKong->key.toBytes(&request[8]);
    hongKong->key.toBytes(&request[20]);
    Feed(*t, quoteserver::TickListAnswer(request, 7, 31));
    const int before = t->GetDataRowCount();
    ASSERT_GT(before, 0);
    Feed(*t, push);
    EXPECT_EQ(t->GetDataRowCount(), before + 1);
    // The stand-in's Hong Kong trades are flagged exact: their times read as the minute or its second.
    EXPECT_EQ(U32At(push, 32 + 20), std::uint32_t('A'));
    for (int row = 0; row < t->GetDataRowCount(); ++row) {
        const std::string time = Cell(*t, 0, row);
        const bool clock = time.size() == 5 && std::isdigit((unsigned char)time[0]) && time[2] == ':';
        EXPECT_TRUE(clock || time.rfind("   .", 0) == 0) << row << " [" << time << "]";
    }
}

} // namespace RightPanelTest_local

namespace RightPanelTest_local {

TEST_F(RightPanel, APaneShownAgainBringsItsObjectsBackToTheView)
{
    auto m = Manager(shanghai);
    CCutRBottom* pane = m->GetStockPane();
    ASSERT_NE(pane->GetTickTable(), nullptr);
    // Changing the pane type empties the view's list; the stock pane shown again refills it.
    m->SetPaneType(4);
    m->SetPaneType(3);
    const std::vector<CKtDrawObj*>& drawn = *view.GetDrawObjectList();
    for (CKtDrawObj* o : {static_cast<CKtDrawObj*>(pane->GetTitle()), static_cast<CKtDrawObj*>(pane->GetMainTable()),
                          static_cast<CKtDrawObj*>(pane->GetTickTable())})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), o), drawn.end()) << o->GetRuntimeClass();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), pane->GetTickTable()), 1);
}

} // namespace RightPanelTest_local

namespace RightPanelTest_local {

TEST_F(RightPanel, TheIndexTechPaneSplitsAndExpandsItsChart)
{
    StockUserInfo* composite = Find("1A0001", 0x110E);
    ASSERT_TRUE(composite);
    auto m = Manager(composite, 5);
    auto* tech = dynamic_cast<CCutRMajorIndexTech*>(m->GetCurrentPane());
    ASSERT_NE(tech, nullptr);
    ASSERT_TRUE(tech->GetTitle() && tech->GetForm() && tech->GetTrend());
    const int titleBottom = RectOf(tech->GetTitle()).bottom;
    // The chart had no rectangle at first, so the form took half of the space below the title;
    // the next layouts keep that share (the table rounds its height to whole rows).
    const int below = 700 - titleBottom;
    EXPECT_NEAR(RectOf(tech->GetForm()).height(), below / 2, 4);
    EXPECT_NEAR(RectOf(tech->GetTrend()).top, RectOf(tech->GetForm()).bottom + 10, 4);
    EXPECT_EQ(RectOf(tech->GetTrend()).bottom, 700 - 3);
    const plat::Rect split = RectOf(tech->GetTrend());

    EXPECT_TRUE(m->OnLButtonDblClk(0, 100, 600, &view));
    EXPECT_FALSE(tech->GetForm()->IsVisible());
    EXPECT_EQ(RectOf(tech->GetTrend()).top, titleBottom);
    EXPECT_EQ(RectOf(tech->GetTrend()).bottom, 700 - 3);
    EXPECT_TRUE(m->OnLButtonDblClk(0, 100, 600, &view));
    EXPECT_TRUE(tech->GetForm()->IsVisible());
    EXPECT_NEAR(RectOf(tech->GetTrend()).top, split.top, 4);

    // A click on the title opens the multi-chart page.
    const plat::Rect title = RectOf(tech->GetTitle());
    EXPECT_TRUE(m->OnLButtonDown(0, title.left + 2, title.top + 2, &view));
    ASSERT_EQ(frame.edits.size(), 1u);
    EXPECT_EQ(frame.edits[0].second, 29856);
}

TEST_F(RightPanel, OnlyTheLongShortPaneTakesAClickOnItsNameStrip)
{
    StockUserInfo* composite = Find("1A0001", 0x110E);
    ASSERT_TRUE(composite);
    struct Case {
        int type;
        std::size_t edits;
    } cases[] = {{6, 0}, {7, 1}};
    for (const Case& c : cases) {
        frame.edits.clear();
        auto m = Manager(composite, c.type);
        auto* pane = dynamic_cast<CCutRMajorIndexTrend*>(m->GetCurrentPane());
        ASSERT_NE(pane, nullptr) << c.type;
        ASSERT_TRUE(pane->GetStrip() && pane->GetForm() && pane->GetTickList());
        const plat::Rect strip = RectOf(pane->GetStrip());
        EXPECT_EQ(strip.height(), pane->GetStripHeight());
        EXPECT_EQ(RectOf(pane->GetForm()).top, strip.bottom);
        EXPECT_EQ(RectOf(pane->GetTickList()).top, RectOf(pane->GetForm()).bottom);
        EXPECT_EQ(pane->GetTickList()->GetMode(), CDrawRStockTick::kModeIndex);
        m->OnLButtonDown(0, strip.left - 5, strip.top + 1, &view);
        EXPECT_EQ(frame.edits.size(), c.edits) << c.type;
        if (c.edits) {
            EXPECT_EQ(frame.edits[0].second, 29856);
        }
        // The pane asks what its list asks: the quotes of the market's indexes.
        int length = 0;
        EXPECT_NE(m->GetRequestData(nullptr, 2, &length, 0, 0, nullptr, nullptr), nullptr) << c.type;
    }
}

} // namespace RightPanelTest_local
