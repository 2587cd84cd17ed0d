// The market quote list: header-title sections, block patterns, opening, ranking and names.
#include "tests/quote/GridTableTestSupport.h"

#include "common/settings/KtConfigBase.h"
#include "common/settings/PublicData.h"
#include "platform/base/File.h"
#include "platform/ui/Messages.h"
#include "controls/grid/ColumnDictionary.h"
#include "quote/pages/GridTableReport.h"
#include "view/ViewCutPage.h"

#include <fstream>
#include <set>
#include <sstream>

#include "controls/StyleTemplateFiles.h"
#include "platform/controls/Menu.h"

namespace grid_table_report_local {

using gridtabletest::GridTableFixture;

TEST(GridTableReportMatchTest, MarketSectionsPreferTheExactThenTheLastDigitWildcard)
{
    using quotereport::MatchHeaderSection;
    EXPECT_EQ(MatchHeaderSection({"110*", "1101", "1***"}, "1101", ""), "1101");
    EXPECT_EQ(MatchHeaderSection({"1***", "110*"}, "1101", ""), "110*");
    EXPECT_EQ(MatchHeaderSection({"110*", "1***"}, "1101", ""), "110*");
    EXPECT_EQ(MatchHeaderSection({"a110*", "b110*"}, "1101", ""), "b110*");
    EXPECT_EQ(MatchHeaderSection({"1***"}, "1101", ""), "1***");
    EXPECT_EQ(MatchHeaderSection({"2***"}, "1101", ""), "");
    // The name pass runs only when the market pass took nothing.
    EXPECT_EQ(MatchHeaderSection({"*BC", "1***"}, "1101", "ABC300"), "1***");
    EXPECT_EQ(MatchHeaderSection({"XYZ,*BC"}, "", "abc300"), "XYZ,*BC");
}

TEST(GridTableReportMatchTest, BlockNamePatterns)
{
    const struct {
        const char* pattern;
        bool match;
    } cases[] = {{"*BC", true}, {"ABC*", true}, {"*ABC", false}, {"300*", false}, {"BC3", true}, {"*", false}};
    for (const auto& c : cases) EXPECT_EQ(quotereport::MatchNamePattern(c.pattern, "ABC300"), c.match) << c.pattern;
}

TEST(GridTableReportMatchTest, MarketTextOfTheSignedWord)
{
    EXPECT_EQ(quotereport::MarketSelectorText(0x8100), "8100");
    EXPECT_EQ(quotereport::MarketSelectorText(0x1101), "1101");
    EXPECT_EQ(quotereport::MarketSelectorText(0x0a0b), "a0b");  // three characters stay as printed
    EXPECT_EQ(quotereport::MarketSelectorText(0x5abc), "5ABC");
}

TEST(GridTableReportMatchTest, RankStepsWrapAtBothEnds)
{
    const std::vector<int> ids(std::begin(quotereport::kRankingViewIds), std::end(quotereport::kRankingViewIds));
    std::vector<int> seen;
    int id = 10057;
    for (int i = 0; i < 6; ++i) {
        id = quotereport::StepRankId(ids, id, false);
        seen.push_back(id);
    }
    EXPECT_EQ(seen, (std::vector<int>{10070, 10051, 10060, 10067, 10071, 10057}));
    EXPECT_EQ(quotereport::StepRankId(ids, 10057, true), 10071);
    EXPECT_EQ(quotereport::StepRankId(ids, 10071, false), 10057);
    EXPECT_EQ(quotereport::StepRankId(ids, 12345, false), -1);
    EXPECT_EQ(quotereport::StepRankId({1, 2, 1, 3}, 1, false), 3);  // after the last occurrence
    EXPECT_EQ(quotereport::StepRankId({2, 1, 3, 1}, 1, true), 2);   // before the first
}

// Keeps the registered messages it receives.
class MessageHost : public gridtest::HostWindow {
public:
    std::vector<plat::Msg> received;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg >= 0xC000) received.push_back(plat::Msg{0, msg, w, l, {}});
        return gridtest::HostWindow::onMessage(msg, w, l);
    }
};

