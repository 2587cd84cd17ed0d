// The detail and report-analysis table hosts: titles, grids by kind, the sister-table menu and
// the report's start message.
#include "host/CommandIds.h"
#include "view/views/TableBaseWndDetail.h"
#include "view/views/TableBaseWndReportAnalysis.h"
#include "view/core/KtView.h"

#include "common/FolderBuilder.h"
#include "controls/OstMessageBox.h"
#include "formula/engine/Expression.h"
#include "platform/base/Path.h"
#include "platform/controls/Menu.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"
#include "quote/detail/GridMajorIndexDetail.h"
#include "quote/detail/GridSpread.h"
#include "quote/detail/GridTechDetail.h"
#include "quote/detail/GridTrendDetail.h"
#include "quote/reports/GridBlockReport.h"
#include "quote/reports/GridHisBuySellOrder.h"
#include "quote/reports/GridIntensityReport.h"
#include "quote/reports/GridPhaseReport.h"
#include "quote/reports/GridTechSortResult.h"
#include "view/core/PageWorkTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

namespace table_kinds_test {

using pagework::PageWorkTest;

// The host's parent: it records the keys the host sends.
class KeyParent : public plat::Window {
public:
    std::vector<plat::WParam> keys;

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) override { keys.push_back(vk); }
};

// A report that records the commands the host hands it.
class RecordingReport : public CGridTechSortResult {
public:
    std::vector<std::uint32_t> commands;
    int OnReportCommand(std::uint32_t command, std::intptr_t) override
    {
        commands.push_back(command);
        return 0;
    }
};

class TableKinds : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 500, 400};
        parent.create(p);
        plat::setModalHook([this](const plat::ModalRequest& r) {
            boxes.push_back(r);
            return plat::IDOK;
        });
        plat::setMenuTrackHook([this](const plat::Menu& menu) {
            menus.push_back(menu);
            return chosen;
        });
    }
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        plat::setModalHook({});
        parent.destroy();
        PageWorkTest::TearDown();
    }
    formula::FormulaParamInfo Detail(int kind, const char* code = "600000")
    {
        formula::FormulaParamInfo r = Record(kind, Stock(code));
        return r;
    }
    template <typename Host>
    bool Make(Host& host)
    {
        return host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 500, 400}, &parent, 101);
    }

    KeyParent parent;
    std::vector<plat::ModalRequest> boxes;
    std::vector<plat::Menu> menus;
    std::uint32_t chosen = 0;
};

TEST_F(TableKinds, DetailTitlesFollowTheNormalisedKind)
{
    CTableBaseWndDetail host;
    const struct {
        int kind;
        const char* code;
        int normalised;
        const char* title;
    } cases[] = {
        {100, "600000", 97, "成交明细"},     {100, "1A0001", 102, "大盘一分钟成交明细"},
        {98, "600000", 98, "分价表"},        {98, "1A0001", 103, "大盘五分钟成交明细"},
        {101, "600000", 101, "日线成交明细"}, {104, "600000", 104, "买卖盘明细"},
        {99, "600000", 99, "一分钟成交明细"}, {144, "600000", 144, ""},
    };
    for (const auto& c : cases) {
        formula::FormulaParamInfo record = Detail(c.kind, c.code);
        std::string name = "old";
        EXPECT_EQ(host.GetRecordTitle(record, &name), c.title) << c.kind << c.code;
        EXPECT_EQ(record.first, c.normalised) << c.kind << c.code;
        EXPECT_TRUE(name.empty());
    }
}

