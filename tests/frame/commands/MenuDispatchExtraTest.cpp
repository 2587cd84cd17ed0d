// The ex-rights commands on a page and on a multi-chart page in its special state.
#include "frame/commands/MenuCommandTestSupport.h"

#include "frame/commands/MenuCommandState.h"
#include "platform/controls/Menu.h"
#include "platform/ui/ModalHook.h"
#include "view/views/ViewQuote.h"

#include <gtest/gtest.h>

namespace menudispatchextratest_local {

using namespace menutest;

class SpecialPage : public ProbePage {
public:
    bool IsSpecialState() override { return special; }
    bool special = false;
};

class ExRightsTest : public MenuCommandTest {
protected:
    void TearDown() override
    {
        if (special.exists()) special.destroy();
        SetMenuOption(0x40000 | 0x80000, false);
        MenuCommandTest::TearDown();
    }
    void Show(bool isSpecial)
    {
        ASSERT_TRUE(special.createChild(*frame, plat::Rect{0, 0, 300, 200}, 3, plat::WS_CHILD | plat::WS_VISIBLE));
        special.special = isSpecial;
        special.SetViewKind(4);
        frame->setActiveView(&special, false);
    }
    std::pair<bool, bool> Options() const { return {HasMenuOption(0x40000), HasMenuOption(0x80000)}; }
    SpecialPage special;
};

} // namespace menudispatchextratest_local
using namespace menudispatchextratest_local;

TEST_F(ExRightsTest, WithoutAPageNothingChanges)
{
    Command(29925);
    Command(29926);
    EXPECT_EQ(Options(), std::make_pair(false, false));
}

TEST_F(ExRightsTest, OnAPageEachCommandSetsItsAdjustmentAndTheChartReads)
{
    Show(false);
    Command(29926);
    EXPECT_EQ(Options(), std::make_pair(true, true));
    Command(29925);
    EXPECT_EQ(Options(), std::make_pair(true, false));
    Command(29925);
    EXPECT_EQ(Options(), std::make_pair(true, false));
    Command(29928);
    EXPECT_EQ(Options(), std::make_pair(false, false));
    // Each shows the page again; none is the page's back action, which would leave it.
    EXPECT_EQ(special.steps, std::vector<std::string>(4, "refresh view"));
}

TEST_F(ExRightsTest, InTheSpecialStateForwardTogglesWithNone)
{
    Show(true);
    Command(29925);
    EXPECT_EQ(Options(), std::make_pair(true, false));
    Command(29925);
    EXPECT_EQ(Options(), std::make_pair(false, false));
    Command(29926);
    Command(29925);
    EXPECT_EQ(Options(), std::make_pair(true, false));
}

namespace menudispatchextratest_local {

// A page that records what its pane view is made again with.
class PaneViewPage : public ProbePage {
public:
    int CreatePaneView(int viewKind, StockUserInfo* stock, int flag, plat::Window* focus) override
    {
        made.push_back({viewKind, stock, flag, focus});
        return 7;
    }
    struct Made {
        int kind;
        StockUserInfo* stock;
        int flag;
        plat::Window* focus;
    };
    std::vector<Made> made;
};

} // namespace menudispatchextratest_local

// The frame makes a page's pane view again for the kind the page shows now, the given page or
// else the active one; a window that is no page is left alone.
TEST_F(MenuCommandTest, APageViewIsRebuiltForTheKindItShowsNow)
{
    PaneViewPage page;
    ASSERT_TRUE(page.createChild(*frame, plat::Rect{0, 0, 300, 200}, 3, plat::WS_CHILD | plat::WS_VISIBLE));
    page.SetViewKind(4);
    EXPECT_EQ(frame->RebuildPageView(&page, 0), 7);
    ASSERT_EQ(page.made.size(), 1u);
    EXPECT_EQ(page.made[0].kind, 4);
    EXPECT_EQ(page.made[0].stock, nullptr);
    EXPECT_EQ(page.made[0].flag, 0);
    EXPECT_EQ(page.made[0].focus, &page);
    frame->setActiveView(&page, false);
    page.SetViewKind(3);
    EXPECT_EQ(frame->RebuildPageView(nullptr, 0), 7);
    ASSERT_EQ(page.made.size(), 2u);
    EXPECT_EQ(page.made[1].kind, 3);
    plat::Window other;
    ASSERT_TRUE(other.createChild(*frame, plat::Rect{0, 0, 10, 10}, 4));
    EXPECT_EQ(frame->RebuildPageView(&other, 0), 0);
    EXPECT_EQ(page.made.size(), 2u);
    other.destroy();
    page.destroy();
}

