// The quote grid's money-flow answers: values into their columns by sub-kind, the skipped
// values, and the server order of sub-kind 102.
#include "tests/quote/GridTableTestSupport.h"

#include "chart/objects/KtRequest.h"
#include "common/comm/CommLibraryAbi.h"

#include <cstring>

namespace kt_grid_table_money_flow_local {

using gridtabletest::GridTableFixture;

// A 0x0509 answer of one sub-kind with records of the given size.
struct FlowAnswer {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(36, 0);
    int size;

    FlowAnswer(std::int16_t kind, int recordSize, std::uint32_t owner) : size(recordSize)
    {
        bytes[0] = 0x09;
        bytes[1] = 0x05;
        bytes[2] = NextRequestSerial(0);  // the current serial
        std::memcpy(bytes.data() + 4, &owner, 4);
        std::memcpy(bytes.data() + 16, &kind, 2);
    }
    // A record of the code; returns its offset.
    std::size_t Record(const CodeInfo& code)
    {
        const std::size_t at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(size), 0);
        code.toBytes(bytes.data() + at);
        std::int32_t count = 0;
        std::memcpy(&count, bytes.data() + 32, 4);
        ++count;
        std::memcpy(bytes.data() + 32, &count, 4);
        return at;
    }
    template <typename T>
    void Put(std::size_t at, T v)
    {
        std::memcpy(bytes.data() + at, &v, sizeof v);
    }
    CommEventRecord Event() const
    {
        CommEventRecord e;
        e.event = kCommEventData;
        e.word4 = 4;
        e.received = static_cast<std::int32_t>(bytes.size());
        e.data = bytes.data();
        return e;
    }
};

class GridTableMoneyFlowTest : public GridTableFixture {
protected:
    void Show(const std::vector<std::uint16_t>& flowColumns, int n = 3)
    {
        grid.layout = {quotecol::kName, quotecol::kCode, quotecol::kPrice};
        grid.rawColumns = flowColumns;
        std::vector<StockUserInfo*> list;
        for (int i = 0; i < n; ++i) list.push_back(Share(i));
        grid.Setup(kTableColumns);
        grid.SetStocksFromArray(list, n);
        grid.Setup(kTableColumns | kTableQuoteRows, n + 1);
        PAGEINFO page{1, n};
        grid.SetDataRange(&page);
    }
    std::string Cell(int row, std::uint16_t id)
    {
        const int col = grid.LookupColumnIndex(id);
        EXPECT_GE(col, 0) << id;
        return col < 0 ? std::string("<none>") : grid.GetItemText(row, col);
    }
    void Deliver(const FlowAnswer& a)
    {
        const CommEventRecord e = a.Event();
        grid.OnCommData2(0, &e);
    }
    CodeInfo Code(int i) const { return CodeInfo(0x1101, std::to_string(600000 + i)); }
};

TEST_F(GridTableMoneyFlowTest, DdxValuesShowWithThreeDecimalsUnlessTheyRoundToNothing)
{
    Show({10204, 10205, 10206});
    grid.SetItemText(1, grid.LookupColumnIndex(10204), "old");
    FlowAnswer a(106, 56, grid.GetOwnerWord());
    const std::size_t r1 = a.Record(Code(0));
    a.Put(r1 + 8, 0.0004f);
    a.Put(r1 + 12, -1.25f);
    const std::size_t r2 = a.Record(Code(1));
    a.Put(r2 + 8, 0.0005f);
    Deliver(a);
    EXPECT_EQ(Cell(1, 10204), "old");
    EXPECT_EQ(Cell(1, 10205), "-1.250");
    EXPECT_EQ(Cell(2, 10204), "0.001");
    EXPECT_EQ(Cell(2, 10206), "");
}

TEST_F(GridTableMoneyFlowTest, AGridWithOneColumnTakesItsValueOnly)
{
    Show({10205});
    FlowAnswer a(106, 56, grid.GetOwnerWord());
    const std::size_t r = a.Record(Code(2));
    for (int i = 0; i < 12; ++i) a.Put(r + 8 + 4 * i, static_cast<float>(i + 1));
    Deliver(a);
    EXPECT_EQ(Cell(3, 10205), "2.000");
}

TEST_F(GridTableMoneyFlowTest, IntegerGroupsAndSignedSignals)
{
    Show({10138, 10141, 10144, 10128, 10130, 10129, 10131});
    FlowAnswer inc(100, 20, grid.GetOwnerWord());
    const std::size_t r = inc.Record(Code(0));
    inc.Put<std::int32_t>(r + 8, 0);
    inc.Put<std::int32_t>(r + 12, -7);
    inc.Put<std::int32_t>(r + 16, 42);
    Deliver(inc);
    EXPECT_EQ(Cell(1, 10138), "0");
    EXPECT_EQ(Cell(1, 10141), "-7");
    EXPECT_EQ(Cell(1, 10144), "42");
    FlowAnswer sig(101, 18, grid.GetOwnerWord());
    const std::size_t s = sig.Record(Code(0));
    sig.Put<std::int16_t>(s + 8, -3);
    sig.Put<std::int16_t>(s + 10, 0);
    Deliver(sig);
    EXPECT_EQ(Cell(1, 10130), "-3");
    EXPECT_EQ(Cell(1, 10128), "");
    EXPECT_EQ(Cell(1, 10129), "");
    EXPECT_EQ(Cell(1, 10131), "");
}