TEST_F(TableKinds, TheDetailHostMakesTheGridOfEachKindAndHidesItsTabRow)
{
    CTableBaseWndDetail host;
    ASSERT_TRUE(Make(host));
    host.RecalcLayout(plat::Rect{});
    EXPECT_EQ(host.GetTabRect().height(), 0);
    const struct {
        int kind;
        const std::type_info& type;
    } cases[] = {
        {97, typeid(CGridTrendDetail)},      {98, typeid(CGridSpread)},
        {99, typeid(CGridTrendDetail)},      {101, typeid(CGridTechDetail)},
        {102, typeid(CGridMajorIndexDetail)}, {103, typeid(CGridMajorIndexDetail)},
        {104, typeid(CGridHisBuySellOrder)},
    };
    for (const auto& c : cases) {
        CKtGridTable* grid = host.CreateGrid("缺省", Detail(c.kind), nullptr, 1, 0, 0, "t");
        ASSERT_NE(grid, nullptr) << c.kind;
        EXPECT_EQ(typeid(*grid), c.type) << c.kind;
        EXPECT_EQ(host.GetGrid(), grid);
    }
    CKtGridTable* index = host.CreateGrid("缺省", Detail(103, "1A0001"), nullptr, 1, 0, 0, "t");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->GetHelpID(), "[大盘-五分钟成交明细]");
    // A kind without a table leaves the host without a grid.
    EXPECT_EQ(host.CreateGrid("缺省", Detail(137), nullptr, 1, 0, 0, "t"), nullptr);
    EXPECT_EQ(host.GetGrid(), nullptr);
    formula::FormulaParamInfo record = Detail(97);
    EXPECT_EQ(host.ShowDetail(&record, 0, 0, 0, 0), 0);
    EXPECT_EQ(host.ShowDetail(nullptr, 0, 0, 0, 1), 0);
    host.destroy();
}

TEST_F(TableKinds, TheDayCommandsReachTheOrderBookHistory)
{
    CTableBaseWndDetail host;
    ASSERT_TRUE(Make(host));
    auto* orders = dynamic_cast<CGridHisBuySellOrder*>(host.CreateGrid("缺省", Detail(104), nullptr, 1, 0, 0, "t"));
    ASSERT_NE(orders, nullptr);
    ASSERT_EQ(orders->GetShownDate(), 20051215);
    host.SetGridOption(kPreviousDay);
    EXPECT_EQ(orders->GetShownDate(), 20051214);
    host.SetGridOption(kNextDay);
    host.SetGridOption(kNextDay);
    EXPECT_EQ(orders->GetShownDate(), 20051215);
    EXPECT_EQ(host.GetGridOptions().size(), 3u);
    host.destroy();
}

// No page collects the history grid's request: the host has it ask for today's whole day as it
// is shown (the page stayed on the snapshots pushed after it opened).
TEST_F(TableKinds, TheOrderBookHistoryAsksItsDayWhenItIsShown)
{
    CTableBaseWndDetail host;
    ASSERT_TRUE(Make(host));
    auto* orders = dynamic_cast<CGridHisBuySellOrder*>(host.CreateGrid("缺省", Detail(104), nullptr, 1, 0, 0, "t"));
    ASSERT_NE(orders, nullptr);
    const std::vector<std::uint8_t>& asked = orders->GetSavedRequest();
    ASSERT_EQ(asked.size(), std::size_t(hisorder::kRequestSize));
    EXPECT_EQ(asked[0] | asked[1] << 8, hisorder::kStockRequest);
    EXPECT_EQ(asked[16] | asked[17] << 8, 0xFFF0);
    EXPECT_EQ(std::int16_t(asked[hisorder::kRequestStartAt] | asked[hisorder::kRequestStartAt + 1] << 8), -1);
    EXPECT_EQ(asked[hisorder::kRequestDateAt] | asked[hisorder::kRequestDateAt + 1] << 8, 0);
    host.destroy();
}

TEST_F(TableKinds, ShowingADetailRecordCreatesItsTable)
{
    CTableBaseWndDetail host;
    ASSERT_TRUE(Make(host));
    formula::FormulaParamInfo record = Detail(100);
    EXPECT_EQ(host.ShowDetail(&record, 0, 0, 0, 1), 1);
    ASSERT_NE(host.GetGrid(), nullptr);
    EXPECT_NE(dynamic_cast<CGridTrendDetail*>(host.GetGrid()), nullptr);
    EXPECT_EQ(host.GetGrid()->requestInfo.first, 97);
    host.destroy();
}

