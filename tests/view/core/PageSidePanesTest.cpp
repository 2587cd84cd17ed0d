// The composite's side panes, the page's K-line record, the pane's view-kind test, the focus
// and cross cursor when the pane view follows a page, the right-hand manager and tool bar, and
// the option that keeps the right-hand panel from showing.
#include "view/ViewCutPage.h"

#include "common/settings/PublicData.h"
#include "view/KtSplitViewBase.h"
#include "view/core/PageWorkTestSupport.h"
#include "view/core/ST_SplitterWnd.h"
#include "host/RequestSwitch.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

namespace pagesidepanestest_local {

using namespace pagework;

class SidePage : public CViewCutPage {
public:
    ~SidePage() override { destroy(); }
    bool IsSpecialState() override { return special; }
    bool special = false;
};

class SidePanes : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("side", plat::Rect{0, 0, 1200, 800});
        ASSERT_NE(frame, nullptr);
        savedRight = GetPublicData()->HasOptions(kOptionRightPanel, 0);
    }
    void TearDown() override
    {
        frame->GetBarMap().erase(kBarTypeRight);
        if (savedRight)
            GetPublicData()->SetOptions(kOptionRightPanel, 0);
        else
            GetPublicData()->ClearOptions(kOptionRightPanel, 0);
        pages.clear();
        unit.reset();
        PageWorkTest::TearDown();
    }
    SidePage* Page(plat::Window& parent, plat::Rect rect = {0, 0, 400, 300})
    {
        auto page = std::make_unique<SidePage>();
        EXPECT_TRUE(page->createView(parent, rect, plat::AFX_IDW_PANE_FIRST + int(pages.size()), nullptr));
        SidePage* raw = page.get();
        pages.push_back(std::move(page));
        return raw;
    }
    SidePage* Chart(int kind, const char* code)
    {
        SidePage* page = Page(*frame);
        formula::FormulaParamInfo r = Record(kind, Stock(code), kind == 96 ? 0x30 : 6);
        page->CreateViewObjects(&r, 1, 1, 0, 0);
        EXPECT_NE(page->GetCurrentPane(), nullptr);
        return page;
    }
    static std::vector<int> Columns(CViewCutPage& page)
    {
        ST_SplitterWnd* s = page.Split().Get();
        if (!s) return {};
        return {s->idealColumnSize(0), s->idealColumnSize(1), s->idealColumnSize(2)};
    }
    static constexpr std::uint32_t kOptionRightPanel = 0x20000000;
    CKtChildFrame* frame = nullptr;
    std::unique_ptr<CKtSplitViewBase> unit;
    std::vector<std::unique_ptr<SidePage>> pages;
    bool savedRight = false;
};

} // namespace pagesidepanestest_local
using namespace pagesidepanestest_local;

TEST_F(SidePanes, TheSettersKeepTheOtherSide)
{
    unit = std::make_unique<CKtSplitViewBase>();
    ASSERT_TRUE(unit->createView(*frame, plat::Rect{0, 0, 1000, 600}, plat::AFX_IDW_PANE_FIRST, nullptr));
    SidePage* page = Page(*unit, plat::Rect{0, 0, 1000, 600});
    formula::FormulaParamInfo r = Record(105, Stock("600000"), 6);
    page->SetCurrentCode(&r);
    page->SetViewKind(kViewKindStockTech);
    page->onInitialUpdate();
    ASSERT_NE(page->Split().Get(), nullptr);
    ASSERT_EQ(Columns(*page), (std::vector<int>{250, 495, 255}));
    EXPECT_EQ(FindCompositePage(page->Composite().Center()), page);
    EXPECT_EQ(FindCompositePage(page->Composite().Left()), page);
    EXPECT_EQ(FindCompositePage(page), page);

    SetRightPaneShown(page, false);
    EXPECT_EQ(Columns(*page), (std::vector<int>{250, 750, 0}));
    EXPECT_FALSE(IsRightPaneShown(page));
    EXPECT_TRUE(IsLeftPaneShown(page));
    SetLeftPaneShown(page, false);
    EXPECT_EQ(Columns(*page), (std::vector<int>{0, 1000, 0}));
    SetLeftPaneShown(page, true);
    EXPECT_EQ(Columns(*page), (std::vector<int>{250, 750, 0}));
    SetRightPaneShown(page, true);
    EXPECT_EQ(Columns(*page), (std::vector<int>{250, 495, 255}));
}

