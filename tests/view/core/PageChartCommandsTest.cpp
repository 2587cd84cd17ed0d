// The page's chart commands (intraday sub-charts, moving-average groups, view combinations) and
// its table panes and report pages.
#include "view/ViewCutPage.h"

#include "app/KtControlApp.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/painter/Graphics.h"
#include "chart/painter/KtLinear.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/resources/KLineMenuResources.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "dialogs/DlgMassData.h"
#include "platform/ui/ModalHook.h"
#include "view/TableBaseWnd.h"
#include "view/core/OwnFormulaSupport.h"
#include "view/core/PageWorkTestSupport.h"
#include "view/views/TableBaseWndDetail.h"

#include <gtest/gtest.h>

namespace pagechartcommandstest_local {

using pagework::PageWorkTest;
using frametest::WriteFile;

// A frame that keeps the "Compile Drag Data" messages it receives.
class DragFrame : public CKtChildFrame {
public:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage("Compile Drag Data")) {
            received.emplace_back(int(w), l);
            if (w == 0x1008) names.emplace_back(reinterpret_cast<const char*>(l));
            return 1;
        }
        return CKtChildFrame::windowProc(msg, w, l);
    }
    std::vector<std::pair<int, plat::LParam>> received;
    std::vector<std::string> names;
};

class ChartPage : public CViewCutPage {
public:
    ~ChartPage() override { destroy(); }
    void ShowCommandMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

using ownformula::OwnFormula;
using ownformula::OwnValue;

class PageChartCommands : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open<DragFrame>("charts", plat::Rect{0, 0, 1200, 800});
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        pages.clear();
        PageWorkTest::TearDown();
    }
    ChartPage* Page()
    {
        auto page = std::make_unique<ChartPage>();
        EXPECT_TRUE(page->createView(*frame, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
        formula::FormulaParamInfo code = Record(96, Stock("600000"), 48);
        page->SetCurrentCode(&code);
        ChartPage* raw = page.get();
        pages.push_back(std::move(page));
        return raw;
    }
    DragFrame* frame = nullptr;
    std::vector<std::unique_ptr<ChartPage>> pages;
};

} // namespace pagechartcommandstest_local
using namespace pagechartcommandstest_local;

TEST_F(PageChartCommands, ATickChartRefusesTheSubChartsButSwitchesToTheTickMode)
{
    ChartPage* page = Page();
    auto owned = std::make_unique<CCutStockTrend>();
    CCutStockTrend* trend = owned.get();
    trend->AddStyle(kTrendStyleTick);
    trend->SetSubChart(48);
    page->Panes().SetOwn(ViewPane::StockTrend, std::move(owned));
    page->SetCurrentPane(trend);

    page->send(plat::WM_COMMAND, 28404, 0);
    EXPECT_EQ(page->messages, std::vector<std::string>{"分笔成交图不能切换,请在分时走势下切换。"});
    EXPECT_EQ(trend->GetSubChart(), 48);
    EXPECT_EQ(page->GetCurrentCode()->second, 48);

    page->send(plat::WM_COMMAND, 28409, 0);
    EXPECT_EQ(trend->GetSubChart(), 53);
    EXPECT_EQ(page->GetCurrentCode()->second, 53);
    EXPECT_EQ(page->messages.size(), 1u);

    // A chart that is not one of the page's main panes takes nothing.
    CCutStockTrend loose;
    const int before = loose.GetSubChart();
    page->SetCurrentPane(&loose);
    page->send(plat::WM_COMMAND, 28405, 0);
    EXPECT_EQ(loose.GetSubChart(), before);
    EXPECT_EQ(page->GetCurrentCode()->second, 53);
    page->SetCurrentPane(trend);
}

TEST_F(PageChartCommands, MovingAverageGroupsSendTheFormulaOfTheUpperCaseName)
{
    CPublicData* data = GetPublicData();
    BuildSharedObjectTable(data, {});
    OwnFormula ma("MA");
    OwnValue value(&ma);
    data->GetVarMap1()->SetAt(FormulaTypedName(&ma), &value);
    ChartPage* page = Page();
    for (std::uint32_t id : {29233u, 29234u, 29244u}) page->send(plat::WM_COMMAND, id, 0);
    ClearVariableMap(data->GetVarMap1());
    ASSERT_EQ(frame->received.size(), 1u);
    EXPECT_EQ(frame->received[0].first, 0x1002);
    EXPECT_EQ(frame->received[0].second, plat::LParam(&ma));
}

