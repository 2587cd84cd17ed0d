// The report and ranking page views: numbered keys on the quote table, the ranking requests,
// the hidden view's timer, the block ranking's answers; and the multi-chart page's modes.
#include "host/CommandIds.h"
#include "tests/frame/GridChildFrameFixture.h"
#include "tests/chart/intraday/IntradayTestSupport.h"

#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/CodeInfo.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/PublicData.h"
#include "formula/data/DragDataInfo.h"
#include "frame/session/DataRequest.h"
#include "host/KeyInput.h"
#include "platform/base/Time.h"
#include "platform/ui/TestSupport.h"
#include "data/comm/QuoteListRequest.h"
#include "quote/pages/OstGridTableSpe.h"
#include "quote/reports/GridTechSortResult.h"
#include "view/TableBaseWnd.h"
#include "view/ViewRight.h"
#include "view/views/ViewBlockSortReport.h"
#include "view/views/ViewMulti.h"
#include "view/views/ViewReport.h"
#include "view/views/ViewSortReport.h"

#include <cstring>
#include <iterator>

namespace report_views_local {

using gridtabletest::ChildFrameFixture;

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return GetAnswerU16(b.data() + at); }

// A grid that keeps the keys sent to it.
class KeyGrid : public gridtabletest::TestGridTable {
public:
    std::vector<std::uint32_t> keys;
    void OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) override { keys.push_back(key); }
};

class ReportViewsTest : public ChildFrameFixture {
protected:
    void TearDown() override
    {
        SetDataRequestSenderForTests({});
        SetKeyInputBuffer("");
        for (auto& view : m_owned)
            if (view->exists()) view->destroy();
        m_owned.clear();
        ChildFrameFixture::TearDown();
    }
    template <class View>
    View* Make(plat::Rect rc = {0, 0, 400, 300})
    {
        auto* view = new View;
        m_owned.emplace_back(view);
        EXPECT_TRUE(view->createView(*child, rc, 7000 + std::uint32_t(++m_views), nullptr));
        return view;
    }
    formula::FormulaParamInfo Ranking(int kind)
    {
        formula::FormulaParamInfo record;
        record.first = 304;
        record.second = kind;
        record.market = 0x1101;
        return record;
    }
    // The analysis page's record of the indicator ranking, its command in the record's code.
    formula::FormulaParamInfo IndicatorRanking()
    {
        formula::FormulaParamInfo record;
        record.first = 134;
        const std::int32_t command = 29870;
        std::memcpy(record.code, &command, sizeof command);
        return record;
    }
    int m_views = 0;
    std::vector<std::unique_ptr<plat::View>> m_owned;
};