// The report grid with the child frame's code listing replaced.
class TestReportGrid : public CGridTableReport {
public:
    std::map<std::uint16_t, std::vector<StockUserInfo*>> markets;
    int enumerations = 0;
    int sends = 0;
    int lastSortColumn = -2;
    int rowRequests = 0;
    bool HasCodeSource() override { return true; }
    void RequestRowData() override
    {
        ++rowRequests;
        CGridTableReport::RequestRowData();
    }
    bool HasMarketType(std::uint16_t market) override
    {
        return markets.find(market) != markets.end() && unlisted.count(market) == 0;
    }
    std::set<std::uint16_t> unlisted;  // types the exchange doesn't list, though the lookup answers them
    int EnumerateRequestCodes(const RequestInfo& record, std::vector<StockUserInfo*>* out, int*) override
    {
        ++enumerations;
        const auto& list = markets[record.market];
        out->insert(out->end(), list.begin(), list.end());
        return static_cast<int>(list.size());
    }
    void SendRequest(int sortColumn, int, int) override
    {
        ++sends;
        lastSortColumn = sortColumn;
    }
};

class GridTableReportTest : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        report.markets[0x1101] = {Share(0), Share(1), Share(2)};
        report.markets[0x1201] = {Stock("000001", 0x1201)};
        report.markets[0x1206] = {Share(3)};
        report.markets[0x120B] = {Share(4), Share(5)};
        report.Create(plat::Rect{0, 0, 600, 500}, &messageHost, 1002);
    }
    void TearDown() override
    {
        report.destroy();
        GridTableFixture::TearDown();
    }
    static RequestInfo Market(std::uint16_t market, std::int32_t kind = 130)
    {
        RequestInfo r;
        r.first = kind;
        SetRequestClassBits(r, kSourceMarket);
        r.market = market;
        return r;
    }
    std::vector<std::uint16_t> ColumnIds()
    {
        std::vector<std::uint16_t> ids;
        for (qzTableColume* c : report.columns) ids.push_back(static_cast<std::uint16_t>(c->columnId));
        return ids;
    }
    MessageHost messageHost;
    TestReportGrid report;
};

TEST_F(GridTableReportTest, ReopeningTheSameMarketKeepsTheRows)
{
    const RequestInfo r = Market(0x1101);
    EXPECT_EQ(report.OpenRequest(&r, 0), 1);
    EXPECT_EQ(report.rowStocks.size(), static_cast<std::size_t>(report.GetFixedRowCount()) + 3);
    EXPECT_EQ(report.OpenRequest(&r, 0), 3);
    EXPECT_EQ(report.enumerations, 1);
    // Forced, as a header click reopens it.
    EXPECT_EQ(report.OpenRequest(&r, 0, true), 1);
    EXPECT_EQ(report.enumerations, 2);
}

// A market whose opening finds no instrument says so over its empty body, plain or ranked (the
// ranking's rows wait for the answer but the market has none); one with instruments says nothing,
// also while its ranked rows wait for the answer, and the words go when another market opens. A
// type the exchange's slots don't list, for which the lookup stands another list of the exchange,
// has none.
TEST_F(GridTableReportTest, AMarketWithoutInstrumentsSaysSo)
{
    ASSERT_NE(FindBourseOfMarket(0x1105), nullptr);
    ASSERT_NE(Stock("000001", 0x110E), nullptr);
    report.markets[0x1104] = {};
    report.markets[0x1105] = {Stock("000001", 0x110E)};
    const struct {
        const char* what;
        std::uint16_t market;
        std::int32_t kind;
        bool unlisted;  // missing from the exchange's type slots
        const char* hint;
    } cases[] = {
        {"the Shanghai funds", 0x1104, 130, false, "该市场暂无品种"},
        {"the Shanghai A shares", 0x1101, 130, false, ""},
        {"the Shanghai funds ranked", 0x1104, kRequestKindBlock, false, "该市场暂无品种"},
        {"the Shanghai A shares ranked", 0x1101, kRequestKindBlock, false, ""},
        {"a market the tables don't know", 0x1F0F, 130, false, "该市场暂无品种"},
        {"a type the exchange doesn't list", 0x1105, 130, true, "该市场暂无品种"},
        {"the same ranked", 0x1105, kRequestKindBlock, true, "该市场暂无品种"},
        {"a type missing from the slots whose own instruments are found", 0x1101, 130, true, ""},
    };
    for (const auto& c : cases) {
        report.unlisted.clear();
        if (c.unlisted) report.unlisted.insert(c.market);
        const RequestInfo r = Market(c.market, c.kind);
        report.OpenRequest(&r, 0, true);
        EXPECT_EQ(report.EmptyHintText(), c.hint) << c.what;
        const std::size_t fixed = std::size_t(report.GetFixedRowCount());
        if (*c.hint) {
            EXPECT_EQ(report.rowStocks.size(), fixed) << c.what;
        } else {
            EXPECT_GT(report.rowStocks.size(), fixed) << c.what;
        }
    }
}