TEST_F(SidePanes, APlainPageHasNoCompositeAndShowsBothSides)
{
    SidePage* page = Page(*frame);
    EXPECT_EQ(FindCompositePage(page), nullptr);
    EXPECT_EQ(FindCompositePage(nullptr), nullptr);
    EXPECT_TRUE(IsLeftPaneShown(page));
    EXPECT_TRUE(IsRightPaneShown(page));
    // Nothing to lay out without a splitter.
    SetRightPaneShown(page, false);
    EXPECT_EQ(page->Split().Get(), nullptr);
}

TEST_F(SidePanes, TheKLineRecordTakesTheDayPeriodAndTheSpecialMode)
{
    SidePage* page = Chart(96, "600015");
    struct Case {
        int period;
        bool special;
        std::uint32_t word;
    } cases[] = {
        {0, false, 0x00000006},
        {5, false, 0x00000005},
        {0, true, 0x00020006},
    };
    for (const Case& c : cases) {
        formula::FormulaParamInfo r = Record(96, Stock("600015"), std::int32_t(0x0307A130));
        page->SetCurrentCode(&r);
        page->special = c.special;
        page->ChartSwitch().SetKLineRecord(c.period);
        const formula::FormulaParamInfo* rec = page->CKtView::GetCurrentCode();
        EXPECT_EQ(rec->first, 105) << c.period;
        // The high bytes of both words stay unless the special state sets the mode.
        const std::uint32_t expected = c.special ? c.word | 0xA100 : (0x03000000u | 0xA100 | c.word);
        EXPECT_EQ(std::uint32_t(rec->second), expected) << c.period << " " << c.special;
        EXPECT_EQ(std::string(rec->code, 6), "600015");
    }
    page->ChartSwitch().SetIntradayRecord(0);
    EXPECT_EQ(page->CKtView::GetCurrentCode()->first, 96);
    EXPECT_EQ(std::uint32_t(page->CKtView::GetCurrentCode()->second) & 0xFF, 0x30u);
}

TEST(SidePaneKind, AnotherCategoryAnswersFalseOnceThenTheKindCounts)
{
    CCutRMainManager pane(3, nullptr, nullptr);
    pane.SetMarketWord(0x1101);
    struct Case {
        int kind;
        std::uint16_t market;
        bool answer;
    } cases[] = {
        {3, 0x1201, true},   // same category
        {3, 0x2101, false},  // another category: stored
        {3, 0x2101, true},
        {4, 0x2105, false},  // the kind differs
        {3, 0, true},        // no market: the kind alone
    };
    for (const Case& c : cases) EXPECT_EQ(pane.IsPaneOfViewKind(c.kind, c.market), c.answer) << c.market;
    EXPECT_EQ(pane.GetMarketWord(), 0x2101);
}

TEST_F(SidePanes, MovingTheFocusLeavesTheCrossCursorOnlyInTheFocusedPage)
{
    SidePage* first = Chart(105, "600000");
    SidePage* second = Chart(105, "600015");
    first->CreatePaneView(kViewKindStockTech, nullptr, 0, first);
    EXPECT_EQ(frame->GetFocusView(), first);
    second->CreatePaneView(kViewKindStockTech, nullptr, 0, second);
    EXPECT_EQ(frame->GetFocusView(), second);
    EXPECT_TRUE(second->Tools().IsCrossShown());
    EXPECT_FALSE(first->Tools().IsCrossShown());
    first->CreatePaneView(kViewKindStockTech, nullptr, 0, first);
    EXPECT_TRUE(first->Tools().IsCrossShown());
    EXPECT_FALSE(second->Tools().IsCrossShown());
}

