// The page's context menus as they would open: the table menu of report pages, the chart menus
// by view kind with their indicator sub-menus, and the items the grids add.
#include "view/ViewCutPage.h"

#include "app/KtControlApp.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "platform/controls/Menu.h"
#include "quote/reports/GridBlockReport.h"
#include "quote/reports/GridHisBuySellOrder.h"
#include "view/MenuItemSearch.h"
#include "view/TableBaseWnd.h"
#include "view/core/OwnFormulaSupport.h"
#include "view/core/PageWorkTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace pagecontextmenustest_local {

using pagework::PageWorkTest;

// A chart object that names its menu and shows an instrument.
struct MenuChart : CCutPane {
    int TrackPopupMenu(int, int, int) override { return menuId; }
    StockUserInfo* GetStock() override { return stock; }
    int menuId = -1;
    StockUserInfo* stock = nullptr;
};

class MenuPage : public CViewCutPage {
public:
    ~MenuPage() override { destroy(); }
    bool IsReportView() override { return report; }
    bool IsFormulaShown(const std::string& name) override { return name == shownGroup; }
    std::vector<std::pair<std::string, std::string>> GetCommonIndicators() override { return indicators; }
    bool report = false;
    std::string shownGroup;
    std::vector<std::pair<std::string, std::string>> indicators;
};

// An order-book grid whose focus row shows an instrument.
struct FocusOrders : CGridHisBuySellOrder {
    StockUserInfo* GetFocusRowData() override { return focus; }
    StockUserInfo* focus = nullptr;
};

using ownformula::OwnFormula;
using ownformula::OwnValue;

class PageContextMenus : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("menus", plat::Rect{0, 0, 1200, 800});
        ASSERT_NE(frame, nullptr);
        plat::setMenuTrackHook([this](const plat::Menu& menu) {
            shown = menu;
            ++tracked;
            return 0u;
        });
    }
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        pages.clear();
        PageWorkTest::TearDown();
    }
    MenuPage* Page(int viewKind, MenuChart* chart)
    {
        auto page = std::make_unique<MenuPage>();
        EXPECT_TRUE(page->createView(*frame, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
        page->SetViewKind(viewKind);
        if (chart) page->SetCurrentPane(chart);
        MenuPage* raw = page.get();
        pages.push_back(std::move(page));
        return raw;
    }
    static std::vector<int> Ids(const plat::Menu& menu)
    {
        std::vector<int> ids;
        for (int i = 0; i < menu.getMenuItemCount(); ++i) ids.push_back(menu.getMenuItemId(i));
        return ids;
    }
    CKtChildFrame* frame = nullptr;
    std::vector<std::unique_ptr<MenuPage>> pages;
    std::optional<plat::Menu> shown;
    int tracked = 0;
};

} // namespace pagecontextmenustest_local
using namespace pagecontextmenustest_local;

TEST_F(PageContextMenus, AReportPageWithoutChartGetsTheTableMenuOtherPagesNone)
{
    MenuPage* plain = Page(kViewKindTable, nullptr);
    plain->OnContextMenuCommand(0, 10, 10, 0);
    EXPECT_EQ(tracked, 0);

    MenuPage* report = Page(kViewKindTable, nullptr);
    report->report = true;
    report->OnContextMenuCommand(0, 10, 10, 0);
    ASSERT_EQ(tracked, 1);
    // Without a grid the field items and the separator before them go, as the batch item does.
    EXPECT_EQ(Ids(*shown), (std::vector<int>{0, 0, 30014, 29804, 0, 29998, 0, 29996}));
    EXPECT_EQ(shown->getMenuString(30014, plat::MF_BYCOMMAND), "合约资料\tF10");
}