TEST_F(GridTableReportTest, ShenzhenAListsAlsoHoldTheOtherTwoMarkets)
{
    const RequestInfo r = Market(0x1201);
    report.OpenRequest(&r, 0);
    const int fixed = report.GetFixedRowCount();
    ASSERT_EQ(report.rowStocks.size(), static_cast<std::size_t>(fixed) + 4);
    EXPECT_EQ(report.rowStocks[fixed], Stock("000001", 0x1201));
    EXPECT_EQ(report.rowStocks[fixed + 1], Share(3));
    EXPECT_EQ(report.rowStocks[fixed + 3], Share(5));
    EXPECT_EQ(report.enumerations, 3);
}

TEST_F(GridTableReportTest, ShenzhenAListsOnlyTheBoardsTheExchangeHasEachInstrumentOnce)
{
    // Without the third board, and with a share the exchange lists twice.
    report.markets.erase(0x120B);
    report.markets[0x1206] = {Share(3), Stock("000001", 0x1201), Share(3)};
    const RequestInfo r = Market(0x1201);
    report.OpenRequest(&r, 0);
    const int fixed = report.GetFixedRowCount();
    ASSERT_EQ(report.rowStocks.size(), static_cast<std::size_t>(fixed) + 2);
    EXPECT_EQ(report.rowStocks[fixed], Stock("000001", 0x1201));
    EXPECT_EQ(report.rowStocks[fixed + 1], Share(3));
    EXPECT_EQ(report.enumerations, 2) << "a board the exchange lacks is not asked for";
}

TEST_F(GridTableReportTest, TheRankingViewStartsRankedByChangePercent)
{
    const RequestInfo r = Market(0x1101, kRequestKindBlock);
    report.OpenRequest(&r, 0);
    EXPECT_EQ(report.sortFieldId, 10057);
    EXPECT_EQ(report.sorting.column, report.m_nFixedColCount);
    EXPECT_FALSE(report.sorting.ascending);
    const RequestInfo plain = Market(0x1101);
    report.OpenRequest(&plain, 0);
    EXPECT_EQ(report.sortFieldId, -1);
    EXPECT_EQ(report.sorting.column, -1);
}

TEST_F(GridTableReportTest, RankKeysStepThroughTheRankingViewColumns)
{
    // The built-in layout keeps the full stock group, so every rank column has an entry.
    report.layoutName = quotereport::kDefaultLayout;
    const RequestInfo r = Market(0x1101, kRequestKindBlock);
    report.OpenRequest(&r, 0);
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        report.OnKeyDown(plat::VK_DIVIDE, 1, 0);
        seen.push_back(report.sortFieldId);
    }
    EXPECT_EQ(seen, (std::vector<int>{10070, 10051, 10060, 10067, 10071, 10057}));
    report.OnKeyDown(plat::VK_MULTIPLY, 1, 0);
    EXPECT_EQ(report.sortFieldId, 10071);
    EXPECT_EQ(report.sends, 7);
    // The rank column follows the fixed columns.
    const std::vector<std::uint16_t> ids = ColumnIds();
    ASSERT_GT(ids.size(), static_cast<std::size_t>(report.m_nFixedColCount));
    EXPECT_EQ(ids[static_cast<std::size_t>(report.m_nFixedColCount)], 10071);
}