// The text-menu items ask what they show in their pickers: the block and category items the
// market picker "选择板块", the chart items the instrument picker.
TEST_F(MenuCommandTest, TheTextMenuItemsOpenTheirPickers)
{
    std::vector<std::uint32_t> shown;
    plat::setModalHook([&](const plat::ModalRequest& request) {
        shown.push_back(request.templateId);
        return plat::IDCANCEL;
    });
    struct Case {
        std::uint32_t id;
        std::uint32_t dialog;
    } cases[] = {{29887, 1168}, {29888, 1168}, {29889, 1168}, {29891, 1099}, {29892, 1099}, {29893, 1099}};
    for (const Case& c : cases) {
        shown.clear();
        Command(c.id);
        EXPECT_EQ(shown, std::vector<std::uint32_t>{c.dialog}) << c.id;
    }
    plat::setModalHook(nullptr);
}

namespace menudispatchextratest_local {

// An intraday figure that switches its fixed axis on the request 2 and answers its own id with
// whether the axis is fixed.
class AxisFigure : public CKtDrawObj {
public:
    bool OnCommand(std::uint32_t id, std::intptr_t value) override
    {
        if (id != 29881) return false;
        if (value == std::intptr_t(id)) return fixed;
        requests.push_back(value);
        if (value == 2) fixed = !fixed;
        return true;
    }
    std::vector<std::intptr_t> requests;
    bool fixed = false;
};

class AxisQuotePage : public CViewQuote {
public:
    CKtDrawObj* GetSubFigure() override { return figure; }
    CKtDrawObj* figure = nullptr;
};

bool TenPercentChecked(CKtChildFrame& frame)
{
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, 29881, "10%分时图坐标");
    menu.updateCommandUi(frame);
    return (menu.items().front().flags & plat::MF_CHECKED) != 0;
}

} // namespace menudispatchextratest_local

// 10%分时图坐标 switches the intraday figure of a quote page to the fixed axis and back, the
// menu marking it while it is on; on any other page the figure is not asked.
TEST_F(MenuCommandTest, TheTenPercentAxisSwitchesTheQuotePagesFigureOnly)
{
    AxisFigure other;
    page.figure = &other;
    ShowPage(3);
    Command(29881);
    EXPECT_TRUE(other.requests.empty());
    EXPECT_FALSE(TenPercentChecked(*frame));
    page.destroy();

    AxisQuotePage quote;
    AxisFigure figure;
    quote.figure = &figure;
    ASSERT_TRUE(quote.createChild(*frame, plat::Rect{0, 0, 400, 300}, 2, plat::WS_CHILD | plat::WS_VISIBLE));
    frame->setActiveView(&quote, false);
    EXPECT_FALSE(TenPercentChecked(*frame));
    Command(29881);
    EXPECT_EQ(figure.requests, (std::vector<std::intptr_t>{2}));
    EXPECT_TRUE(TenPercentChecked(*frame));
    Command(29881);
    EXPECT_FALSE(TenPercentChecked(*frame));
    frame->setActiveView(nullptr, false);
    quote.destroy();
}

namespace menudispatchextratest_local {

// A chart page that records the page messages it is sent, with the chart each one names.
class StatsPage : public menutest::ProbePage {
public:
    int DispatchPageMessage(int kind, void* record) override
    {
        messages.emplace_back(kind, record);
        return 0;
    }
    std::vector<std::pair<int, void*>> messages;
};

} // namespace menudispatchextratest_local

// 画面 > 区间统计 hands the page its chart, which fills the range the statistics show; without a
// page nothing is sent.
TEST_F(MenuCommandTest, IntervalStatisticsHandThePageItsChart)
{
    Command(30065);
    menudispatchextratest_local::StatsPage stats;
    menutest::ProbeFigure chart;
    stats.figure = &chart;
    ASSERT_TRUE(stats.createChild(*frame, plat::Rect{0, 0, 400, 300}, 2, plat::WS_CHILD | plat::WS_VISIBLE));
    stats.SetViewKind(4);
    frame->setActiveView(&stats, false);
    Command(30065);
    ASSERT_EQ(stats.messages.size(), 1u);
    EXPECT_EQ(stats.messages[0].first, 30065);
    EXPECT_EQ(stats.messages[0].second, static_cast<void*>(static_cast<CKtBase*>(&chart)));
    stats.destroy();
}
