// The quote grid's requests: the quote list of the rows in view, the split of a mixed list,
// rankings, the local sort, the instrument lists and the quote list of a list.
#include "tests/quote/GridTableTestSupport.h"

#include "chart/objects/KtRequest.h"
#include "controls/grid/GridFlags.h"
#include "data/comm/QuoteListRequest.h"

#include <cstring>

namespace kt_grid_table_requests_local {

using gridtabletest::GridTableFixture;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::string CodeAt(const std::uint8_t* p) { return CodeInfo::fromBytes(p).codeText(); }

class KtGridTableRequestsTest : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        grid.layout = {quotecol::kName, quotecol::kCode, quotecol::kPrice, quotecol::kChangePercent};
        requestInfo.market = 0x1101;
        SetRequestClassBits(requestInfo, kSourceMarket);
    }
    void Show(const std::vector<StockUserInfo*>& list)
    {
        grid.SetRequestInfo(&requestInfo);
        grid.Setup(kTableColumns);
        grid.SetStocksFromArray(list, static_cast<int>(list.size()));
        grid.Setup(kTableColumns | kTableQuoteRows, static_cast<int>(list.size()) + 1);
        PAGEINFO page{1, static_cast<int>(list.size())};
        grid.SetDataRange(&page);
    }
    // One page over every row, as a laid-out grid has.
    void OnePage()
    {
        grid.pageTable.SetCount(1);
        grid.pageTable.pageCount = 1;
        grid.pageTable.currentIndex = 0;
        *grid.pageTable.At(0) = PAGEINFO{1, grid.GetRowCount() - 1};
    }
    std::vector<std::uint8_t> Build(int mode = 0, std::vector<std::vector<std::uint8_t>>* packets = nullptr,
                                    std::vector<std::uint16_t>* lengths = nullptr,
                                    std::vector<StockUserInfo*>* out = nullptr)
    {
        std::uint16_t length = 0;
        auto request = grid.BuildRequest(&length, 7, mode, out, packets, lengths);
        if (!request) return {};
        return std::vector<std::uint8_t>(request.get(), request.get() + length);
    }

    RequestInfo requestInfo;
};

TEST_F(KtGridTableRequestsTest, TheRowsInViewGoAsOneQuoteListWithTheHeaderRowsSlot)
{
    Show({Share(0), Stock("000001", 0x1201)});
    const std::vector<std::uint8_t> r = Build();
    ASSERT_EQ(r.size(), 52u);
    EXPECT_EQ(U16(r.data()), 0x0E05);
    EXPECT_EQ(r[2], 7);
    EXPECT_EQ(U16(r.data() + 16), 3);
    EXPECT_EQ(CodeAt(r.data() + 8), "600000");
    EXPECT_EQ(U32(r.data() + 4), grid.GetOwnerWord());
    EXPECT_NE(grid.GetOwnerWord(), 0u);
    EXPECT_EQ(U16(r.data() + 18), 0x0E);
    EXPECT_EQ(U16(r.data() + 20), 0);  // the header row's slot
    EXPECT_EQ(CodeAt(r.data() + 28), "600000");
    EXPECT_EQ(U16(r.data() + 28), 0x1101);
    EXPECT_EQ(CodeAt(r.data() + 36), "000001");
    EXPECT_EQ(U16(r.data() + 36), 0x1201);
    EXPECT_EQ(U32(r.data() + 44), 0u);  // the spare slot
}

TEST_F(KtGridTableRequestsTest, MoneyFlowColumnsAddTheirGroupsFlags)
{
    struct Case {
        std::uint16_t column;
        std::uint16_t flags;
    };
    for (const Case c : {Case{10205, 0x1E}, Case{10216, 0x2E}, Case{10236, 0x4E}, Case{10203, 0x0E}}) {
        grid.layout = {quotecol::kName, quotecol::kPrice, c.column};
        Show({Share(0)});
        const std::vector<std::uint8_t> r = Build();
        ASSERT_GE(r.size(), 20u) << c.column;
        EXPECT_EQ(U16(r.data() + 18), c.flags) << c.column;
    }
}

TEST_F(KtGridTableRequestsTest, AnEmptyGridBuildsAndSendsNothing)
{
    grid.SetRequestInfo(&requestInfo);
    grid.Setup(kTableColumns);
    EXPECT_TRUE(Build().empty());
    grid.RequestRowData();
    EXPECT_TRUE(grid.sentPackets.empty());
}