// The column chooser writes a layout from the shown columns: a ranked table's rank column goes
// back to its place in the layout, not beside the fixed columns where the ranking shows it.
TEST_F(GridTableReportTest, TheLayoutsOrderPutsTheRankColumnBackInItsPlace)
{
    report.layoutName = quotereport::kDefaultLayout;
    const RequestInfo r = Market(0x1101, kRequestKindBlock);
    report.OpenRequest(&r, 0);
    ASSERT_EQ(report.sortFieldId, 10057);
    report.LoadColumns(quotereport::kDefaultLayout);
    const std::vector<std::uint16_t> shown = ColumnIds();
    ASSERT_GT(shown.size(), static_cast<std::size_t>(report.m_nFixedColCount));
    ASSERT_EQ(shown[static_cast<std::size_t>(report.m_nFixedColCount)], 10057);
    const std::vector<std::uint16_t> layout = report.LayoutColumnIds();
    std::vector<std::uint16_t> a = shown, b = layout;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << "the same columns";
    const auto at = [&](std::uint16_t id) { return std::find(layout.begin(), layout.end(), id) - layout.begin(); };
    EXPECT_GT(at(10057), at(10056)) << "涨幅% after 卖价, as the built-in layout has it";
    const RequestInfo plain = Market(0x1101);
    report.OpenRequest(&plain, 0);
    report.LoadColumns(quotereport::kDefaultLayout);
    EXPECT_EQ(report.LayoutColumnIds(), ColumnIds()) << "unsorted: the shown order";
}

// A ranking's column stands beside the fixed ones only while the ranking lasts: the next
// market's table shows the layout's own order again, a new ranking its own column.
TEST_F(GridTableReportTest, TheRankColumnLeavesItsPlaceWithTheRanking)
{
    report.layoutName = quotereport::kDefaultLayout;
    const RequestInfo plain = Market(0x1101);
    report.OpenRequest(&plain, 0);
    report.LoadColumns(quotereport::kDefaultLayout);
    const std::vector<std::uint16_t> layout = ColumnIds();
    const auto fixed = static_cast<std::size_t>(report.m_nFixedColCount);
    ASSERT_GT(layout.size(), fixed);
    ASSERT_NE(layout[fixed], 10057);
    const auto beside = [&] { return ColumnIds().size() > fixed ? int(ColumnIds()[fixed]) : -1; };
    const RequestInfo ranking = Market(0x1101, kRequestKindBlock);
    for (const std::uint16_t market : {0x1101, 0x1100, 0x1201}) {
        report.OpenRequest(&ranking, 0);
        report.LoadColumns(quotereport::kDefaultLayout);
        ASSERT_EQ(beside(), 10057);
        const RequestInfo next = Market(market);
        report.OpenRequest(&next, 0);
        EXPECT_EQ(ColumnIds(), layout) << std::hex << market;
    }
    // Another rank key keeps the ranking with its own column; the next market ends it.
    report.OpenRequest(&ranking, 0);
    report.LoadColumns(quotereport::kDefaultLayout);
    report.OnKeyDown(plat::VK_DIVIDE, 1, 0);
    EXPECT_EQ(beside(), 10070);
    report.OpenRequest(&ranking, 0, true);
    EXPECT_EQ(beside(), 10057) << "the ranking page opened again ranks by 涨幅% again";
    report.OpenRequest(&plain, 0);
    EXPECT_EQ(ColumnIds(), layout);
}

TEST_F(GridTableReportTest, RankKeysWithoutARankColumnGoToTheGrid)
{
    const RequestInfo r = Market(0x1101);
    report.OpenRequest(&r, 0);
    EXPECT_FALSE(report.HandleRankKey(plat::VK_DIVIDE));
    EXPECT_EQ(report.sends, 0);
}

TEST_F(GridTableReportTest, RankMenuCommandsComeFromTheProfile)
{
    RankMenuItemRecord item;
    item.columnId = 10060;
    item.descendingCommand = 27001;
    item.ascendingCommand = 27002;
    ASSERT_TRUE(IniWriteHexBlock(quotereport::kRankMenuSection, "10060", &item, sizeof item,
                                 CPublicData::MainProfilePath()));
    const RequestInfo r = Market(0x1101);
    report.OpenRequest(&r, 0);
    report.OnRankMenuCommand(27002);
    EXPECT_EQ(report.sortFieldId, 10060);
    EXPECT_TRUE(report.sorting.ascending);
    EXPECT_EQ(report.sends, 1);
    report.OnRankMenuCommand(27001);
    EXPECT_FALSE(report.sorting.ascending);
    report.OnRankMenuCommand(99999);  // no record: nothing changes
    EXPECT_EQ(report.sends, 2);
}

TEST_F(GridTableReportTest, TheDefaultLayoutShowsTheBuiltInColumns)
{
    report.LoadColumns("缺省");
    const std::vector<std::uint16_t> ids = ColumnIds();
    for (std::uint16_t id : {10058, 10047, 10049, 10057, 10060})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_EQ(report.layoutName, "缺省");
}