// The groups reach the chart through a real frame: the item's command takes the main pane's
// averages away for the group's (never the hidden net-value figure), and the menu marks the group
// the chart shows.
TEST_F(PageChartCommands, AMovingAverageGroupFromTheMenuReplacesTheAveragesAndIsMarked)
{
    CPublicData* data = GetPublicData();
    BuildSharedObjectTable(data, {});
    std::vector<std::unique_ptr<OwnFormula>> formulas;
    std::vector<std::unique_ptr<OwnValue>> values;
    // 净值 too, as the shipped formulas have it: drawn over the K-line like the averages.
    for (const char* name : {"MA", "MA1", "MA3", "净值"}) {
        formulas.push_back(std::make_unique<OwnFormula>(name));
        formulas.back()->SetStyle(8);  // drawn over the K-line
        values.push_back(std::make_unique<OwnValue>(formulas.back().get()));
        data->GetVarMap1()->SetAt(FormulaTypedName(formulas.back().get()), values.back().get());
    }
    auto* plain = Open<CKtChildFrame>("groups", plat::Rect{0, 0, 1200, 800});
    ASSERT_NE(plain, nullptr);
    auto page = std::make_unique<ChartPage>();
    ASSERT_TRUE(page->createView(*plain, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
    plain->SetFocusView(page.get());
    auto made = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 600, 400}, page.get(), Stock("600000"), 3, 6, 0,
                                                   0, nullptr);
    CCutTechAnalysis* tech = made.get();
    page->Panes().SetOwn(ViewPane::TechAnalysis, std::move(made));
    page->SetCurrentPane(tech);
    const auto shown = [&] {
        std::string text;
        tech->IndicatorSets().GetIndicatorSetText(&text);
        return text.substr(0, text.find(';'));
    };
    // The group items as the menu lists them, "*" after the marked one.
    const auto items = [&] {
        plat::Menu menu;
        menu.appendMenu(plat::MF_STRING, 29233, "MA");
        page->Menus().FillMAGroups(&menu);
        std::string text;
        for (int i = 0; i < menu.getMenuItemCount(); ++i) {
            text += (i ? "," : "") + menu.getMenuString(std::uint32_t(i), plat::MF_BYPOSITION);
            if (menu.getMenuState(std::uint32_t(i), plat::MF_BYPOSITION) & plat::MF_CHECKED) text += "*";
        }
        return text;
    };
    ASSERT_EQ(shown(), "KLINE,MA,净值");
    EXPECT_EQ(items(), "均线组*,均线组1,均线组3");
    const struct {
        std::uint32_t id;
        const char* main;
        const char* menu;
    } steps[] = {{29234, "KLINE,MA1,净值", "均线组,均线组1*,均线组3"},
                 {29236, "KLINE,MA3,净值", "均线组,均线组1,均线组3*"},
                 {29235, "KLINE,MA3,净值", "均线组,均线组1,均线组3*"},  // no formula MA2
                 {29244, "KLINE,MA3,净值", "均线组,均线组1,均线组3*"},  // 无均线
                 {29233, "KLINE,MA,净值", "均线组*,均线组1,均线组3"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.id);
        plain->send(plat::WM_COMMAND, step.id, 0);
        EXPECT_EQ(shown(), step.main);
        EXPECT_EQ(items(), step.menu);
    }
    // Shown anew, the page's net-value figure may carry another id; a group still replaces the
    // averages, not that figure (two groups were drawn).
    ASSERT_NE(tech->PaneEdits().DeleteFigure(kTechFigureNetValue, 0), 0);
    CDrawTechKLine* net = tech->CreateFigure("净值", tech->GetMainData(), 0, false, true, false, nullptr);
    ASSERT_NE(net, nullptr);
    tech->PaneEdits().MoveFigure(net->GetObjectId(), kMainKLineObjectId, false);
    ASSERT_EQ(shown(), "KLINE,MA,净值");
    plain->send(plat::WM_COMMAND, 29234, 0);
    EXPECT_EQ(shown(), "KLINE,MA1,净值");
    plain->send(plat::WM_COMMAND, 29236, 0);
    EXPECT_EQ(shown(), "KLINE,MA3,净值");
    page.reset();
    ClearVariableMap(data->GetVarMap1());
}