TEST_F(ReportViewsTest, TwoDigitEntriesOnTheQuoteTableBecomeFunctionKeysOfItsGrid)
{
    CViewReport* view = Make<CViewReport>();
    CTableBaseWnd table;
    ASSERT_TRUE(table.createChild(*view, plat::Rect{0, 0, 300, 200}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
    KeyGrid grid;
    grid.Create(plat::Rect{0, 0, 300, 200}, &table, 901);
    table.SetGrid(&grid);
    view->SetHostedTable(&table);
    struct Case {
        const char* typed;
        std::vector<std::uint32_t> keys;
    } cases[] = {{"03", {plat::VK_F3}}, {"01", {plat::VK_F1}}, {"06", {plat::VK_F6}}, {"07", {}}, {"08", {}}};
    for (const Case& c : cases) {
        grid.keys.clear();
        SetKeyInputBuffer(c.typed);
        view->OnKeyDown(plat::VK_RETURN, kLookupKeyMarker, 0);
        EXPECT_EQ(grid.keys, c.keys) << c.typed;
    }
    // A typed number reaches the grid only as a lookup result.
    grid.keys.clear();
    SetKeyInputBuffer("03");
    view->OnKeyDown(plat::VK_RETURN, 1, 0);
    EXPECT_TRUE(grid.keys.empty());
    grid.destroy();
    table.destroy();
}

// A lookup result of the detail page's market runs the typed input on it: a typed 03 presses F3
// on the grid it hosts, as the typed-input Enter does.
TEST_F(ReportViewsTest, ALookupOnTheDetailPageRunsTheTypedInputAsItsEnter)
{
    CViewDetail* detail = Make<CViewDetail>();
    formula::FormulaParamInfo shares;
    shares.market = 0x1101;
    detail->SetCurrentCode(&shares);
    child->setActiveView(detail);
    child->SetFocusView(detail);
    CTableBaseWnd table;
    ASSERT_TRUE(table.createChild(*detail, plat::Rect{0, 0, 300, 200}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
    KeyGrid grid;
    grid.Create(plat::Rect{0, 0, 300, 200}, &table, 901);
    table.SetGrid(&grid);
    detail->SetHostedTable(&table);
    formula::DragDataInfo record;
    std::uint8_t code[CodeInfo::kImageSize];
    CodeInfo(0x1101, "600000").toBytes(code);
    record.SetCode(code);
    SetKeyInputBuffer("03");
    CKtBaseView* asFrameSees = detail;
    EXPECT_EQ(asFrameSees->OnLookupResult(kLookupKindCode, &record), 1);
    EXPECT_EQ(grid.keys, (std::vector<std::uint32_t>{plat::VK_F3}));
    child->SetFocusView(nullptr);
    child->setActiveView(nullptr);
    detail->SetHostedTable(nullptr);
    grid.destroy();
    table.destroy();
}

// A page that records the keys reaching its own key handler and its default keys.
template <class Page>
class LookupProbe : public Page {
public:
    struct Key {
        std::uint32_t key, repeat, flags;
        bool operator==(const Key&) const = default;
    };
    int OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override
    {
        own.push_back({key, repeat, flags});
        return 1;
    }
    bool OnKeyDownDefault(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override
    {
        defaults.push_back({key, repeat, flags});
        return true;
    }
    std::vector<Key> own, defaults;
};

// A lookup of the page's market on the report page and on the right-hand view reaches the
// page's default keys as its Open key with the lookup marker, passing its own key handler by;
// in every page context the Open key is Enter.
TEST_F(ReportViewsTest, ALookupOnTheReportAndRightPagesRunsTheirDefaultOpenKey)
{
    formula::DragDataInfo record;
    std::uint8_t code[CodeInfo::kImageSize];
    CodeInfo(0x1101, "600000").toBytes(code);
    record.SetCode(code);
    formula::FormulaParamInfo shares;
    shares.market = 0x1101;
    std::memcpy(shares.code, "600000", 6);
    using Key = LookupProbe<CViewReport>::Key;
    const std::vector<Key> enter{{plat::VK_RETURN, 0x1000, 0}};
    struct Case {
        int kind;  // the page's record kind: its key context
        const char* context;
    } cases[] = {{105, "kline"}, {96, "intraday"}};
    for (const Case& c : cases) {
        shares.first = c.kind;
        auto* report = Make<LookupProbe<CViewReport>>();
        report->SetCurrentCode(&shares);
        ASSERT_EQ(KeyContextName(report->PageKeyContext()), c.context);
        CKtBaseView* asFrameSees = report;
        EXPECT_EQ(asFrameSees->OnLookupResult(kLookupKindCode, &record), 1) << c.context;
        EXPECT_EQ(report->defaults, enter) << c.context;
        EXPECT_TRUE(report->own.empty()) << c.context;

        auto* right = Make<LookupProbe<CViewRight>>();
        right->SetCurrentCode(&shares);
        asFrameSees = right;
        EXPECT_EQ(asFrameSees->OnLookupResult(4096, &record), 1) << c.context;
        EXPECT_EQ(right->defaults, (std::vector<LookupProbe<CViewRight>::Key>{{plat::VK_RETURN, 0x1000, 0}}))
            << c.context;
        EXPECT_TRUE(right->own.empty()) << c.context;
    }
}

TEST_F(ReportViewsTest, AnOpenedReportPageHostsTheMarketTableOfItsRecord)
{
    auto* view = new CViewReport;
    m_owned.emplace_back(view);
    formula::FormulaParamInfo record;
    record.market = 0x1101;
    std::strncpy(record.name, "stale", sizeof record.name);
    view->SetCurrentCode(&record);
    ASSERT_TRUE(view->createView(*child, plat::Rect{0, 0, 400, 300}, 7050, nullptr));
    view->onInitialUpdate();
    ASSERT_TRUE(view->HasContentWindow());
    CTableBaseWnd* table = view->GetHostedTable();
    EXPECT_EQ(table->GetGridRequestInfo()->first, 130);
    EXPECT_EQ(table->GetGridRequestInfo()->market, 0x1101);
    // The record's text is cleared before the table takes it.
    EXPECT_EQ(view->GetCurrentCode()->name[0], 0);
    EXPECT_EQ(view->GetTitleText(), table->GetTableTitle());

    // A report page takes no code record of another page, and sends a lookup of another
    // market kind back to the frame.
    CViewCutPage other;
    EXPECT_EQ(other.ChartSwitch().ApplyCodeRecord(view), 0);
    // The frame hands the lookup on through the view class, so the page's own answer has to
    // come back that way.
    formula::DragDataInfo futures;
    std::uint8_t futuresCode[CodeInfo::kImageSize];
    CodeInfo(0x4101, "IF2603").toBytes(futuresCode);
    futures.SetCode(futuresCode);
    CKtBaseView* asFrameSees = view;
    EXPECT_EQ(asFrameSees->OnLookupResult(kLookupKindCode, &futures), kLookupKindCode);
    EXPECT_EQ(asFrameSees->OnLookupResult(kLookupKindCode, nullptr), 0);
    EXPECT_EQ(asFrameSees->OnLookupResult(5, &futures), 0);

    // The detail page answers the same way.
    formula::FormulaParamInfo shares;
    shares.market = 0x1101;
    CViewDetail* detail = Make<CViewDetail>();
    detail->SetCurrentCode(&shares);
    CKtBaseView* detailAsFrameSees = detail;
    EXPECT_EQ(detailAsFrameSees->OnLookupResult(kLookupKindCode, &futures), kLookupKindCode);
    EXPECT_EQ(detailAsFrameSees->OnLookupResult(kLookupKindCode, nullptr), 0);
    EXPECT_EQ(detailAsFrameSees->OnLookupResult(kLookupKindCodeHere, &futures), 0);
}

// A record rebuilt into the report page (a ranking or a market typed on a chart page) is shown
// as the page shows it itself: the page's fallback to its plain market table, run by the
// rebuild's initial update, does not take its place.
TEST_F(ReportViewsTest, ARecordRebuiltIntoTheReportPageIsShownAsThePageShowsItItself)
{
    auto* view = new CViewReport;
    m_owned.emplace_back(view);
    formula::FormulaParamInfo shown;
    shown.market = 0x1101;
    view->SetCurrentCode(&shown);
    ASSERT_TRUE(view->createView(*child, plat::Rect{0, 0, 400, 300}, 7051, nullptr));
    view->AddViewStyle(2, false); // the page its frame shows
    view->onInitialUpdate();
    ASSERT_TRUE(view->HasContentWindow());
    const struct {
        std::int32_t kind, period;
        std::uint16_t market;
    } cases[] = {
        {272, 320, 0x1201},    // 63, the Shenzhen A shares' ranking
        {272, 320, 0x1141},    // 60, all A shares'
        {130, 0x8100, 0x1202}, // 4, the Shenzhen B shares' table
    };
    for (const auto& c : cases) {
        formula::FormulaParamInfo record;
        record.first = c.kind;
        record.second = c.period;
        record.market = c.market;
        view->OpenCodeInPage(&record, 0, 1);
        const formula::FormulaParamInfo own = *view->GetHostedTable()->GetGridRequestInfo();
        EXPECT_EQ(own.first, c.kind) << c.market;
        view->ResetToMarketTable(0, 0, 0);
        view->CreateViewObjects(&record, 1, 1, 0, 0);
        ASSERT_TRUE(view->HasContentWindow()) << c.kind << " " << c.market;
        const formula::FormulaParamInfo* rebuilt = view->GetHostedTable()->GetGridRequestInfo();
        EXPECT_EQ(rebuilt->first, own.first) << c.market;
        EXPECT_EQ(rebuilt->second, own.second) << c.market;
        EXPECT_EQ(rebuilt->market, own.market) << c.kind;
        EXPECT_EQ(view->GetCurrentCode()->first, c.kind) << c.market;
    }
}

// A right click without a chart shows the table menu on the trade-detail page, as on the report
// page and the analysis report page (its 更改参数设置 and the like: it showed none); a plain page
// shows none.
namespace {
template <class Page>
struct MenuCountingPage : Page {
    void BuildContextMenu(std::uint32_t, int, int) override { ++built; }
    int built = 0;
};
} // namespace

TEST_F(ReportViewsTest, TheDetailPagesRightClickWithoutAChartBuildsItsTableMenu)
{
    auto* detail = Make<MenuCountingPage<CViewDetail>>();
    auto* analysis = Make<MenuCountingPage<CViewReportAnalysis>>();
    auto* plain = Make<MenuCountingPage<CViewCutPage>>();
    ASSERT_EQ(detail->GetCurrentPane(), nullptr);
    ASSERT_EQ(analysis->GetCurrentPane(), nullptr);
    ASSERT_EQ(plain->GetCurrentPane(), nullptr);
    detail->Menus().ShowContext(0, 5, 5, 0);
    analysis->Menus().ShowContext(0, 5, 5, 0);
    plain->Menus().ShowContext(0, 5, 5, 0);
    EXPECT_EQ(detail->built, 1);
    EXPECT_EQ(analysis->built, 1);
    EXPECT_EQ(plain->built, 0);
}

// A block record handed to the quote table page (as a screening's result arrives) lists the
// block's instruments as the table's rows; a record for another page kind leaves the table.
TEST_F(ReportViewsTest, ABlockOpenedInTheReportPageListsItsInstrumentsAsRows)
{
    ASSERT_NE(UpdateBlockFile(kSelectionBlock, kBlockAppend, {Share(3), Share(7), Share(11)}, kUserBlockSection, 0), 0);
    auto* view = new CViewReport;
    m_owned.emplace_back(view);
    formula::FormulaParamInfo market;
    market.market = 0x1101;
    view->SetCurrentCode(&market);
    ASSERT_TRUE(view->createView(*child, plat::Rect{0, 0, 400, 300}, 7051, nullptr));
    view->onInitialUpdate();
    ASSERT_TRUE(view->HasContentWindow());
    CTableBaseWnd* table = view->GetHostedTable();
    auto rows = [&] {
        std::vector<std::string> codes;
        CKtGridTable* grid = table->GetGrid();
        for (int r = 0; r < grid->GetRowCount(); ++r)
            if (const StockUserInfo* stock = grid->GetRowStock(r)) codes.push_back(stock->key.codeText());
        return codes;
    };
    ASSERT_GT(rows().size(), 3u);

    formula::FormulaParamInfo block;
    block.first = 130;
    block.second = 0x8300;
    block.SetName(kSelectionBlock);
    struct Case {
        int viewType;
        bool listed;
    } cases[] = {{96, false}, {0, true}, {26201, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(view->OpenCodeInPage(&block, c.viewType, 1), 1) << c.viewType;
        if (!c.listed) {
            EXPECT_GT(rows().size(), 3u) << "another page kind leaves the table as it was";
            continue;
        }
        EXPECT_EQ(table->GetGridRequestInfo()->GetName(), kSelectionBlock) << c.viewType;
        EXPECT_EQ(rows(), (std::vector<std::string>{"600003", "600007", "600011"})) << c.viewType;
    }
    EXPECT_EQ(view->OpenCodeInPage(nullptr, 0, 1), 0);
}

// A report record handed to the analysis page builds the report's grid by the record's kind
// (the indicator ranking here), taking its command from the record's code.
TEST_F(ReportViewsTest, AReportRecordOpenedInTheAnalysisPageBuildsItsReportGrid)
{
    auto* view = Make<CViewReportAnalysis>();
    const formula::FormulaParamInfo record = IndicatorRanking();
    EXPECT_EQ(view->OpenCodeInPage(nullptr, 26024, 0), 0);
    EXPECT_EQ(view->OpenCodeInPage(&record, 26023, 0), 1);
    EXPECT_FALSE(view->HasHostedTable()) << "another page kind builds no report";
    for (int viewType : {26024, 0}) {
        ASSERT_EQ(view->OpenCodeInPage(&record, viewType, 0), 1);
        CTableBaseWnd* table = view->GetHostedTable();
        ASSERT_NE(table, nullptr) << viewType;
        EXPECT_NE(dynamic_cast<CGridTechSortResult*>(table->GetGrid()), nullptr) << viewType;
        EXPECT_EQ(table->GetGridRequestInfo()->first, 134);
    }
}

// A code typed on the analysis page is its lookup's to open: the page's own record applied to it
// rebuilt the report's grid and started the calculation again, with its warning box.
TEST_F(ReportViewsTest, TheAnalysisPageKeepsItsReportWhenItsRecordIsApplied)
{
    auto* view = Make<CViewReportAnalysis>();
    const formula::FormulaParamInfo record = IndicatorRanking();
    ASSERT_EQ(view->OpenCodeInPage(&record, 26024, 0), 1);
    CKtGridTable* grid = view->GetHostedTable()->GetGrid();
    ASSERT_NE(grid, nullptr);
    for (CViewCutPage* from : {static_cast<CViewCutPage*>(view), Make<CViewCutPage>()})
        EXPECT_EQ(from->ChartSwitch().ApplyCodeRecord(view), 0);
    EXPECT_EQ(view->GetHostedTable()->GetGrid(), grid) << "the report's grid was made again";
}

TEST_F(ReportViewsTest, TheRankingRequestCarriesKindMarketPeriodAndTheRowsThatFit)
{
    auto* view = Make<CViewSortReport>();
    formula::FormulaParamInfo record = Ranking(2);
    record.second |= std::int32_t(10u << 24);
    view->SetCurrentCode(&record);
    ASSERT_EQ(view->CreateContent(&record), 1);
    EXPECT_EQ(view->CreateContent(&record), 0);
    COstGridTableSpe* grid = view->GetRankingGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->GetPanel(), nullptr);
    ASSERT_EQ(grid->GetPanel()->kind, 2);

    const std::vector<std::uint8_t> r = view->BuildRankingRequest(5);
    ASSERT_EQ(r.size(), 36u);
    EXPECT_EQ(U16(r, 0), 0x020D);
    EXPECT_EQ(r[2], 5);
    EXPECT_EQ(r[3], 4);
    EXPECT_EQ(std::uint32_t(GetAnswerI32(r.data() + 4)), grid->GetOwnerWord());
    EXPECT_EQ(U16(r, 16), 2);
    EXPECT_EQ(U16(r, 20), 0x1101);
    EXPECT_EQ(U16(r, 22), 2);
    EXPECT_EQ(U16(r, 24), 10);
    const int height = grid->GetDefRowHeight(0);
    ASSERT_GT(height, 0);
    EXPECT_EQ(U16(r, 28), int((grid->windowRect().height() - 0.5) / height));

    // A grid too small for one row asks for 9.
    grid->moveWindow(plat::Rect{0, 0, 100, 3}, false);
    EXPECT_EQ(U16(view->BuildRankingRequest(5), 28), 9);
    view->destroy();
}

TEST_F(ReportViewsTest, AHiddenRankingViewKeepsItsTimerAndAsksOnceShownAgain)
{
    plat::test::TestClockScope clock;
    plat::test::useSimulatedTimers(true);
    int sent = 0;
    SetDataRequestSenderForTests([&](const std::uint8_t*, int length, std::uint32_t, int) {
        ++sent;
        return length;
    });
    auto* view = Make<CViewSortReport>();
    formula::FormulaParamInfo record = Ranking(1);
    view->SetCurrentCode(&record);
    ASSERT_EQ(view->CreateContent(&record), 1);
    view->RequestPageData();
    EXPECT_EQ(sent, 1);

    // An answer of this grid with rows starts the 5-second refresh.
    std::vector<std::uint8_t> answer(28 + 16, 0);
    PutRequestU16(answer.data(), 0x020D);
    PutRequestU32(answer.data() + 4, view->GetRankingGrid()->GetOwnerWord());
    PutRequestU16(answer.data() + 16, 1);
    PutRequestU16(answer.data() + 18, 1);
    PutRequestU16(answer.data() + 20, 1);
    CommEventRecord event;
    event.word4 = 4;
    event.data = answer.data();
    event.received = int(answer.size());
    event.total = event.received;
    view->OnCommData(0, reinterpret_cast<plat::LParam>(&event));
    EXPECT_TRUE(plat::test::hasSimulatedTimer(view->id(), view->GetRefreshTimerId()));
    // Another grid's answer starts nothing new.
    PutRequestU32(answer.data() + 4, view->GetRankingGrid()->GetOwnerWord() + 1);
    view->RequestPageData();
    const int before = sent;
    view->OnCommData(0, reinterpret_cast<plat::LParam>(&event));
    EXPECT_FALSE(plat::test::hasSimulatedTimer(view->id(), view->GetRefreshTimerId()));
    EXPECT_EQ(sent, before);

    PutRequestU32(answer.data() + 4, view->GetRankingGrid()->GetOwnerWord());
    view->OnCommData(0, reinterpret_cast<plat::LParam>(&event));
    view->show(plat::SW_HIDE);
    sent = 0;
    plat::test::advanceTestClock(15000);
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(plat::test::hasSimulatedTimer(view->id(), view->GetRefreshTimerId()));
    view->show();
    plat::test::advanceTestClock(5000);
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(view->id(), view->GetRefreshTimerId()));
    view->destroy();
    plat::test::useSimulatedTimers(false);
}

TEST_F(ReportViewsTest, AnInsertedRankingPaneBuildsItsGridAndAsksAtOnce)
{
    int sent = 0;
    SetDataRequestSenderForTests([&](const std::uint8_t*, int length, std::uint32_t, int) {
        ++sent;
        return length;
    });
    auto* view = Make<CViewSortReport>();
    const formula::FormulaParamInfo record = Ranking(64);
    view->CreateViewObjects(&record, 1, 1, 0, 0);
    ASSERT_NE(view->GetRankingGrid(), nullptr);
    EXPECT_EQ(view->GetRankingGrid()->GetPanel()->kind, 64);
    EXPECT_EQ(view->GetCurrentCode()->first, 304);
    EXPECT_EQ(sent, 1);
}

TEST_F(ReportViewsTest, TheBlockRankingRequestNamesTheBlockAndTheClassMask)
{
    auto* view = Make<CViewBlockSortReport>();
    formula::FormulaParamInfo record = Ranking(16);
    record.market = 0x110E;
    std::memcpy(record.code, "880301", 6);
    record.second |= std::int32_t(3u << 24);
    view->SetCurrentCode(&record);
    EXPECT_TRUE(view->BuildRankRequest(1).empty());
    ASSERT_EQ(view->CreateContent(&record), 1);
    const std::vector<std::uint8_t> r = view->BuildRankRequest(9);
    ASSERT_EQ(r.size(), 68u);
    EXPECT_EQ(U16(r, 0), 0x020E);
    EXPECT_EQ(r[2], 9);
    EXPECT_EQ(r[3], 4);
    EXPECT_EQ(U16(r, 16), 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 20)), "880301");
    EXPECT_EQ(r[26], 0);
    EXPECT_EQ(U16(r, 52), 16);
    EXPECT_EQ(U16(r, 54), 3);

    // Only a block index changes the page.
    StockUserInfo share;
    share.key = CodeInfo(0x1101, "600000");
    EXPECT_EQ(view->ShowStock(&share, 0, 0, 0), 0);
    EXPECT_FALSE(view->IsSelectFirstPending());
    StockUserInfo block;
    block.key = CodeInfo(0x110E, "880302");
    EXPECT_EQ(view->ShowStock(&block, 0, 0, 0), 1);
    EXPECT_TRUE(view->IsSelectFirstPending());
    EXPECT_EQ(std::string(view->GetCurrentCode()->code, 6), "880302");

    // An answer of another class leaves the selection pending; one of its class clears it.
    std::vector<std::uint8_t> answer(28, 0);
    PutRequestU16(answer.data(), 0x020E);
    PutRequestU32(answer.data() + 4, view->GetRankingGrid()->GetOwnerWord());
    PutRequestU16(answer.data() + 16, 0x20);
    PutRequestU16(answer.data() + 18, 1);
    CommEventRecord event;
    event.word4 = 4;
    event.data = answer.data();
    event.received = int(answer.size());
    view->OnRankAnswer(&event);
    EXPECT_TRUE(view->IsSelectFirstPending());
    PutRequestU16(answer.data() + 16, 0x10);
    view->OnRankAnswer(&event);
    EXPECT_FALSE(view->IsSelectFirstPending());
    view->destroy();
}

TEST(MultiChartLayoutTest, MultiDayPanesRunFromTheOldestDayToToday)
{
    EXPECT_EQ(CViewMulti::MultiDayOffset(0, 0, 2, 2), -3);
    EXPECT_EQ(CViewMulti::MultiDayOffset(0, 1, 2, 2), -2);
    EXPECT_EQ(CViewMulti::MultiDayOffset(1, 0, 2, 2), -1);
    EXPECT_EQ(CViewMulti::MultiDayOffset(1, 1, 2, 2), 0);
}

// The multi-day grid: each pane asks its own day, from the oldest top-left to today
// bottom-right, which comes live.
TEST_F(ReportViewsTest, TheMultiDayGridAsksOneDayPerPaneOldestFirst)
{
    std::vector<std::vector<std::uint8_t>> parts;
    SetDataRequestSenderForTests([&](const std::uint8_t* bytes, int length, std::uint32_t, int) {
        const std::vector<std::uint8_t> packet(bytes, bytes + length);
        for (std::vector<std::uint8_t>& part : intradaytest::SubRequests(packet)) parts.push_back(std::move(part));
        return length;
    });
    intradaytest::TrendBatchTimers batch;
    auto* page = Make<CViewMulti>(plat::Rect{0, 0, 800, 600});
    formula::FormulaParamInfo record;
    record.first = 96;
    record.market = 0x1101;
    std::memcpy(record.code, "600000", 6);
    std::vector<StockUserInfo*> list{Share(0)};
    page->SetLayout("CViewMulti", kCmdMultiPeriod, &record, &list);
    ASSERT_NE(page->Split().Get(), nullptr);
    page->SetMultiMode(CViewMulti::kModeMultiDay);
    for (plat::Window* pane : page->GetLayoutPanes())
        if (auto* multi = dynamic_cast<CViewMulti*>(pane)) multi->SetMultiMode(CViewMulti::kModeMultiDay);
    batch.Fire();
    parts.clear();
    page->FillPanes(0, &record, 0, &list);
    batch.Fire();

    const std::vector<CViewMulti*> panes = CViewMulti::GetPaneList();
    ASSERT_EQ(panes.size(), 8u);
    std::vector<std::int32_t> asked;
    int live = 0;
    for (const std::vector<std::uint8_t>& part : parts) {
        if (part.size() >= 32 && U16(part, 0) == 0x0304) asked.push_back(GetAnswerI32(part.data() + 28));
        if (U16(part, 0) == 0x0E06 || U16(part, 0) == 0x0301) ++live;
    }
    EXPECT_EQ(asked, (std::vector<std::int32_t>{-7, -6, -5, -4, -3, -2, -1}));
    EXPECT_EQ(live, 1) << "today";
    for (std::size_t i = 0; i < panes.size(); ++i) {
        auto* trend = dynamic_cast<CCutStockTrend*>(panes[i]->GetCurrentPane());
        ASSERT_NE(trend, nullptr) << i;
        EXPECT_FALSE(trend->IsMultiDay()) << "one day per pane";
        EXPECT_EQ(trend->HasStyle(kTrendStyleDated) != 0, i + 1 < panes.size()) << i;
    }
}

TEST_F(ReportViewsTest, TheRankingTitleAndTheExRightsToggle)
{
    auto* page = Make<CViewMulti>();
    page->SetMultiMode(CViewMulti::kModeRanking);
    EXPECT_EQ(page->GetTitleText().substr(page->GetTitleText().size() - std::string("综合排名").size()), "综合排名");
    page->SetMultiMode(CViewMulti::kModeMultiPeriod);
    EXPECT_EQ(page->GetTitleText(), "多周期组合");

    CPublicData* data = GetPublicData();
    data->ClearOptions(0x40000 | 0x80000, 0);
    page->ApplyExRightsCommand(29925);
    EXPECT_TRUE(data->HasOptions(0x40000, 0));
    page->ApplyExRightsCommand(29925);
    EXPECT_FALSE(data->HasOptions(0x40000, 0));
    page->ApplyExRightsCommand(29926);
    EXPECT_TRUE(data->HasOptions(0x40000 | 0x80000, 0));
    page->ApplyExRightsCommand(29928);
    EXPECT_FALSE(data->HasOptions(0x40000, 0));
    EXPECT_FALSE(data->HasOptions(0x80000, 0));
    page->destroy();
}

} // namespace report_views_local

#include "tools/quoteserver/QuoteServer.h"

namespace report_views_stand_in_local {

using report_views_local::ReportViewsTest;

// The stand-in answers each view's own request; the answer fills the view's grid.
TEST_F(ReportViewsTest, BothRankingViewsFillFromTheStandInsAnswers)
{
    auto deliver = [](CViewCutPage* view, const std::vector<std::uint8_t>& answer) {
        CommEventRecord event;
        event.word4 = 4;
        event.data = answer.data();
        event.received = int(answer.size());
        event.total = event.received;
        view->OnAcceptData(0, &event);
    };
    auto* market = Make<CViewSortReport>(plat::Rect{0, 0, 400, 300});
    formula::FormulaParamInfo record = Ranking(1);
    market->SetCurrentCode(&record);
    ASSERT_EQ(market->CreateContent(&record), 1);
    const std::vector<std::uint8_t> answer = quoteserver::PagedRankingAnswer(market->BuildRankingRequest(3), 1);
    ASSERT_GE(answer.size(), 28u + 16u);
    deliver(market, answer);
    EXPECT_NE(market->GetRankingGrid()->GetRowStock(1), nullptr);

    auto* block = Make<CViewBlockSortReport>(plat::Rect{0, 0, 400, 300});
    formula::FormulaParamInfo blockRecord = Ranking(2);
    blockRecord.market = 0x110E;
    std::memcpy(blockRecord.code, "880301", 6);
    block->SetCurrentCode(&blockRecord);
    ASSERT_EQ(block->CreateContent(&blockRecord), 1);
    const std::vector<std::uint8_t> blockAnswer = quoteserver::PagedRankingAnswer(block->BuildRankRequest(3), 1);
    ASSERT_GE(blockAnswer.size(), 28u + 16u);
    deliver(block, blockAnswer);
    EXPECT_NE(block->GetRankingGrid()->GetRowStock(1), nullptr);
}

} // namespace report_views_stand_in_local

#include "view/core/ContentItem.h"
#include "dialogs/settings/KeyTables.h"
#include "view/views/ViewBlockPage.h"

namespace report_views_helpers_local {

using report_views_local::ReportViewsTest;

TEST_F(ReportViewsTest, AnyPageGoingClosesTheFinanceDialogWhileTheKeyTablesStay)
{
    SetHotKey(0, 0x71, 7);
    const std::size_t keys = GetKeyMapSize();
    ASSERT_GT(keys, 0u);
    auto* opener = Make<CViewReport>();
    ASSERT_EQ(opener->OpenFinanceDialog(false, Share(0)), 1);
    ASSERT_NE(GetFinanceDialog(), nullptr);
    {
        // Neither current nor the dialog's opener.
        CViewCutPage other;
        ASSERT_TRUE(other.createView(*child, plat::Rect{0, 0, 10, 10}, 7300, nullptr));
        SetLastClickedPage(opener);
    }
    EXPECT_EQ(GetFinanceDialog(), nullptr);
    EXPECT_EQ(GetKeyMapSize(), keys);
    EXPECT_EQ(GetLastClickedPage(), opener);
    {
        CViewCutPage clicked;
        SetLastClickedPage(&clicked);
    }
    EXPECT_EQ(GetLastClickedPage(), nullptr);
    ClearKeyMaps();
}

TEST_F(ReportViewsTest, ReleasingTheInsertionMenusBeforeTheyExistChangesNothing)
{
    DestroyContentMenus();
    ReleaseInsertContentMenus();
    EXPECT_EQ(GetContentMenu(), nullptr);
    EXPECT_EQ(FindContentItem(40606), nullptr);
    BuildContentMenu();
    EXPECT_NE(FindContentItem(40606), nullptr);
    ReleaseInsertContentMenus();
    EXPECT_EQ(GetContentMenu(), nullptr);
    EXPECT_EQ(FindContentItem(40606), nullptr);
}

// A page that answers a request of its own.
class RequestingPage : public CViewCutPage {
public:
    static constexpr std::uint8_t kRequest[] = {0x01, 0x02, 0x03, 0x04};
    std::vector<std::uint8_t> request{std::begin(kRequest), std::end(kRequest)};
    int asked = 0;
    std::uint8_t* BuildRequest(StockUserInfo**, std::uint8_t, int* length, int, int, std::vector<std::uint8_t*>*,
                               std::vector<std::uint16_t>*) override
    {
        ++asked;
        *length = int(request.size());
        return request.data();
    }
};

TEST_F(ReportViewsTest, ABlockPageSendsItsRequestPagesRequestsTogether)
{
    int sent = 0;
    SetDataRequestSenderForTests([&](const std::uint8_t*, int length, std::uint32_t, int) {
        ++sent;
        return length;
    });
    auto* block = Make<CViewBlockPage>();
    EXPECT_EQ(block->OnCodeSelected(13, Share(0), 2, 0), 0);
    EXPECT_EQ(sent, 0);
    RequestingPage a, b;
    block->AddRequestPage(&a);
    block->AddRequestPage(&b);
    EXPECT_EQ(block->OnCodeSelected(13, Share(0), 2, 0), 2);
    EXPECT_EQ(a.asked, 1);
    EXPECT_EQ(b.asked, 1);
    EXPECT_EQ(sent, 1);
    // Source 0 collects and sends nothing.
    block->OnCodeSelected(13, Share(0), 0, 0);
    EXPECT_EQ(sent, 1);
}

} // namespace report_views_helpers_local