TEST_F(GridTableReportTest, GridNamesByMarket)
{
    const struct {
        std::uint16_t market;
        const char* name;
    } cases[] = {{0x1101, "上海Ａ股报价表"}, {0x1102, "上海Ｂ股报价表"}, {0x1203, "深圳国债报价表"}, {0x4000, "报价表"}};
    for (const auto& c : cases) {
        report.requestInfo.market = c.market;
        EXPECT_EQ(report.GetGridName(), c.name);
    }
    EXPECT_EQ(report.GetOptionId(), 26188);
}

TEST_F(GridTableReportTest, HeaderTitlesComeFromTheMatchingSection)
{
    {
        std::ofstream out(box.dir() + "Setting/TableColMap.cfg");
        out << "[110*]\n10049=成交价\n[1101]\n10049=最新\n10057=\n[1***]\n10049=价\n";
    }
    const RequestInfo r = Market(0x1101);
    report.LoadHeaderTitles(&r);
    ASSERT_EQ(report.m_mapColTitles.count(10049), 1u);
    EXPECT_EQ(report.m_mapColTitles[10049], "最新");
    EXPECT_EQ(report.m_mapColTitles.count(10057), 0u);
    report.LoadHeaderTitles(nullptr);
    EXPECT_TRUE(report.m_mapColTitles.empty());
}

TEST_F(GridTableReportTest, ThreeClicksOnAHeaderCycleDescendingAscendingUnsorted)
{
    GridTableInfo info;
    info.flags = kTableColumns;
    info.name = "缺省";
    report.SetupTable(&info);
    const RequestInfo r = Market(0x1101);
    report.OpenRequest(&r, 0);
    const int col = report.GetColumnIndexById(10057);
    ASSERT_GT(col, 1);
    const plat::MsgId tab = plat::registerMessage("BCGM_ONCHANGE_ACTIVE_TAB");
    messageHost.received.clear();
    report.OnFixedRowClick(CCellID(0, col), -1);
    EXPECT_FALSE(report.sorting.ascending);
    EXPECT_EQ(report.sends, 1);
    report.OnFixedRowClick(CCellID(0, col), -1);
    EXPECT_TRUE(report.sorting.ascending);
    EXPECT_EQ(report.sends, 2);
    report.OnFixedRowClick(CCellID(0, col), -1);
    EXPECT_EQ(report.sends, 2);
    int tabs = 0;
    for (const auto& m : messageHost.received)
        if (m.message == tab && m.wParam == 0 && m.lParam == 0) ++tabs;
    EXPECT_EQ(tabs, 1);
}

TEST_F(GridTableReportTest, TheCodeAndNameColumnsAreAsWideAsTheWidestCodeAndNameTheyList)
{
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("外汇", 0x8100, 20051215, 1, {{"基本汇率", 0x8101, 2, 0}},
                                                    {{"美元日元美元日元", 0x8101, "WWWWWW", 1500, 0},
                                                     {"欧元美元", 0x8101, "EURUSD", 1085, 0}})),
              nullptr);
    report.markets[0x8101] = {Stock("WWWWWW", 0x8101), Stock("EURUSD", 0x8101)};
    GridTableInfo info;
    info.flags = kTableColumns;
    info.name = "缺省";
    report.SetupTable(&info);
    const RequestInfo shares = Market(0x1101);
    report.OpenRequest(&shares, 0);
    const int col = report.GetColumnIndexById(quotecol::kCode);
    ASSERT_GE(col, 0);
    const int digits = report.sizes.GetColumnWidth(col);
    EXPECT_GE(digits, report.cellPainter.GetStringExtent(1, col, "600000", nullptr).cx);
    const RequestInfo pairs = Market(0x8101);
    report.OpenRequest(&pairs, 0);
    const int letters = report.cellPainter.GetStringExtent(1, col, "WWWWWW", nullptr).cx;
    ASSERT_GT(letters, digits) << "the case needs a code wider than the column";
    EXPECT_GE(report.sizes.GetColumnWidth(col), letters);
    const int nameCol = report.GetColumnIndexById(quotecol::kName);
    const int name = report.cellPainter.GetStringExtent(1, nameCol, "美元日元美元日元", nullptr).cx;
    EXPECT_GE(report.sizes.GetColumnWidth(nameCol), name);
    // A sort reloads the columns: the widths stay.
    report.OnFixedRowClick(CCellID(0, report.GetColumnIndexById(10057)), -1);
    EXPECT_GE(report.sizes.GetColumnWidth(col), letters);
    EXPECT_GE(report.sizes.GetColumnWidth(nameCol), name);
}