TEST_F(PageChartCommands, ViewCombinationsSendTheirNamesAndGainTheDefault)
{
    CKtControlApp app;
    const std::string profile = (dir / "Setting" / "Brannock.ini").string();
    app.SetProfileFile(profile);
    WriteFile(profile, "[我的收藏夹]\n均线=MA\n量能=VOL\n摆动=KDJ\n");
    ChartPage* page = Page();
    for (std::uint32_t id : {28857u, 28858u, 28861u, 28862u, 28877u}) page->send(plat::WM_COMMAND, id, 0);
    EXPECT_EQ(frame->names, (std::vector<std::string>{"均线", "缺省"}));
    EXPECT_EQ(IniReadString("我的收藏夹", "缺省", {}, profile), "VOL;MACD");
}

TEST_F(PageChartCommands, TheDetailPaneIsMadeOnceInASplitFrame)
{
    frame->SetViewTypeId(26043);
    ChartPage* page = Page();
    EXPECT_EQ(page->Openers().OpenDetailPage(nullptr), 1);
    auto* detail = dynamic_cast<CTableBaseWndDetail*>(page->Openers().TablePanes().Get(CViewCutPage::TablePaneSlot::Detail));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->parent(), page);
    EXPECT_EQ(detail->controlId(), 101u);
    EXPECT_EQ(page->GetHostedTable(), detail);
    EXPECT_EQ(detail->GetGridRequestInfo()->market, 0x1101);
    EXPECT_EQ(detail->GetOwnerView(), page);

    EXPECT_EQ(page->Openers().OpenDetailPage(nullptr), 1);
    EXPECT_EQ(page->Openers().TablePanes().Get(CViewCutPage::TablePaneSlot::Detail), detail);
    int tables = 0;
    for (plat::Window* child : page->children()) tables += dynamic_cast<CTableBaseWnd*>(child) ? 1 : 0;
    EXPECT_EQ(tables, 1);

    page->Openers().TablePanes().Release();
    EXPECT_EQ(page->Openers().TablePanes().Get(CViewCutPage::TablePaneSlot::Detail), nullptr);
    EXPECT_FALSE(page->HasHostedTable());
}

TEST_F(PageChartCommands, AReportOfViewTypeZeroGoesToTheQuoteReportFrame)
{
    ChartPage* page = Page();
    formula::FormulaParamInfo record = Record(130, Stock("600000"), 0x8100);
    EXPECT_EQ(page->Openers().OpenTrendReport(&record, 0, true), 0);
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(services.opened[0], (std::pair<int, bool>{26201, true}));
}

TEST_F(PageChartCommands, CommandStatesFollowTheViewKindAndTheCodeKind)
{
    ChartPage* page = Page();
    CCutStockTrend trend;
    page->SetCurrentPane(&trend);
    for (int kind : {2, 3, 5, 7, 8}) {
        page->SetViewKind(kind);
        plat::CmdUi ui(28716);
        EXPECT_EQ(page->OnUpdateCommand(ui), 1) << kind;
        EXPECT_EQ(ui.enabled(), kind >= 3 && kind <= 7) << kind;
    }
    // The trade-detail command is off for code kind 144; other ids of the range stay unset.
    formula::FormulaParamInfo code = Record(144, Stock("600000"));
    page->SetCurrentCode(&code);
    plat::CmdUi detail(28402);
    EXPECT_EQ(page->OnUpdateCommand(detail), 1);
    EXPECT_FALSE(detail.enabled());
    plat::CmdUi other(28403);
    EXPECT_EQ(page->OnUpdateCommand(other), 0);
    page->SetCurrentPane(nullptr);
}

// The value axis's menu belongs to the page window: its items are the chart's commands, which
// the page runs, so the update before it shows leaves them enabled (all were greyed). An id the
// page has no handler for is still greyed.
TEST_F(PageChartCommands, TheValueAxisMenuKeepsTheItemsThePageRuns)
{
    RegisterKLineMenuResources();
    std::optional<plat::Menu> loaded = plat::resources::menu(kIdrKLineAxisMenu);
    ASSERT_TRUE(loaded);
    plat::Menu* menu = loaded->getSubMenu(0);
    ASSERT_NE(menu, nullptr);
    constexpr std::uint32_t kUnhandled = 65001;
    menu->appendMenu(plat::MF_STRING, kUnhandled, "other");
    ChartPage* page = Page();
    menu->updateCommandUi(*page);
    const struct {
        std::uint32_t id;
        bool enabled;
    } items[] = {{kCmdNormalAxis, true}, {kCmdPercentAxis, true}, {kCmdFlip, true},
                 {kCmdAddSubChart, true}, {kCmdDelete, true}, {kUnhandled, false}};
    for (const auto& item : items)
        EXPECT_EQ((menu->getMenuState(item.id, plat::MF_BYCOMMAND) & plat::MF_GRAYED) == 0, item.enabled) << item.id;
}