TEST_F(GridTableMoneyFlowTest, EmptyOrUnknownAnswersChangeNothing)
{
    Show({10204});
    for (std::int16_t kind : {103, 104, 105, 109, 99}) {
        FlowAnswer a(kind, 56, grid.GetOwnerWord());
        a.Put(a.Record(Code(0)) + 8, 5.0f);
        Deliver(a);
        EXPECT_EQ(Cell(1, 10204), "") << kind;
    }
    FlowAnswer none(106, 56, grid.GetOwnerWord());
    Deliver(none);
    EXPECT_EQ(Cell(1, 10204), "");
    // A count past the bytes reads only the whole records.
    FlowAnswer cut(106, 56, grid.GetOwnerWord());
    cut.Put(cut.Record(Code(0)) + 8, 5.0f);
    cut.Put<std::int32_t>(32, 1000);
    Deliver(cut);
    EXPECT_EQ(Cell(1, 10204), "5.000");
}

TEST_F(GridTableMoneyFlowTest, AServerOrderReordersTheDataEntriesAndWidensTheNextRequest)
{
    Show({}, 3);
    FlowAnswer a(102, 8, grid.GetOwnerWord());
    a.Record(Code(2));
    a.Record(CodeInfo(0x1101, "999999"));  // unknown: the entry keeps its instrument
    a.Record(Code(0));
    a.Record(Code(1));  // more codes than data entries
    Deliver(a);
    EXPECT_EQ(grid.rowStocks, (std::vector<StockUserInfo*>{nullptr, Share(2), Share(1), Share(0)}));
    EXPECT_EQ(grid.serverOrderApplied, 1);
    grid.pageTable.SetCount(1);
    grid.pageTable.pageCount = 1;
    grid.pageTable.currentIndex = 0;
    *grid.pageTable.At(0) = PAGEINFO{1, 3};
    grid.sorting.column = static_cast<std::int16_t>(grid.LookupColumnIndex(quotecol::kPrice));
    std::vector<StockUserInfo*> out;
    EXPECT_EQ(grid.CollectRequestStocks(&out), 3);
    EXPECT_EQ(out, (std::vector<StockUserInfo*>{Share(2), Share(1), Share(0)}));
}

} // namespace kt_grid_table_money_flow_local

#include "tools/quoteserver/QuoteServer.h"

namespace kt_grid_table_money_flow_local {

TEST_F(GridTableMoneyFlowTest, TheStandInServersGroupsFollowTheRequestFlags)
{
    Show({10205, 10217});
    std::uint16_t length = 0;
    auto request = grid.BuildRequest(&length, NextRequestSerial(1), 0);
    ASSERT_TRUE(request);
    const std::vector<std::uint8_t> bytes(request.get(), request.get() + length);
    const auto answers = quoteserver::MoneyFlowAnswers(bytes, 5);
    ASSERT_EQ(answers.size(), 2u);  // 0x10 and 0x20: sub-kinds 106 and 107
    for (const auto& answer : answers) {
        FlowAnswer a(0, 56, 0);
        a.bytes = answer;
        Deliver(a);
    }
    for (int row = 1; row <= 3; ++row) {
        EXPECT_FALSE(Cell(row, 10205).empty()) << row;
        EXPECT_FALSE(Cell(row, 10217).empty()) << row;
    }
}

} // namespace kt_grid_table_money_flow_local

namespace kt_grid_table_money_flow_local {

// On the test's option the stand-in also sends sub-kinds 100-102: counts and signals fill their
// columns, and 102's server order (last first) reorders the data entries.
TEST_F(GridTableMoneyFlowTest, TheStandInServersOptionalSubKindsFillAndReorder)
{
    Show({10138, 10141, 10144});
    std::uint16_t length = 0;
    auto request = grid.BuildRequest(&length, NextRequestSerial(1), 0);
    ASSERT_TRUE(request);
    const std::vector<std::uint8_t> bytes(request.get(), request.get() + length);
    const auto answers = quoteserver::MoneyFlowAnswers(bytes, 5, {100, 101, 102});
    ASSERT_EQ(answers.size(), 3u);
    const int sizes[] = {20, 18, 8};
    for (std::size_t k = 0; k < answers.size(); ++k) {
        EXPECT_EQ(answers[k].size(), 36u + 3u * std::size_t(sizes[k])) << k;
        FlowAnswer a(0, sizes[k], 0);
        a.bytes = answers[k];
        if (k < 2) Deliver(a);
    }
    for (int row = 1; row <= 3; ++row) EXPECT_FALSE(Cell(row, 10138).empty()) << row;
    FlowAnswer order(0, 8, 0);
    order.bytes = answers[2];
    Deliver(order);
    EXPECT_EQ(grid.rowStocks, (std::vector<StockUserInfo*>{nullptr, Share(2), Share(1), Share(0)}));
}

} // namespace kt_grid_table_money_flow_local