TEST_F(GridTableReportTest, RowsLeftEmptyForARankingAskForItWhenNoneCame)
{
    GridTableInfo info;
    info.flags = kTableColumns;
    info.name = "缺省";
    report.SetupTable(&info);
    const RequestInfo ranking = Market(0x1101, kRequestKindBlock);
    report.OpenRequest(&ranking, 0);
    ASSERT_FALSE(report.rankingWait.Waiting()) << "the first opening lists the rows";
    // Opened again ranked by 涨幅%: the rows wait for the ranking, which nothing has asked for.
    report.OpenRequest(&ranking, 0, true);
    ASSERT_TRUE(report.RowsAwaitRanking());
    ASSERT_TRUE(report.rankingWait.Waiting());
    const int before = report.sends;
    report.OnTimer(report.rankingWait.TimerHandle());
    EXPECT_EQ(report.sends, before + 1);
    EXPECT_EQ(report.lastSortColumn, report.sorting.column);
    EXPECT_TRUE(report.rankingWait.Waiting()) << "still waiting";
}

// A table opened from a menu rebuilds its page without a request: its rows would keep their
// closes only unless they ask for their quotes themselves.
TEST_F(GridTableReportTest, ListedRowsNobodyAskedForAskTheirQuotes)
{
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("国内期货", 0x4000, 20051215, 1, {{"沪铜", 0x4001, 1, 0}},
                                                    {{"沪铜连续", 0x4001, "CU0000", 69965, 0}})),
              nullptr);
    report.markets[0x4001] = {Stock("CU0000", 0x4001)};
    GridTableInfo info;
    info.flags = kTableColumns;
    info.name = "缺省";
    report.SetupTable(&info);
    struct Case {
        const char* what;
        std::uint16_t market;
        bool askedMeanwhile;
        int rowRequests;
    };
    const Case cases[] = {
        {"futures variety, nothing asked", 0x4001, false, 1},
        {"shares, nothing asked", 0x1101, false, 1},
        {"futures variety, the page asked", 0x4001, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RequestInfo market = Market(c.market);
        report.OpenRequest(&market, 0, true);
        ASSERT_GT(report.m_nRowCount, report.m_nFixedRowCount);
        ASSERT_TRUE(report.rowQuotes.Running());
        if (c.askedMeanwhile) {
            std::uint16_t length = 0;
            report.BuildRequest(&length, 1, 0);
        }
        const int before = report.rowRequests;
        report.OnTimer(report.rowQuotes.Handle());
        EXPECT_EQ(report.rowRequests - before, c.rowRequests);
        EXPECT_FALSE(report.rowQuotes.Running()) << "asked once";
    }
    // Rows waiting for a ranking are left to the ranking's own ask again.
    const RequestInfo ranking = Market(0x1101, kRequestKindBlock);
    report.OpenRequest(&ranking, 0);
    report.OpenRequest(&ranking, 0, true);
    ASSERT_TRUE(report.RowsAwaitRanking());
    EXPECT_FALSE(report.rowQuotes.Running());
}

} // namespace grid_table_report_local

namespace grid_table_report_menu_local {

using namespace grid_table_report_local;

class GridTableReportMenuTest : public GridTableReportTest {
protected:
    void TearDown() override
    {
        plat::setMenuTrackHook({});
        GridTableReportTest::TearDown();
    }
    void WriteLayouts(const std::string& text)
    {
        std::ofstream out(GetTemplateFilePath(4), std::ios::binary);
        out << text;
    }
};

TEST_F(GridTableReportMenuTest, TheHeaderMenuListsTheLayoutsWithTheCurrentMarked)
{
    WriteLayouts("[A]\n0=10058\n[B]\n0=10047\n[A]\n1=10049\n");
    report.SetFixedLayoutName("A");
    std::vector<int> ids;
    std::uint32_t radio = 0;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        for (int i = 0; i < menu.getMenuItemCount(); ++i) {
            const int id = menu.getMenuItemId(i);
            if (id >= 27448 && id <= 27467) {
                ids.push_back(id);
                if (menu.getMenuState(static_cast<std::uint32_t>(id), plat::MF_BYCOMMAND) & plat::MF_CHECKED)
                    radio = static_cast<std::uint32_t>(id);
            }
        }
        return 27438;
    });
    report.ShowHeaderMenu({0, 0}, "");
    std::vector<std::string> names;
    ReadTemplateSectionNames(names, 4);
    ASSERT_EQ(names.size(), 3u) << "a repeated section is listed again";
    EXPECT_EQ(ids, (std::vector<int>{27448, 27449, 27450}));
    EXPECT_EQ(radio, 27450u);
    EXPECT_EQ(report.m_dwGridFlags & 0x400F, 0x4001u);
}