TEST_F(SidePanes, AnotherCategoryWithTheToolBarSwitchesTheManagersPaneType)
{
    GetPublicData()->SetOptions(kOptionRightPanel, 0);
    SidePage* panel = Page(*frame);
    auto made = std::make_unique<CCutRMainManager>(kViewKindStockTech, nullptr, nullptr);
    CCutRMainManager* manager = made.get();
    manager->SetMarketWord(0x2101);
    panel->Panes().SetRightManager(std::move(made));
    SidePage* trend = Chart(96, "600000");
    trend->Links().Link(panel);

    // Without the tool bar and a right view: switched in result only.
    EXPECT_EQ(trend->CreatePaneView(kViewKindStockTrend, nullptr, 0, trend), 1);
    EXPECT_EQ(manager->GetPaneType(), kViewKindStockTech);

    manager->SetMarketWord(0x2101);
    RecordingToolBar bar;
    frame->GetBarMap()[kBarTypeRight] = &bar;
    EXPECT_EQ(trend->CreatePaneView(kViewKindStockTrend, nullptr, 0, trend), 1);
    EXPECT_EQ(manager->GetPaneType(), kViewKindStockTrend);
    ASSERT_FALSE(bar.shows.empty());
    EXPECT_EQ(bar.shows.front(), (std::pair<int, int>{2, kViewKindStockTrend}));
    EXPECT_EQ(bar.markets.front(), 0x1101);
    // The frame showed the panel for the chart.
    EXPECT_EQ(bar.shows.back(), (std::pair<int, int>{1, kViewKindStockTrend}));
    // The manager shows the page's instrument now.
    ASSERT_NE(manager->GetStock(), nullptr);
    EXPECT_EQ(manager->GetStock()->key.codeText(), "600000");
}

TEST_F(SidePanes, WithoutTheOptionAChartPageShowsNoPanelButATablePageHidesIt)
{
    GetPublicData()->ClearOptions(kOptionRightPanel, 0);
    RecordingToolBar bar;
    frame->GetBarMap()[kBarTypeRight] = &bar;
    SidePage* chart = Chart(105, "600000");
    SidePage* table = Page(*frame);
    table->SetViewKind(kViewKindTable);
    EXPECT_EQ(chart->SidePanels().ShowRight(chart->IsChartKind(), 0), 0);
    EXPECT_TRUE(bar.shows.empty());
    table->SidePanels().ShowRight(table->IsChartKind(), 0);
    EXPECT_EQ(bar.shows, (std::vector<std::pair<int, int>>{{0, kViewKindTable}}));
    GetPublicData()->SetOptions(kOptionRightPanel, 0);
    chart->SidePanels().ShowRight(true, 0);
    EXPECT_EQ(bar.shows.back(), (std::pair<int, int>{1, kViewKindStockTech}));
}

TEST_F(SidePanes, AnEnlargedUnitRestoresItsZoomWithTheRequestSwitchOffMeanwhile)
{
    ST_SplitterWnd splitter;
    ASSERT_TRUE(splitter.createStatic(*frame, 1, 2, plat::WS_CHILD | plat::WS_VISIBLE, 0xE950));
    CKtSplitViewBase left;
    CKtSplitViewBase right;
    ASSERT_TRUE(left.createView(splitter, plat::Rect{0, 0, 300, 300}, splitter.idFromRowCol(0, 0), nullptr));
    ASSERT_TRUE(right.createView(splitter, plat::Rect{0, 0, 300, 300}, splitter.idFromRowCol(0, 1), nullptr));
    EXPECT_FALSE(left.RestoreZoom());
    CKtSplitViewBase loose;
    ASSERT_TRUE(loose.createView(*frame, plat::Rect{0, 0, 100, 100}, 0xE960, nullptr));
    EXPECT_FALSE(loose.RestoreZoom());

    splitter.HideColumn(1);
    ChildFrameProbe::ClearReceivedCommands(*frame);
    const int gate = GetRequestTarget();
    SetRequestTarget(1);
    EXPECT_TRUE(left.RestoreZoom());
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame), (std::vector<std::uint32_t>{29987}));
    EXPECT_EQ(GetRequestTarget(), 1);
    SetRequestTarget(gate);
    loose.destroy();
    left.destroy();
    right.destroy();
    splitter.destroy();
}

TEST_F(SidePanes, RightPanelCommandsGoToTheLinkedManagersFigure)
{
    SidePage* panel = Page(*frame);
    auto made = std::make_unique<RequestManager>(kViewKindStockTech, std::vector<std::uint8_t>{1});
    RequestManager* manager = made.get();
    panel->Panes().SetRightManager(std::move(made));
    SidePage* chart = Chart(105, "600000");
    EXPECT_EQ(chart->RouteRightPaneCommand(40004), nullptr);
    chart->Links().Link(panel);
    EXPECT_EQ(chart->RouteRightPaneCommand(40004), manager);
    EXPECT_EQ(chart->RouteRightPaneCommand(40005), nullptr);
    // The peer and linked views of a plain page.
    EXPECT_EQ(chart->GetPeerView(), panel);
    EXPECT_EQ(chart->GetLinkedView(), chart);
}