TEST_F(PageContextMenus, AMarketAnalysisPageChecksItsPageCode)
{
    MenuChart chart;
    chart.stock = Stock("600000");
    MenuPage* page = Page(kViewKindIndexTrend, &chart);
    formula::FormulaParamInfo code = Record(18, Stock("1A0001"));
    page->SetCurrentCode(&code);
    page->OnContextMenuCommand(0, 5, 5, 0);
    ASSERT_EQ(tracked, 1);
    ASSERT_EQ(shown->getMenuItemCount(), 7);
    const plat::Menu* analysis = FindSubMenuByText(&*shown, "大盘分析");
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(analysis->getMenuItemCount(), 21);
    EXPECT_TRUE(shown->getMenuState(28467, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
    EXPECT_FALSE(shown->getMenuState(28466, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
}

TEST_F(PageContextMenus, TheInstrumentItemGoesForAnIndexAndOnIndexPages)
{
    struct Case {
        const char* code;
        int kind;
        bool kept;
    } cases[] = {{"600000", kViewKindStockTech, true}, {"1A0001", kViewKindStockTech, false},
                 {"600000", kViewKindIndexTech, false}, {nullptr, kViewKindStockTech, false}};
    for (const Case& c : cases) {
        MenuChart chart;
        chart.menuId = 24400;
        chart.stock = c.code ? Stock(c.code) : nullptr;
        MenuPage* page = Page(c.kind, &chart);
        shown.reset();
        page->OnContextMenuCommand(0, 5, 5, 0);
        ASSERT_TRUE(shown) << (c.code ? c.code : "none");
        EXPECT_EQ(shown->getMenuState(30014, plat::MF_BYCOMMAND) != plat::kMenuStateError, c.kept)
            << (c.code ? c.code : "none") << " " << c.kind;
        page->SetCurrentPane(nullptr);
    }
    // The chart's "no menu" answer shows nothing.
    MenuChart quiet;
    quiet.menuId = 26033;
    tracked = 0;
    Page(kViewKindStockTech, &quiet)->OnContextMenuCommand(0, 5, 5, 0);
    EXPECT_EQ(tracked, 0);
    pages.back()->SetCurrentPane(nullptr);
}

TEST_F(PageContextMenus, TheMovingAverageGroupsAndCommonIndicatorsFillTheirSubMenus)
{
    CPublicData* data = GetPublicData();
    BuildSharedObjectTable(data, {});
    OwnFormula ma("MA"), ma1("MA1"), ma3("MA3");
    OwnValue v(&ma), v1(&ma1), v3(&ma3);
    for (auto* pair : {&v, &v1, &v3})
        data->GetVarMap1()->SetAt(FormulaTypedName(pair->GetExpression()), pair);

    MenuChart chart;
    chart.menuId = 24400;
    chart.stock = Stock("600000");
    MenuPage* page = Page(kViewKindStockTech, &chart);
    page->shownGroup = "ma3";
    for (int i = 0; i < 16; ++i) page->indicators.emplace_back("I" + std::to_string(i), "d");
    page->OnContextMenuCommand(0, 5, 5, 0);
    ClearVariableMap(data->GetVarMap1());
    ASSERT_TRUE(shown);
    // The frame refills the indicator list as the pop-up opens; the page's own filling is read
    // from the menu it handed over.
    ASSERT_NE(page->Menus().LastShown(), nullptr);
    shown = *page->Menus().LastShown();

    const plat::Menu* groups = FindSubMenuByText(&*shown, "均线组切换");
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(Ids(*groups), (std::vector<int>{29233, 29234, 29236}));
    EXPECT_EQ(groups->getMenuString(1, plat::MF_BYPOSITION), "均线组1");
    EXPECT_EQ(groups->getMenuString(2, plat::MF_BYPOSITION), "均线组3");
    EXPECT_TRUE(groups->getMenuState(29236, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
    EXPECT_FALSE(groups->getMenuState(29233, plat::MF_BYCOMMAND) & plat::MF_CHECKED);

    const plat::Menu* common = FindSubMenuByText(&*shown, "常用指标");
    ASSERT_NE(common, nullptr);
    ASSERT_EQ(common->getMenuItemCount(), 18);  // the settings item, a separator, 16 indicators
    EXPECT_EQ(common->getMenuString(2, plat::MF_BYPOSITION), "I0 d");
    // The indicators take consecutive ids from 28827, the settings item keeping 28826.
    EXPECT_EQ(common->getMenuItemId(0), 28826);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(common->getMenuItemId(2 + i), 28827 + i) << i;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ((common->getMenuState(std::uint32_t(2 + i), plat::MF_BYPOSITION) & plat::MF_MENUBREAK) != 0, i == 14) << i;
    page->SetCurrentPane(nullptr);
}

TEST_F(PageContextMenus, TheViewCombinationsFollowTheDefinitionItemFromTheirFirstId)
{
    CKtControlApp app;
    const std::string profile = (dir / "Setting" / "Brannock.ini").string();
    app.SetProfileFile(profile);
    std::string text = "[我的收藏夹]\n";
    for (int i = 0; i < 15; ++i) text += "C" + std::to_string(i) + "=MA\n";
    frametest::WriteFile(profile, text);

    MenuChart chart;
    chart.menuId = 24400;
    chart.stock = Stock("600000");
    MenuPage* page = Page(kViewKindStockTech, &chart);
    page->OnContextMenuCommand(0, 5, 5, 0);
    ASSERT_NE(page->Menus().LastShown(), nullptr);
    const plat::Menu* combos = FindSubMenuByText(page->Menus().LastShown(), "视图组合");
    ASSERT_NE(combos, nullptr);
    // The definition item, a separator, the fifteen names and the default written once.
    ASSERT_EQ(combos->getMenuItemCount(), 18);
    EXPECT_EQ(combos->getMenuItemId(0), 29883);
    EXPECT_EQ(combos->getMenuItemId(1), 0);
    EXPECT_EQ(combos->getMenuString(2, plat::MF_BYPOSITION), "C0");
    EXPECT_EQ(combos->getMenuString(17, plat::MF_BYPOSITION), "缺省");
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(combos->getMenuItemId(2 + i), 28858 + i) << i;
        EXPECT_EQ((combos->getMenuState(std::uint32_t(2 + i), plat::MF_BYPOSITION) & plat::MF_MENUBREAK) != 0, i == 14) << i;
    }
    page->SetCurrentPane(nullptr);
}

TEST_F(PageContextMenus, AnOrderBookGridOffersTheNextDayOnlyBeforeTheExchangesDate)
{
    for (std::int32_t date : {20051215, 20051214}) {
        MenuPage* page = Page(kViewKindTable, nullptr);
        page->report = true;
        CTableBaseWnd table;
        ASSERT_TRUE(table.createChild(*page, plat::Rect{0, 0, 300, 200}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
        FocusOrders grid;
        grid.Create(plat::Rect{0, 0, 280, 180}, &table, 1011);
        grid.SetShownDate(date);
        grid.focus = Stock("600000");
        table.SetGrid(&grid);
        page->SetHostedTable(&table);
        frame->SetFocusView(page);
        ASSERT_EQ(page->GetGridTable(), &grid);
        shown.reset();
        page->OnContextMenuCommand(0, 5, 5, 0);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->getMenuItemId(3), 26234) << date;
        EXPECT_NE(shown->getMenuState(26217, plat::MF_BYCOMMAND), plat::kMenuStateError);
        EXPECT_EQ(shown->getMenuState(26235, plat::MF_BYCOMMAND) != plat::kMenuStateError, date < 20051215) << date;
        page->SetHostedTable(nullptr);
    }
}

// The block report's menus: on an empty tab page only the return item stays; the table menu
// gets the four grid items at the end, then the seven from position 1, the one two before the
// end and the batch item go again.
TEST_F(PageContextMenus, ABlockReportTrimsTheTabPageAndTableMenus)
{
    const struct {
        std::uint32_t command;
        std::vector<int> ids;
    } cases[] = {{31906, {30009}}, {0, {0, 29921, 29872, 29936}}};
    MenuPage* page = Page(kViewKindTable, nullptr);
    page->report = true;
    for (const auto& c : cases) {
        CTableBaseWnd table;
        ASSERT_TRUE(table.createChild(*page, plat::Rect{0, 0, 300, 200}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
        CGridBlockReport grid;
        grid.Create(plat::Rect{0, 0, 280, 180}, &table, 1011);
        table.SetGrid(&grid);
        page->SetHostedTable(&table);
        frame->SetFocusView(page);
        ASSERT_EQ(page->GetGridTable(), &grid);
        shown.reset();
        page->OnContextMenuCommand(c.command, 5, 5, 0);
        ASSERT_TRUE(shown) << c.command;
        EXPECT_EQ(Ids(*shown), c.ids) << c.command;
        page->SetHostedTable(nullptr);
    }
}