TEST_F(GridTableReportMenuTest, TwentyFiveLayoutsListTwenty)
{
    std::string text;
    for (int i = 0; i < 25; ++i) text += "[L" + std::to_string(i) + "]\n0=10058\n";
    WriteLayouts(text);
    int count = 0;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        for (int i = 0; i < menu.getMenuItemCount(); ++i) {
            const int id = menu.getMenuItemId(i);
            if (id >= 27448 && id <= 27467) ++count;
        }
        return 0;
    });
    report.ShowHeaderMenu({0, 0}, "");
    EXPECT_EQ(count, 20);
}

TEST_F(GridTableReportMenuTest, APlainQuoteGridShowsNoHeaderMenu)
{
    bool shown = false;
    plat::setMenuTrackHook([&](const plat::Menu&) -> std::uint32_t {
        shown = true;
        return 0;
    });
    grid.ShowHeaderMenu({0, 0}, "");
    EXPECT_FALSE(shown);
}

TEST_F(GridTableReportMenuTest, SavingTheColumnOrderRewritesOnlyTheLayoutsSection)
{
    WriteLayouts("[A]\n0=10058\n1=10047\n[B]\n0=10049\n");
    report.SetFixedLayoutName("A");
    GridTableInfo info;
    info.flags = kTableColumns;
    info.name = "A";
    report.SetupTable(&info);
    report.SaveColumnOrder();
    std::ifstream in(GetTemplateFilePath(4));
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    EXPECT_NE(text.find("[B]\n0=10049\n"), std::string::npos);
    EXPECT_NE(text.find("[A]\r\n0="), std::string::npos);
    EXPECT_EQ(text.find("[A]", text.find("[A]") + 1), std::string::npos);
}

} // namespace grid_table_report_menu_local

namespace grid_table_report_fixed_local {

using namespace grid_table_report_local;

class NoLayoutsReport : public TestReportGrid {
public:
    bool UsesColumnLayouts() override { return false; }
};

TEST_F(GridTableReportTest, AGridWithoutLayoutsAlwaysLoadsTheDefault)
{
    NoLayoutsReport fixed;
    fixed.Create(plat::Rect{0, 0, 300, 200}, &messageHost, 1005);
    fixed.LoadColumns("A");
    EXPECT_EQ(fixed.layoutName, "缺省");
    // Ids the dictionary lacks are left out; the known ones are all there.
    EXPECT_NE(fixed.GetColumnIndexById(10058), -1);
    EXPECT_NE(fixed.GetColumnIndexById(10060), -1);
    bool shown = false;
    plat::setMenuTrackHook([&](const plat::Menu&) -> std::uint32_t {
        shown = true;
        return 0;
    });
    fixed.ShowHeaderMenu({0, 0}, "");
    plat::setMenuTrackHook({});
    EXPECT_FALSE(shown);
    fixed.destroy();
}

} // namespace grid_table_report_fixed_local