TEST_F(KtGridTableRequestsTest, AMixedListSendsOneQuoteListPerServerKindStocksFirst)
{
    instrtest::WireType type{"期货", 0x4101, 1, 0};
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("大商所", 0x4100, 20051215, 1, {type},
                                                    {{"豆一", 0x4101, "A0601", 3000, 0}})),
              nullptr);
    StockUserInfo* futures = Stock("A0601", 0x4101);
    ASSERT_NE(futures, nullptr);
    SetRequestClassBits(requestInfo, kSourceCodeList);
    Show({futures, Share(0)});
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint16_t> lengths;
    std::vector<StockUserInfo*> out;
    const std::vector<std::uint8_t> last = Build(0, &packets, &lengths, &out);
    ASSERT_EQ(packets.size(), 1u);
    ASSERT_EQ(lengths.size(), 1u);
    const std::vector<std::uint8_t>& stock = packets[0];
    ASSERT_EQ(lengths[0], 44);
    EXPECT_EQ(U16(stock.data()), 0x0E05);
    EXPECT_EQ(U16(stock.data() + 16), 2);
    EXPECT_EQ(CodeAt(stock.data() + 20), "600000");
    EXPECT_EQ(U16(stock.data() + 18), 0);
    ASSERT_EQ(last.size(), 44u);
    EXPECT_EQ(CodeAt(last.data() + 20), "A0601");
    EXPECT_EQ(U16(last.data() + 18), 0x0E);
    EXPECT_EQ(U32(last.data() + 4), grid.GetOwnerWord());
    EXPECT_EQ(out, (std::vector<StockUserInfo*>{Share(0), futures}));
}

TEST_F(KtGridTableRequestsTest, AServerSortedColumnSendsARankingOfThePageInTheClickedDirection)
{
    std::vector<StockUserInfo*> list;
    for (int i = 0; i < 10; ++i) list.push_back(Share(i));
    Show(list);
    OnePage();
    grid.sorting.column = static_cast<std::int16_t>(grid.LookupColumnIndex(quotecol::kChangePercent));
    grid.sorting.ascending = true;  // a new column starts ascending
    std::vector<std::uint8_t> r = Build();
    ASSERT_EQ(r.size(), 44u);
    EXPECT_EQ(U16(r.data()), 0x0203);
    EXPECT_EQ(U16(r.data() + 16), 3);
    EXPECT_EQ(U16(r.data() + 20), 0x1101);
    EXPECT_EQ(U16(r.data() + 22), 0);
    EXPECT_EQ(U16(r.data() + 24), 10);
    EXPECT_EQ(r[26], 0);
    EXPECT_EQ(U32(r.data() + 28), 10057u);
    EXPECT_EQ(U16(r.data() + 32), 0);
    EXPECT_EQ(U16(r.data() + 18), 6);
    EXPECT_EQ(r[3] >> 2, 0);
    grid.sorting.ascending = false;  // the second click
    r = Build();
    ASSERT_EQ(r.size(), 44u);
    EXPECT_EQ(r[26], 1);
}

TEST_F(KtGridTableRequestsTest, AHeaderClickOnAServerColumnSendsTheRanking)
{
    std::vector<StockUserInfo*> list;
    for (int i = 0; i < 5; ++i) list.push_back(Share(i));
    Show(list);
    OnePage();
    grid.SetFlags(kGridListMode | kGridHeaderSort);
    grid.realSend = true;
    const int col = grid.LookupColumnIndex(quotecol::kChangePercent);
    grid.OnFixedRowClick(CCellID(0, col), -1);
    ASSERT_EQ(grid.sentPackets.size(), 1u);
    ASSERT_EQ(grid.sentPackets[0].size(), 1u);
    const std::vector<std::uint8_t>& first = grid.sentPackets[0][0];
    EXPECT_EQ(U16(first.data()), 0x0203);
    EXPECT_EQ(first[26], 0);
    grid.OnFixedRowClick(CCellID(0, col), -1);
    ASSERT_EQ(grid.sentPackets.size(), 2u);
    EXPECT_EQ(grid.sentPackets[1][0][26], 1);
}

TEST_F(KtGridTableRequestsTest, Column10126IsRankedAs10059)
{
    Show({Share(0), Share(1)});
    OnePage();
    const int col = grid.LookupColumnIndex(quotecol::kChangePercent);
    ASSERT_GE(col, 0);
    grid.GetColumn(col)->columnId = 10126;
    grid.sorting.column = static_cast<std::int16_t>(col);
    const std::vector<std::uint8_t> r = Build();
    ASSERT_GE(r.size(), 32u);
    EXPECT_EQ(U32(r.data() + 28), 10059u);
}