TEST_F(TableKinds, ATabOffersItsSisterTableAndSendsItsKeyToTheParent)
{
    CTableBaseWndDetail host;
    ASSERT_TRUE(Make(host));
    int index = -1;
    ASSERT_NE(host.ShowSingleTab("成交明细", Detail(97), &index), nullptr);
    ASSERT_GE(index, 0);
    chosen = 1;
    int previous = -1;
    host.SelectTab(index, &previous);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].getMenuString(0, plat::MF_BYPOSITION), "分价表");
    EXPECT_EQ(parent.keys, (std::vector<plat::WParam>{0x71}));
    // The strip's right-click notification shows no menu.
    int rightClick = -7;
    host.SelectTab(-7, &rightClick);
    EXPECT_EQ(menus.size(), 1u);
    const struct {
        int kind;
        bool index;
        const char* text;
        std::uint32_t key;
    } cases[] = {{98, false, "成交明细", 0x70}, {101, true, "大盘五分钟成交明细", 0x71},
                 {101, false, "分价表", 0x71},  {103, true, "大盘一分钟成交明细", 0x70},
                 {104, false, "", 0}};
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(CTableBaseWndDetail::SisterTableOfKind(c.kind, c.index, &text), c.key) << c.kind;
        EXPECT_EQ(text, c.text) << c.kind;
    }
    host.destroy();
}

TEST_F(TableKinds, ReportTitlesFollowTheKindAndThePeriodCommand)
{
    formula::FormulaParamInfo record;
    const struct {
        int kind;
        std::int32_t command;
        const char* title;
    } cases[] = {{134, 0, "指标排列分析"},     {135, 0, "强弱报表分析"},  {136, 29915, "区间分析-量比幅度"},
                 {136, 29913, "区间分析-涨跌幅度"}, {136, 5, "阶段排序"}, {137, 0, "条件选股结果"},
                 {144, 0, "热门板块分析"},      {97, 0, ""}};
    for (const auto& c : cases) {
        record.first = c.kind;
        std::memcpy(record.code, &c.command, sizeof c.command);
        EXPECT_EQ(CTableBaseWndReportAnalysis::ReportTitleOf(record), c.title) << c.kind << " " << c.command;
    }
}

TEST_F(TableKinds, TheReportHostMakesReportsWarnsAndForwardsTheStartMessage)
{
    CTableBaseWndReportAnalysis host;
    ASSERT_TRUE(Make(host));
    formula::FormulaParamInfo record;
    record.first = 137;
    EXPECT_EQ(host.CreateGrid("缺省", record, nullptr, 1, 0, 0, "条件选股结果"), nullptr);
    record.first = 136;
    CKtGridTable* phase = host.CreateGrid("缺省", record, nullptr, 1, 0, 0, "阶段排序");
    EXPECT_NE(dynamic_cast<CGridPhaseReport*>(phase), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "提示");
    record.first = 134;
    // The warning's "show again" choice is kept under the box's own name.
    const std::string again = GetUserDataPath(kFolderSetting) + kAgainIniFile;
    plat::removeFile(again);
    plat::setModalHook([this](const plat::ModalRequest& r) {
        boxes.push_back(r);
        return plat::IDOK | int(kMbDontShowAgain);
    });
    CKtGridTable* ranking = host.CreateGrid("缺省", record, nullptr, 1, 0, 0, "指标排列分析");
    EXPECT_NE(dynamic_cast<CGridTechSortResult*>(ranking), nullptr);
    EXPECT_EQ(boxes.size(), 2u);
    std::string kept;
    plat::readFile(again, kept);
    EXPECT_NE(kept.find("[指标排序报价分析]"), std::string::npos) << kept;
    plat::removeFile(again);
    plat::setModalHook([this](const plat::ModalRequest& r) {
        boxes.push_back(r);
        return plat::IDOK;
    });
    plat::App::processEvents(0);

    // 0x40A goes on to the grid; without a grid it answers 0.
    auto report = std::make_unique<RecordingReport>();
    ASSERT_TRUE(report->Create(plat::Rect{0, 0, 10, 10}, &host, 1));
    RecordingReport* raw = report.get();
    host.AdoptGrid(std::move(report));
    host.send(kMsgStartReport, 10095, 0);
    EXPECT_EQ(raw->commands, (std::vector<std::uint32_t>{10095}));
    host.AdoptGrid(nullptr);
    EXPECT_EQ(host.send(kMsgStartReport, 1, 0), 0);
    host.destroy();
}