namespace grid_table_report_group_local {
using namespace grid_table_report_local;

TEST_F(GridTableReportTest, ALayoutNamedAfterAColumnGroupMakesItTheBaseGroup)
{
    struct Case {
        const char* layout;
        const char* group;
    };
    const Case cases[] = {
        {"国内期货", "国内期货"},
        {"自选", "自选"},
        {quotereport::kDefaultLayout, "股票行情字段"},  // no group of that name: kept
        {"我的布局", "股票行情字段"},
    };
    for (const Case& c : cases) {
        g_BaseColumnGroup = "股票行情字段";
        report.LoadColumns(c.layout);
        EXPECT_EQ(g_BaseColumnGroup, c.group) << c.layout;
        EXPECT_EQ(report.layoutName, c.layout) << c.layout;
    }
}

TEST_F(GridTableReportTest, AFuturesTableWithoutASavedLayoutShowsOpenInterestAndSettlement)
{
    struct Case {
        const char* layout;
        std::uint16_t market;
        bool futures;
    };
    const Case cases[] = {
        {"国内期货", 0x1101, true},
        {"外盘期货", 0x1101, true},
        {"自选", 0x1101, false},
        {quotereport::kDefaultLayout, 0x1101, false},
        {"自选", 0x4001, true},  // the table's layout, a futures variety shown in it
        {"自选", 0x5300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << " " << std::hex << c.market);
        g_BaseColumnGroup = "股票行情字段";
        report.requestInfo.market = c.market;
        report.LoadColumns(c.layout);
        int col = -1;
        for (const std::uint16_t id : {10172, 10180})
            EXPECT_EQ(report.FindColumnById(id, &col) != nullptr, c.futures) << id;
        EXPECT_NE(report.FindColumnById(quotecol::kPrice, &col), nullptr);
        EXPECT_NE(report.FindColumnById(quotecol::kName, &col), nullptr);
    }
}

// Each content fits the code and name columns to its own names: a market of long names shown
// before leaves no wider 名称 behind (the widening went into the layout's stored widths).
TEST_F(GridTableReportTest, EachContentFitsItsOwnNames)
{
    StockUserInfo longName;
    longName.key = CodeInfo(0x1202, "000099");
    longName.setName("一个名字很长很长的股票");
    report.markets[0x1202] = {&longName};
    const auto show = [&](std::uint16_t market) {
        const RequestInfo r = Market(market);
        report.SetRequestInfo(&r);
        GridTableInfo info;
        info.flags = kTableColumns;
        info.name = "缺省";
        report.SetupTable(&info);
        report.OpenRequest(&r, 0, true);
        return report.sizes.GetColumnWidth(report.GetColumnIndexById(quotecol::kName));
    };
    const int shares = show(0x1101);
    ASSERT_GT(shares, 0);
    const int wide = show(0x1202);
    EXPECT_GT(wide, shares);
    EXPECT_EQ(show(0x1101), shares);
    // The layout's stored width is the user's, not the fit's.
    EXPECT_EQ(show(0x1202), wide);
}

} // namespace grid_table_report_group_local

namespace grid_table_report_refresh_local {
using namespace grid_table_report_local;

class RefreshPage : public CViewCutPage {
public:
    ~RefreshPage() override { destroy(); }
};

TEST_F(GridTableReportTest, NothingIsAskedForWhileAPageFileLoads)
{
    RefreshPage page;
    ASSERT_TRUE(page.createView(messageHost, plat::Rect{0, 0, 600, 500}, 20, nullptr));
    TestReportGrid inPage;
    inPage.markets = report.markets;
    inPage.Create(plat::Rect{0, 0, 500, 400}, &page, 1020);
    const RequestInfo ranking = Market(0x1101, kRequestKindBlock);
    inPage.OpenRequest(&ranking, 0);
    const int before = inPage.sends;
    SetRequestTarget(0);
    inPage.OnRefreshDisplay(0, 0);
    EXPECT_EQ(inPage.sends, before);
    SetRequestTarget(1);
    inPage.OnRefreshDisplay(0, 0);
    EXPECT_EQ(inPage.sends, before + 1);  // the ranking of the rank column
    inPage.destroy();
}

TEST_F(GridTableReportTest, RowRequestsRankTheSortColumnUnlessItWasSortedHere)
{
    const RequestInfo ranking = Market(0x1101, kRequestKindBlock);
    report.OpenRequest(&ranking, 0);
    report.LoadColumns(quotereport::kDefaultLayout);
    report.sorting.column = static_cast<std::int16_t>(report.m_nFixedColCount);
    ASSERT_NE(report.GetColumn(report.sorting.column), nullptr);
    int before = report.sends;
    report.RequestRowData();
    EXPECT_EQ(report.sends, before + 1);
    EXPECT_EQ(report.lastSortColumn, report.sorting.column);
    // Sorted locally by that column: the quote list instead.
    report.sorting.keys.columnId = report.GetColumn(report.sorting.column)->GetColumnId();
    before = report.sends;
    report.RequestRowData();
    EXPECT_EQ(report.sends, before);
    const RequestInfo plain = Market(0x1101);
    report.OpenRequest(&plain, 0);
    before = report.sends;
    report.RequestRowData();
    EXPECT_EQ(report.sends, before);
}

} // namespace grid_table_report_refresh_local
