// Range statistics over the formula's own bars, block statistics over a member list, the
// zigzag's bar counts and the history finance items read from fixture files.
#include "HolderFixture.h"

#include "formula/data/FormulaParamInfo.h"
#include "formula/functions/RangeFunctions.h"
#include "formula/engine/SharedObjectTable.h"
#include "platform/base/Path.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace formula::test {
namespace {

class RangeFunctionsTest : public HolderTest {
protected:
    void TearDown() override
    {
        SetCompileDataSender(nullptr);
        HolderTest::TearDown();
    }

    // A range function called as the range reports call it: N in a constant node (none when
    // kNoN), the source as the formula's own data source; kind gets what the call set.
    static constexpr int kNoN = -999;
    double Range(FunctionImpl fn, int n = kNoN, int* kind = nullptr)
    {
        nodElement node;
        node.code = kNodeConst;
        node.number = n;
        FunctionParam args;
        if (n != kNoN)
            args.arguments.Add(&node);
        CExpression e;
        CKtDataSource* own = &source;
        e.SetDataSourceLink(&own);
        ExpCalcContext frame(0u);
        DoubleValue r;
        int k = -1;
        fn(&r, &e, &args, &frame, &k);
        if (kind)
            *kind = k;
        return r.value;
    }
};

TEST_F(RangeFunctionsTest, RangeValues)
{
    Load({1, 3, 2, 6}, {1, 2, 3, 4}, {10, 20, 30, 40});
    struct Case { const char* name; FunctionImpl fn; int n; double want; };
    const Case cases[] = {
        {"open", FunBetweenOpen, 2, 3}, {"open", FunBetweenOpen, 5, NV}, {"open", FunBetweenOpen, 0, NV},
        {"open", FunBetweenOpen, kNoN, 1}, {"close", FunBetweenClose, 2, 6}, {"high", FunBetweenHigh, 2, 6},
        {"high", FunBetweenHigh, 9, 6}, {"high", FunBetweenHigh, 0, NV}, {"low", FunBetweenLow, 3, 2},
        {"low", FunBetweenLow, 9, 1}, {"vol", FunBetweenVol, 0, 0}, {"vol", FunBetweenVol, 2, 70},
        {"vol", FunBetweenVol, 9, 100}, {"amount", FunBetweenAmount, 2, 0}, {"zdfd", FunZhangDieFuDu, 4, 500},
        {"zdfd", FunZhangDieFuDu, 9, NV}, {"zhfd", FunZhengDangFuDu, 4, 500}, {"center", FunCenterPrice, kNoN, NV},
        {"turnover", FunHuanShouLv, 2, NV}, // no capital without a host
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Range(c.fn, c.n), c.want, 1e-9) << c.name << " " << c.n;
    int kind = 0;
    EXPECT_EQ(Range(FunBetweenBeginDate, 2, &kind), 20100103.0);
    EXPECT_EQ(kind, kKindDate);
    EXPECT_EQ(Range(FunBetweenBeginDate, 0, &kind), NV);
    EXPECT_EQ(Range(FunBetweenEndDate, kNoN, &kind), 20100104.0);
    EXPECT_EQ(kind, kKindDate);
    // Without the formula's own data source nothing is read.
    EXPECT_EQ(Single("BETWEENCLOSE"), NV);
}

TEST_F(RangeFunctionsTest, Strength)
{
    Load({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Range(FunQiangDu, 5), 100);
    EXPECT_EQ(Range(FunQiangDu), 100); // five bars by default
    Load({6, 5, 4, kGap, 3});
    EXPECT_EQ(Range(FunQiangDu, 9), -100);
    Load({3, 3, 3, 3});
    EXPECT_EQ(Range(FunQiangDu, 4), NV);
    Load({1, 2, 1, 3});
    EXPECT_NEAR(Range(FunQiangDu, 4), (3.0 - 1) / (3.0 + 1) * 100, 1e-9);
}

TEST_F(RangeFunctionsTest, AverageVolumeRatio)
{
    Load(Iota(5), {}, {1, 1, 1, 1, 1});
    EXPECT_EQ(Range(FunLiangBiFuDu, 3), NV); // five bars or fewer
    Load(Iota(8), {}, {1, 1, 1, 1, 1, 1, 2, 4});
    // Bar 7: 4 / mean of bars 2-6; bar 6: 2 / mean of bars 1-5. Means up to bar 4 are 0.
    EXPECT_NEAR(Range(FunLiangBiFuDu, 2), (4 / 1.2 + 2.0) / 2, 1e-9);
}

TEST_F(RangeFunctionsTest, PeakBars)
{
    Load({10, 12, 8, 14, 9, 15});
    EXPECT_EQ(Single("PEAKBARS(4,10,1)"), NV);
    EXPECT_EQ(Single("PEAKBARS(3,10,0)"), NV);
    // With no data source of its own the function has no bars.
    CExpression e;
    ASSERT_EQ(e.Compile("PEAKBARS(3,10,1)"), 0);
    CKtDataSource* own = &source;
    e.SetDataSourceLink(&own);
    ExpCalcContext frame(0u);
    frame.dataSource = &source;
    ASSERT_EQ(e.Evaluate(e.GetTree(), &frame), kSeriesMarker);
    // Turns at 12 (bar 1), 8 (bar 2), 14 (bar 3), 9 (bar 4); the troughs are bars 0, 2, 4 and
    // the last bar follows them: bars after each trough count from it.
    std::vector<double> got;
    for (int i = 0; i < frame.count; ++i)
        got.push_back(double(frame.series[i].value)); // by value: the records are packed
    EXPECT_TRUE(SameSeries(got, {NV, 1, 2, 1, 2, 1}));
}

// Member quote records as the block analysis hands them over.
struct Members {
    void Add(int32_t previous, int32_t latest, uint32_t volume, float amount, int16_t handWord = 0)
    {
        std::vector<uint8_t> r(kMemberRecordMinSize, 0);
        const uint8_t code[8] = {0x01, 0x11, '6', '0', '0', '0', '0', uint8_t('0' + records.size())};
        std::memcpy(r.data(), code, 8);
        std::memcpy(r.data() + kMemberPreviousCloseAt, &previous, 4);
        std::memcpy(r.data() + kMemberLatestAt, &latest, 4);
        std::memcpy(r.data() + kMemberVolumeAt, &volume, 4);
        std::memcpy(r.data() + kMemberAmountAt, &amount, 4);
        std::memcpy(r.data() + kMemberHandWordAt, &handWord, 2);
        records.push_back(r);
    }
    const BlockMemberList& List()
    {
        pointers.clear();
        for (const auto& r : records)
            pointers.push_back(r.data());
        list.members = pointers.data();
        list.count = int32_t(pointers.size());
        return list;
    }
    std::vector<std::vector<uint8_t>> records;
    std::vector<const uint8_t*> pointers;
    BlockMemberList list;
};

class BlockFunctionsTest : public RangeFunctionsTest {
protected:
    // A block function called as the block analysis calls it: the list in a constant node.
    double Call(FunctionImpl fn, const BlockMemberList* list, int* kind)
    {
        nodElement node;
        node.code = kNodeConst;
        node.data = const_cast<BlockMemberList*>(list);
        FunctionParam args;
        args.arguments.Add(&node);
        CExpression e;
        CKtDataSource* own = &source;
        e.SetDataSourceLink(&own);
        ExpCalcContext frame(0u);
        DoubleValue r;
        *kind = -1;
        fn(&r, &e, &args, &frame, kind);
        node.data = nullptr; // borrowed: the node never frees it
        return r.value;
    }
};

TEST_F(BlockFunctionsTest, CountsSumsAndLeaders)
{
    Load({1, 2});
    Members m;
    m.Add(1000, 900, 5000, 1.5f);
    m.Add(1000, 800, 7000, 2.5f, 1);
    m.Add(1000, 0, 9999, 9.0f); // not trading: skipped, but counted as a member
    int kind = 0;
    EXPECT_EQ(Call(FunBkNum, &m.List(), &kind), 3);
    EXPECT_EQ(kind, kKindBlockCount);
    EXPECT_EQ(Call(FunBkLingZhang, &m.List(), &kind), -1); // every member fell
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(Call(FunBkLingDie, &m.List(), &kind), 1);
    EXPECT_EQ(Call(FunBkVol, &m.List(), &kind), 50 + 7000);
    EXPECT_EQ(kind, kKindBlockValue);
    EXPECT_EQ(Call(FunBkAmount, &m.List(), &kind), 4.0);
    EXPECT_NEAR(Call(FunBkZhangDieFuDu, &m.List(), &kind), (-10.0 - 20.0) / 2, 1e-9);
    m.Add(1000, 1100, 1, 0.0f);
    EXPECT_EQ(Call(FunBkLingZhang, &m.List(), &kind), 3);
    BlockMemberList empty;
    EXPECT_EQ(Call(FunBkNum, &empty, &kind), NV);
    EXPECT_EQ(Call(FunBkNum, nullptr, &kind), NV);
    EXPECT_EQ(kind, kKindBlockCount); // set before the checks
}

TEST_F(BlockFunctionsTest, ChangesUseTheTablesPreviousClose)
{
    // The member is asked by its whole code (a code text also names an index of another market).
    StockTableAnswer known;
    known.previousClose = 500;
    std::string asked;
    SetCompileDataSender([&](uintptr_t code, void* arg) -> void* {
        if (code != kRequestStockByCode)
            return nullptr;
        const auto* bytes = static_cast<const uint8_t*>(arg);
        asked = std::string(reinterpret_cast<const char*>(bytes + 2), 6);
        return asked == "600000" && bytes[0] == 0x01 && bytes[1] == 0x11 ? &known : nullptr;
    });
    Load({1, 2});
    Members m;
    m.Add(1000, 600, 1, 0.0f); // the table knows 500: +20%
    m.Add(1000, 900, 1, 0.0f); // its own 1000: -10%
    m.Add(0, 900, 1, 0.0f);    // a previous close of 0 counts as 1
    int kind = 0;
    EXPECT_NEAR(Call(FunBkZhangDieFuDu, &m.List(), &kind), (20.0 - 10.0 + 89900.0) / 3, 1e-6);
    EXPECT_EQ(asked, "600002");
    EXPECT_NEAR(Call(FunBkQZhangDieFuDu, &m.List(), &kind), (20.0 - 10.0 + 89900.0) / 3, 1e-6);
    EXPECT_EQ(Call(FunBkLingZhang, &m.List(), &kind), 2); // 900 over 0: the largest rise
    EXPECT_EQ(Call(FunBkLingDie, &m.List(), &kind), 1);
}

TEST_F(BlockFunctionsTest, TurnoverNeedsEveryMembersCapital)
{
    std::array<uint8_t, kFinanceRecordSize> finance{};
    const float one = 1.0f, tradable = 10.0f; // ten-thousands of shares: 1000 hands
    std::memcpy(finance.data(), &one, 4);
    std::memcpy(finance.data() + 36, &tradable, 4);
    bool answer = true;
    SetCompileDataSender([&](uintptr_t code, void*) -> void* {
        return code == kRequestFinance && answer ? finance.data() : nullptr;
    });
    Load({1, 2});
    Members m;
    m.Add(1000, 900, 50000, 1.0f);
    m.Add(1000, 900, 30000, 1.0f);
    int kind = 0;
    EXPECT_NEAR(Call(FunBkDeal, &m.List(), &kind), 800.0 / 2000, 1e-9);
    EXPECT_NEAR(Call(FunBkHuanShouLv, &m.List(), &kind), (0.5 + 0.3) / 2, 1e-9);
    answer = false;
    EXPECT_EQ(Call(FunBkDeal, &m.List(), &kind), NV);
}

// A program folder of fixture files: FinancialData/<code>.dat and Block/<name>.blk.
class FinanceFilesTest : public RangeFunctionsTest {
protected:
    void SetUp() override
    {
        RangeFunctionsTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("orvex-finance-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "FinancialData");
        std::filesystem::create_directories(dir_ / "Block");
        plat::setProgramDirForTests(dir_.string());
        DataSourceCodeBlock& block = source.CodeBlock();
        std::memcpy(block.data() + kBlockCodeOffset, "600000", 6);
    }
    void TearDown() override
    {
        plat::setProgramDirForTests({});
        std::filesystem::remove_all(dir_);
        RangeFunctionsTest::TearDown();
    }
    // Reports of a code: its dates, item 5 and item 6 of each.
    struct Report {
        int32_t date;
        float item5, item6;
    };
    void WriteReports(const std::string& code, const std::vector<Report>& reports, size_t extra = 0)
    {
        std::string bytes;
        for (const auto& r : reports) {
            std::string rec(kHistoryRecordSize, '\0');
            std::memcpy(rec.data(), code.data(), std::min<size_t>(code.size(), 6));
            std::memcpy(rec.data() + kHistoryDateAt, &r.date, 4);
            std::memcpy(rec.data() + kHistoryItemsAt + 8 * 4, &r.item5, 4);
            std::memcpy(rec.data() + kHistoryItemsAt + 8 * 5, &r.item6, 4);
            bytes += rec;
        }
        bytes += std::string(extra, 'x');
        std::ofstream(dir_ / "FinancialData" / (code + ".dat"), std::ios::binary) << bytes;
    }
    void WriteBlock(const std::string& name, const std::vector<std::string>& codes)
    {
        std::string bytes(4, '\0');
        const int32_t magic = 888;
        std::memcpy(bytes.data(), &magic, 4);
        for (const std::string& c : codes) {
            std::string entry = std::string("\x01\x11", 2) + c;
            entry.resize(8, '\0');
            bytes += entry;
        }
        std::ofstream(dir_ / "Block" / (name + ".blk"), std::ios::binary) << bytes;
    }

    std::filesystem::path dir_;
};

TEST_F(FinanceFilesTest, ProfFinOnReadsTheReportsBetweenTheDates)
{
    WriteReports("600000", {{20091231, 1.5f, 10}, {20100630, 2.5f, 20}, {20101231, 3.5f, 30}}, 17);
    Load({1, 2});
    const std::vector<double> v = Run("PROFFINON('5',20100101,20101231)");
    EXPECT_TRUE(SameSeries(v, {2.5, 3.5}));
    ASSERT_NE(At(0), nullptr);
    EXPECT_EQ(At(0)->number, 20100630.0);
    EXPECT_EQ(At(1)->number, 20101231.0);
    // The dates of another series' records pick the reports.
    EXPECT_TRUE(SameSeries(Run("PROFFINON('6',0,0,PROFFINON('5',20091231,20100630),0)"), {10, 20}));
    // Unknown items and codes give the series marker without a series.
    for (const char* text : {"PROFFINON('60',20100101,20101231)", "PROFFINON('5',20100101,20101231,0,0,'../x')",
                             "PROFFINON('5',20100101,20101231,0,0,'600001')"}) {
        CExpression e;
        ASSERT_EQ(e.Compile(text), 0) << text;
        ExpCalcContext frame(0u);
        frame.dataSource = &source;
        EXPECT_EQ(e.Evaluate(e.GetTree(), &frame), kSeriesMarker) << text;
        EXPECT_EQ(frame.series, nullptr) << text;
    }
}

TEST_F(FinanceFilesTest, BlockCalcAveragesTheBlockByReportDate)
{
    WriteReports("600000", {{20100630, 2, 10}, {20101231, 4, 20}});
    WriteReports("600001", {{20100630, 4, 30}});
    WriteBlock("银行", {"600000", "600001", "600002"});
    Load({1, 2});
    FormulaParamInfo owner;
    owner.first = 20100101;
    owner.second = 20101231;
    owner.SetName("银行");
    ExpCalcContext frame(0u);
    frame.owner = RegisterOwnerRecord(&owner);
    CExpression e;
    ASSERT_EQ(e.Compile("BLOCKCALC('5','')"), 0);
    CKtDataSource* own = &source;
    e.SetDataSourceLink(&own);
    frame.dataSource = &source;
    EXPECT_EQ(e.Evaluate(e.GetTree(), &frame), kSeriesMarker);
    ReleaseOwnerRecord(frame.owner);
    const HistoryFinanceBuffer& buffer = source.FinanceHistory();
    EXPECT_EQ(buffer.Key(), "银行");
    ASSERT_EQ(buffer.Count(), 2);
    EXPECT_EQ(buffer.DateAt(0), 20100630);
    EXPECT_EQ(buffer.ItemAt(0, 5), 3.0f);
    EXPECT_EQ(buffer.ItemAt(0, 6), 20.0f);
    EXPECT_EQ(buffer.ItemAt(1, 5), 4.0f);
    EXPECT_EQ(buffer.FindDate(20101231), 1);
    EXPECT_EQ(buffer.FindDate(20101230), -1);
    // A block name that is no file name reads nothing.
    HistoryFinanceBuffer other;
    EXPECT_FALSE(other.LoadBlock("../Block/银行", 0, 99999999));
}

} // namespace
} // namespace formula::test