// One report opened after another: while its history warning is up the strip already names the
// new report (it named the report before, and a walk of the menus read every report as the first).
TEST_F(TableKinds, TheStripNamesTheNewReportWhileItsWarningIsUp)
{
    CTableBaseWndReportAnalysis host;
    ASSERT_TRUE(Make(host));
    std::vector<std::string> named;
    plat::setModalHook([&](const plat::ModalRequest&) {
        const COstCoolTab* strip = host.GetTabStrip();
        const int sel = strip->GetCurSel();
        named.push_back(sel >= 0 ? strip->GetItemPtr(sel)->text : std::string("(none)"));
        return plat::IDOK;
    });
    const struct {
        int kind;
        std::int32_t command;
        const char* title;
    } steps[] = {{134, 29870, "指标排列分析"},      {135, 29897, "强弱报表分析"},
                 {136, 29913, "区间分析-涨跌幅度"}, {136, 29914, "区间分析-换手率排名"},
                 {136, 29915, "区间分析-量比幅度"}, {136, 29916, "区间分析-震荡幅度"},
                 {135, 29897, "强弱报表分析"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.title);
        formula::FormulaParamInfo record;
        record.first = s.kind;
        std::memcpy(record.code, &s.command, sizeof s.command);
        named.clear();
        host.ShowMarket(record, 0, 1);
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named[0], s.title);
        const int sel = host.GetTabStrip()->GetCurSel();
        ASSERT_GE(sel, 0);
        EXPECT_EQ(host.GetTabStrip()->GetItemPtr(sel)->text, s.title);
    }
    // Nothing from the ranking's own start (its indicator chooser) is left to run.
    host.destroy();
    plat::App::processEvents(0);
}

// Esc from a report reached from another brings the earlier one back: it was warned about when it
// was opened and is not warned about again on its way back.
TEST_F(TableKinds, AReportComingBackIsNotWarnedAgain)
{
    CTableBaseWndReportAnalysis host;
    ASSERT_TRUE(Make(host));
    formula::FormulaParamInfo record;
    for (const int kind : {134, 135, 136}) {
        SCOPED_TRACE(kind);
        record.first = kind;
        boxes.clear();
        ASSERT_NE(host.CreateGrid("缺省", record, nullptr, 1, 0, 0, "t"), nullptr);
        EXPECT_EQ(boxes.size(), 1u) << "opened: warned";
        boxes.clear();
        {
            const PageComingBack back;
            ASSERT_NE(host.CreateGrid("缺省", record, nullptr, 1, 0, 0, "t"), nullptr);
        }
        EXPECT_TRUE(boxes.empty()) << "brought back: not warned";
        plat::App::processEvents(0);
    }
    host.destroy();
}

// Esc from a report reached from another makes the earlier report's grid anew: it runs with the
// range, dates, indicators and day counts it was left with (it came back with no rows).
TEST_F(TableKinds, AReportComingBackRunsAsItWasLeft)
{
    CTableBaseWndReportAnalysis host;
    ASSERT_TRUE(Make(host));
    formula::CExpression macd;
    macd.SetName("MACD");
    const struct {
        int kind;
        std::int32_t command;
        std::vector<int> periods;  // the strength report's day counts
    } cases[] = {{134, 29870, {}}, {135, 29897, {4, 8, 12, 30, 90}}, {136, 29914, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        formula::FormulaParamInfo record;
        record.first = c.kind;
        std::memcpy(record.code, &c.command, sizeof c.command);
        auto* left = dynamic_cast<CGridReportAnalysisBase*>(host.CreateGrid("缺省", record, nullptr, 1, 0, 0, "t"));
        ASSERT_NE(left, nullptr);
        left->ClearRange();
        left->AppendRange("上证A股", 0x1101);
        left->AppendRange("深证A股", 0x1201);
        left->GetRequest().startDate = 20261101;
        left->GetRequest().endDate = 20261130;
        left->AddCondition(&macd);
        if (auto* strength = dynamic_cast<CGridIntensityReport*>(left)) strength->GetPeriods() = c.periods;

        formula::FormulaParamInfo other;
        other.first = c.kind == 136 ? 135 : 136;
        const std::int32_t otherCommand = 29913;
        std::memcpy(other.code, &otherCommand, sizeof otherCommand);
        ASSERT_NE(host.CreateGrid("缺省", other, nullptr, 1, 0, 0, "t"), nullptr);
        CGridReportAnalysisBase* back = nullptr;
        {
            const PageComingBack coming;
            back = dynamic_cast<CGridReportAnalysisBase*>(host.CreateGrid("缺省", record, nullptr, 1, 0, 0, "t"));
        }
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetCommand(), c.command);
        EXPECT_EQ(back->GetStockRangeText(), "股票:上证A股,深证A股");
        EXPECT_EQ(back->GetRequest().startDate, 20261101);
        EXPECT_EQ(back->GetRequest().endDate, 20261130);
        ASSERT_EQ(back->GetConditions().size(), 1u);
        EXPECT_EQ(back->GetConditions()[0]->info.name, "MACD");
        if (auto* strength = dynamic_cast<CGridIntensityReport*>(back)) {
            EXPECT_EQ(strength->GetPeriods(), c.periods);
        }
        plat::App::processEvents(0);
    }
    host.destroy();
}