TEST_F(KtGridTableRequestsTest, ABlockRanksItsOwnCodesAsAList)
{
    SetRequestClassBits(requestInfo, kSourceBlock);
    Show({Share(3), Share(1), Share(2)});
    OnePage();
    grid.sorting.column = static_cast<std::int16_t>(grid.LookupColumnIndex(quotecol::kChangePercent));
    const std::vector<std::uint8_t> r = Build();
    ASSERT_EQ(r.size(), 20u + 8 * (3 + 3));
    EXPECT_EQ(U16(r.data() + 20), 0x800);
    EXPECT_EQ(U16(r.data() + 32), 3);
    EXPECT_EQ(U16(r.data() + 16), 6);
    EXPECT_EQ(CodeAt(r.data() + 36), "600003");
    EXPECT_EQ(CodeAt(r.data() + 44), "600001");
    EXPECT_EQ(CodeAt(r.data() + 52), "600002");
    EXPECT_EQ(r[3], 4);
    EXPECT_EQ(RequestSourceClass(grid.requestInfo), kSourceCodeList);
}

TEST_F(KtGridTableRequestsTest, ANamedListSendsTheZeroWordAndItsName)
{
    SetRequestClassBits(requestInfo, kSourceNamedList);
    requestInfo.market = 0x400;
    requestInfo.SetName("自选股");
    Show({Share(0)});
    OnePage();
    grid.sorting.column = static_cast<std::int16_t>(grid.LookupColumnIndex(quotecol::kChangePercent));
    const std::vector<std::uint8_t> r = Build();
    ASSERT_GE(r.size(), 72u);
    EXPECT_EQ(U16(r.data() + 20), 0x400);
    EXPECT_EQ(U32(r.data() + 36), 0u);
    EXPECT_EQ(plat::fromGbk(std::string(reinterpret_cast<const char*>(r.data() + 40))), "自选股");
    EXPECT_EQ(r[3], 4);
}

TEST_F(KtGridTableRequestsTest, ASortWithoutACurrentPageIsDropped)
{
    Show({Share(0)});
    grid.sorting.column = static_cast<std::int16_t>(grid.LookupColumnIndex(quotecol::kChangePercent));
    EXPECT_TRUE(Build().empty());
    EXPECT_EQ(grid.sorting.column, -1);
}

TEST_F(KtGridTableRequestsTest, ANameSortOrdersTheRowsLocallyAndAsksForThemInTheNewOrder)
{
    std::vector<StockUserInfo*> list;
    for (int i = 0; i < 12; ++i) list.push_back(Share(i));
    Show(list);
    OnePage();
    grid.sorting.column = static_cast<std::int16_t>(grid.LookupColumnIndex(quotecol::kName));
    grid.sorting.ascending = true;
    const std::vector<std::uint8_t> r = Build();
    ASSERT_GE(r.size(), 20u + 8 * 4);
    EXPECT_EQ(U16(r.data()), 0x0E05);
    // The list is in the sorter's order now, and the request asks for its rows in that order.
    EXPECT_NE(grid.rowStocks, (std::vector<StockUserInfo*>{nullptr, Share(0), Share(1), Share(2), Share(3), Share(4),
                                                           Share(5), Share(6), Share(7), Share(8), Share(9),
                                                           Share(10), Share(11)}));
    for (int row = 1; row <= 3; ++row) {
        ASSERT_NE(grid.rowStocks[row], nullptr);
        EXPECT_EQ(CodeAt(r.data() + 20 + 8 * row), grid.rowStocks[row]->key.codeText()) << row;
        EXPECT_EQ(grid.GetRowCodeItem(row), grid.rowStocks[row]) << row;
    }
    EXPECT_EQ(grid.sorting.column, grid.LookupColumnIndex(quotecol::kName));
}