// 删除副图 chosen from a pane's value-axis menu deletes the pane's figure while the right press
// that opened the menu is still running: the press ends there (it went on over the deleted
// figure and the program ended).
TEST_F(PageChartCommands, APaneDeletedFromItsAxisMenuEndsThePressThatOpenedIt)
{
    CPublicData* data = GetPublicData();
    BuildSharedObjectTable(data, {});
    std::vector<std::unique_ptr<OwnFormula>> formulas;
    std::vector<std::unique_ptr<OwnValue>> values;
    for (const char* name : {"MA", "VOL"}) {
        formulas.push_back(std::make_unique<OwnFormula>(name));
        formulas.back()->SetStyle(std::string(name) == "MA" ? 8 : 16);
        values.push_back(std::make_unique<OwnValue>(formulas.back().get()));
        data->GetVarMap1()->SetAt(FormulaTypedName(formulas.back().get()), values.back().get());
    }
    auto* plain = Open<CKtChildFrame>("axis", plat::Rect{0, 0, 1200, 800});
    ASSERT_NE(plain, nullptr);
    auto page = std::make_unique<ChartPage>();
    ASSERT_TRUE(page->createView(*plain, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
    plain->SetFocusView(page.get());
    auto made = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 600, 400}, page.get(), Stock("600000"), 3, 6, 0,
                                                   0, nullptr);
    CCutTechAnalysis* tech = made.get();
    page->Panes().SetOwn(ViewPane::TechAnalysis, std::move(made));
    page->SetCurrentPane(tech);
    const std::size_t before = tech->GetPanes().size();
    page->send(plat::WM_COMMAND, kCmdAddSubChart, 0);
    ASSERT_EQ(tech->GetPanes().size(), before + 1) << "a VOL pane";
    CDrawTechKLine* added = tech->Figures().back();
    CKtLinear* painter = added->GetLinear();
    ASSERT_NE(painter, nullptr);
    painter->SetMargins(70, 18, 60, 0);
    plat::Rect whole;
    added->GetRect(&whole);
    painter->SetDrawRect(whole);
    const plat::Rect axis = painter->GetMarginRect(kGfxRightMargin);
    ASSERT_FALSE(axis.isEmpty());
    std::vector<std::uint32_t> offered;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        for (int i = 0; i < menu.getMenuItemCount(); ++i) offered.push_back(menu.getMenuItemId(i));
        return kCmdDelete;
    });
    const int x = (axis.left + axis.right) / 2, y = (axis.top + axis.bottom) / 2;
    EXPECT_TRUE(tech->OnRButtonDown(2, x, y, page.get(), 0));
    plat::setMenuTrackHook(nullptr);
    EXPECT_NE(std::find(offered.begin(), offered.end(), kCmdDelete), offered.end());
    EXPECT_EQ(tech->GetPanes().size(), before);
    page->SetCurrentPane(nullptr);
    page.reset();
    ClearVariableMap(data->GetVarMap1());
}

TEST_F(PageChartCommands, TheInformationPageIsAskedOfItsFrame)
{
    ChartPage* page = Page();
    formula::FormulaParamInfo record = Record(80, Stock("600000"), 96);
    EXPECT_EQ(page->Openers().OpenInfoPage(&record), 0);
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(services.opened[0].first, 28491);
}

TEST_F(PageChartCommands, TheLargeTradeWindowIsMadeOnceWithThePageAsParent)
{
    ChartPage* page = Page();
    page->send(plat::WM_COMMAND, 28408, 0);
    CDlgMassData* dialog = GetMassDataDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->exists());
    EXPECT_EQ(dialog->text(), "大单");
    page->send(plat::WM_COMMAND, 28408, 0);
    EXPECT_EQ(GetMassDataDialog(), dialog);
    DestroyMassDataDialog();
    EXPECT_EQ(GetMassDataDialog(), nullptr);
}