// One report after another in the same host: the new grid takes the host's room at once (it was
// left at the empty rectangle it was made with, and the page showed white).
TEST_F(TableKinds, AReportReplacingAnotherFillsTheHost)
{
    CTableBaseWndReportAnalysis host;
    ASSERT_TRUE(Make(host));
    formula::FormulaParamInfo record;
    for (const int kind : {136, 135, 136}) {
        record.first = kind;
        CKtGridTable* grid = host.CreateGrid("缺省", record, nullptr, 1, 0, 0, "t");
        ASSERT_NE(grid, nullptr) << kind;
        const plat::Rect r = grid->clientRect();
        EXPECT_GT(r.width(), 200) << kind;
        EXPECT_GT(r.height(), 200) << kind;
    }
    host.destroy();
}

// A report replacing the one that had the keyboard takes it (Esc bringing an earlier report back
// left the keys to a control of another page); a focus held elsewhere stays there.
TEST_F(TableKinds, AReportReplacingTheFocusedOneTakesTheFocus)
{
    CTableBaseWndReportAnalysis host;
    ASSERT_TRUE(Make(host));
    parent.show(plat::SW_SHOW);
    host.show(plat::SW_SHOW);
    plat::Window elsewhere;
    ASSERT_TRUE(elsewhere.createChild(parent, plat::Rect{0, 0, 10, 10}, 102, plat::WS_VISIBLE | plat::WS_TABSTOP));
    formula::FormulaParamInfo record;
    record.first = 135;
    CKtGridTable* shown = host.CreateGrid("缺省", record, nullptr, 1, 0, 0, "t");
    ASSERT_NE(shown, nullptr);
    for (const bool gridFocused : {true, false}) {
        SCOPED_TRACE(gridFocused ? "the report had the focus" : "another window had it");
        if (gridFocused) shown->setFocus();
        else elsewhere.setFocus();
        record.first = record.first == 135 ? 136 : 135;
        {
            const PageComingBack back;
            shown = host.CreateGrid("缺省", record, nullptr, 1, 0, 0, "t");
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(plat::Window::focus(), gridFocused ? shown->id() : elsewhere.id());
    }
    host.destroy();
    for (int i = 0; i < 50; ++i) plat::App::processEvents(5);
}

TEST_F(TableKinds, AReportThatCannotStopKeepsItsPlace)
{
    CTableBaseWndReportAnalysis host;
    ASSERT_TRUE(Make(host));
    formula::FormulaParamInfo record;
    record.first = 144;
    auto* blocks = dynamic_cast<CGridBlockReport*>(host.CreateGrid("缺省", record, nullptr, 1, 0, 0, "热门板块分析"));
    ASSERT_NE(blocks, nullptr);
    // Without a child frame to ask, a running report can't be stopped.
    blocks->SetRunning();
    record.first = 135;
    EXPECT_EQ(host.CreateGrid("缺省", record, nullptr, 1, 0, 0, "强弱报表分析"), nullptr);
    EXPECT_EQ(host.GetGrid(), blocks);
    blocks->ResetRunState();
    host.destroy();
    for (int i = 0; i < 50; ++i) plat::App::processEvents(5);
}

} // namespace table_kinds_test