TEST_F(KtGridTableRequestsTest, RequestListsFollowTheSortAndTheServerOrder)
{
    Show({Share(0), Share(1), Share(2)});
    std::vector<StockUserInfo*> out;
    // Only instruments: the header row's placeholder is left out, or a chart paging through the
    // list stops on it once and a multi-stock pane keeps its old share.
    const std::vector<StockUserInfo*> all{Share(0), Share(1), Share(2)};
    EXPECT_EQ(grid.CollectStocks(&out, 1), 3);
    EXPECT_EQ(out, all);
    OnePage();
    grid.sorting.column = static_cast<std::int16_t>(grid.LookupColumnIndex(quotecol::kChangePercent));
    out.clear();
    EXPECT_EQ(grid.CollectRequestStocks(&out), 3);
    EXPECT_EQ(out[0], Share(0));
    grid.serverOrderApplied = 1;
    out.clear();
    EXPECT_EQ(grid.CollectRequestStocks(&out), 3);
    EXPECT_EQ(out, all);
    // A row not fetched yet is no instrument either.
    grid.rowStocks[2] = nullptr;
    out.clear();
    EXPECT_EQ(grid.CollectRequestStocks(&out), 2);
    EXPECT_EQ(out, (std::vector<StockUserInfo*>{Share(0), Share(2)}));
}

TEST_F(KtGridTableRequestsTest, TheVisibleWindowOfAnUnlaidGridIsItsFirstThirtyRows)
{
    std::vector<StockUserInfo*> list;
    for (int i = 0; i < 40; ++i) list.push_back(Share(i));
    grid.Setup(kTableColumns);
    grid.SetStocksFromArray(list, 40);
    std::vector<StockUserInfo*> out;
    const int n = grid.CollectStocks(&out, 2);
    EXPECT_GT(n, 0);
    EXPECT_EQ(grid.windowFirstRow, 0);
    EXPECT_LE(grid.windowEndRow, 30);
    EXPECT_EQ(out.front(), Share(0));
}

TEST_F(KtGridTableRequestsTest, RowDataIsSentThroughTheBatchingWithItsFlags)
{
    Show({Share(0), Share(1)});
    grid.RequestRowData();
    ASSERT_EQ(grid.sentPackets.size(), 1u);
    ASSERT_EQ(grid.sentPackets[0].size(), 1u);
    EXPECT_EQ(grid.sentPackets[0][0].size(), 20u + 8 * 4);
    EXPECT_EQ(grid.sentFlags[0], 1u);
    EXPECT_EQ(grid.sentPackets[0][0][2], NextRequestSerial(0));
}

TEST_F(KtGridTableRequestsTest, ARefreshsFollowUpAsksUnderTheRefreshsSerialAnyOtherRefreshUnderANewOne)
{
    Show({Share(0), Share(1)});
    struct Case {
        plat::WParam w;
        std::uint8_t step;
    };
    // Twice each way: the follow-up leaves no state behind.
    for (const Case c : {Case{kGridRefreshInSerial, 0}, Case{0, 1}, Case{kGridRefreshInSerial, 0}, Case{0, 1}}) {
        grid.sentPackets.clear();
        const std::uint8_t before = NextRequestSerial(0);
        grid.OnRefreshRequest(c.w, 0);
        ASSERT_EQ(grid.sentPackets.size(), 1u) << c.w;
        EXPECT_EQ(NextRequestSerial(0), std::uint8_t(before + c.step)) << c.w;
        EXPECT_EQ(grid.sentPackets[0][0][2], NextRequestSerial(0)) << c.w;
    }
}

TEST(QuoteListRequestTest, AListGoesInOrderWithTheOnlyCodeInTheHeader)
{
    StockUserInfo a;
    a.key = CodeInfo(0x1101, "600000");
    StockUserInfo b;
    b.key = CodeInfo(0x1201, "000001");
    std::uint16_t length = 99;
    std::vector<StockUserInfo*> out;
    auto r = BuildQuoteListRequest({&a, nullptr, &b}, 5, &length, 0x1234, &out);
    ASSERT_TRUE(r);
    EXPECT_EQ(length, 44);
    EXPECT_EQ(U16(r.get()), 0x0201);
    EXPECT_EQ(r[2], 5);
    EXPECT_EQ(U16(r.get() + 16), 3);
    EXPECT_EQ(U16(r.get() + 18), 0);
    EXPECT_EQ(U32(r.get() + 4), 0x1234u);
    EXPECT_EQ(U16(r.get() + 8), 0);
    EXPECT_EQ(U16(r.get() + 28), 0);
    EXPECT_EQ(CodeAt(r.get() + 36), "000001");
    EXPECT_EQ(out, (std::vector<StockUserInfo*>{&a, &b}));
    r = BuildQuoteListRequest({&b}, 5, &length, 1, nullptr);
    EXPECT_EQ(length, 28);
    EXPECT_EQ(CodeAt(r.get() + 8), "000001");
    EXPECT_FALSE(BuildQuoteListRequest({}, 5, &length, 1, nullptr));
    EXPECT_EQ(length, 0);
}

} // namespace kt_grid_table_requests_local