TEST_F(PageChartCommands, APageThatIsItsOwnReportTargetHostsTheQuoteTable)
{
    ChartPage* page = Page();
    frame->SetFocusView(page);
    ASSERT_EQ(frame->GetActivePage(), page);
    CKtChildFrame* other = Open("other", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(other, nullptr);
    main.mdiActivate(other);
    services.quoteFrame = frame;
    EXPECT_EQ(page->Openers().OpenQuoteReport(nullptr), 1);
    EXPECT_NE(page->Openers().TablePanes().Get(CViewCutPage::TablePaneSlot::Quote), nullptr);
    EXPECT_EQ(page->GetHostedTable(), page->Openers().TablePanes().Get(CViewCutPage::TablePaneSlot::Quote));
}

namespace pagechartcommandstest_local {

class ReportPage : public ChartPage {
public:
    bool IsReportView() override { return true; }
};

int TablesOf(plat::Window& page)
{
    int tables = 0;
    for (plat::Window* child : page.children()) tables += dynamic_cast<CTableBaseWnd*>(child) ? 1 : 0;
    return tables;
}

} // namespace pagechartcommandstest_local

TEST_F(PageChartCommands, AReportAskedForByAnotherPageShowsInTheReportPagesOwnTable)
{
    ReportPage report;
    ASSERT_TRUE(report.createView(*frame, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->SetFocusView(&report);
    ASSERT_EQ(frame->GetActivePage(), &report);
    formula::FormulaParamInfo market = Record(130, Stock("600000"), 0x8100);
    report.SetCurrentCode(&market);
    services.quoteFrame = frame;
    ASSERT_EQ(report.Openers().OpenQuoteReport(nullptr), 1);
    CTableBaseWnd* own = report.Openers().TablePanes().Get(CViewCutPage::TablePaneSlot::Quote);
    ASSERT_NE(own, nullptr);

    CKtChildFrame* other = Open("other", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(other, nullptr);
    auto chart = std::make_unique<ChartPage>();
    ASSERT_TRUE(chart->createView(*other, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
    formula::FormulaParamInfo block = Record(130, Stock("600015"), 0x8100);
    block.market = 0x8100;
    chart->SetCurrentCode(&block);
    main.mdiActivate(other);

    // The block goes into the table the report page requests for, not into a second one over it.
    EXPECT_EQ(chart->Openers().OpenQuoteReport(nullptr), 1);
    EXPECT_EQ(chart->Openers().TablePanes().Get(CViewCutPage::TablePaneSlot::Quote), nullptr);
    EXPECT_EQ(report.Openers().TablePanes().Get(CViewCutPage::TablePaneSlot::Quote), own);
    EXPECT_EQ(report.GetHostedTable(), own);
    EXPECT_EQ(TablesOf(report), 1);
    EXPECT_EQ(own->GetGridRequestInfo()->market, 0x8100);
    EXPECT_EQ(own->GetOwnerView(), &report);
    report.Openers().TablePanes().Release();
}

namespace pagechartcommandstest_local {

// A pane that hands over its indicator for the line colours command when it has one.
class IndicatorPane : public CKtDrawObj {
public:
    bool OnCommand(std::uint32_t id, std::intptr_t value) override
    {
        if (id != 28707 || !indicator || !value) return false;
        *reinterpret_cast<CTechAnalysisObj**>(value) = indicator;
        return true;
    }
    CTechAnalysisObj* indicator = nullptr;
};

} // namespace pagechartcommandstest_local

TEST_F(PageChartCommands, TheLineColoursDialogOpensOnlyForAnIndicatorThePaneHandsOver)
{
    ChartPage* page = Page();
    auto owned = std::make_unique<IndicatorPane>();
    IndicatorPane* pane = owned.get();
    page->Panes().SetOwn(ViewPane::TechAnalysis, std::move(owned));
    page->SetCurrentPane(pane);
    std::vector<std::string> shown;
    auto answer = [&shown](const plat::ModalRequest& r) {
        shown.push_back(r.className + " " + r.caption);
        return int(plat::IDCANCEL);
    };
    plat::pushModalAnswer(answer);
    page->send(plat::WM_COMMAND, 28707, 0);
    EXPECT_TRUE(shown.empty());
    plat::clearModalAnswers();

    CTechAnalysisObj indicator;
    indicator.GetTitle().strName = "KDJ";
    pane->indicator = &indicator;
    plat::pushModalAnswer(answer);
    page->send(plat::WM_COMMAND, 28707, 0);
    EXPECT_EQ(shown, std::vector<std::string>{"CExpressStylePage 设置 \" KDJ \" 颜色..."});
    plat::clearModalAnswers();
}
