// The settings objects of a test, the settings file exchsetting.cfg and the result file.
#include "ExchFixture.h"

#include "platform/base/Archive.h"
#include "platform/controls/FileDialog.h"
#include "platform/ui/ModalHook.h"

#include <fstream>
#include <iterator>

namespace formulatest {
namespace {

class ExchSettingsTest : public ExchTest {
protected:
    std::filesystem::path SettingsFile() const { return dir / "Setting" / "exchsetting.cfg"; }

    std::vector<uint8_t> ReadFile(const std::filesystem::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    void WriteFile(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(SettingsFile(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // A settings file up to the stock list: no formula, default buy and sell rules, a default
    // model, then the stock count; the caller adds the stocks.
    static void WriteHead(plat::Archive& ar, int32_t stockCount)
    {
        ar.writeString("");
        ar.writeU8(0);
        ar.writeI32(1);
        ar.writeI32(6);
        formula::TExchBuy().Serialize(ar);
        formula::TExchSell().Serialize(ar);
        ar.writeI32(1);
        ar.writeI16(30);
        ar.writeI32(1);
        ar.writeI16(10);
        ar.writeI32(1);
        ar.writeI32(0);
        ar.writeF64(50000.0);
        formula::SingleSelCondition().Serialize(ar);
        ar.writeI32(stockCount);
    }
};

TEST_F(ExchSettingsTest, ATestStoresItsSettingsWhenDestroyedAndTheNextOneReadsThemBack)
{
    ScriptedStock none;
    StockUserInfo* a = main.AddStock("600000", "浦发银行", none);
    StockUserInfo* b = main.AddStock("600036", "招商银行", none);
    formula::CExpression* f = AddTestFormula("SYS", 4, {{"N", 12, 0, 100, 1}});
    {
        formula::CExchCalcMain test;
        test.SetFormula(f);
        formula::TExchExp exp;
        exp.formula = f;
        exp.periodCode = 7;
        exp.exRights = 0;
        test.ApplySettings(&exp);
        formula::TExchModel model;
        model.perStock = 0;
        model.maxHeld = 5;
        model.initialCapital = 250000;
        model.stocks = {a, nullptr, b};
        test.ApplySettings(&model);
        formula::TExchBuy buy;
        buy.testDays = 365;
        buy.lineName = "ENTERLONG";
        buy.condition = {9, "EXITLONG", "7"};
        buy.buyMode = 2;
        buy.buyAmount = 12.5f;
        buy.ignoreCount = 4;
        test.ApplySettings(&buy);
        formula::TExchSell sell;
        sell.stopLossOn = 1;
        sell.sidewaysPeriods = 33;
        test.ApplySettings(&sell);
        formula::TExchOptimize optimize;
        ASSERT_TRUE(optimize.LoadFromFormula(f, true));
        test.ApplySettings(&optimize);
        formula::CommissionRate = 0.002;
        formula::TestStartDate = 20230101;
        formula::TestEndDate = 20231231;
    }
    formula::CommissionRate = 0.0035;
    formula::TestStartDate = formula::TestEndDate = 0;
    formula::CExchCalcMain again;
    EXPECT_EQ(again.Exp().formula, f);
    EXPECT_EQ(again.Exp().periodCode, 7);
    EXPECT_EQ(again.Exp().exRights, 0);
    EXPECT_EQ(again.Model().perStock, 0);
    EXPECT_EQ(again.Model().maxHeld, 5);
    EXPECT_EQ(again.Model().initialCapital, 250000);
    EXPECT_EQ(again.Model().stocks, (std::vector<StockUserInfo*>{a, b}));
    EXPECT_EQ(again.Buy().testDays, 365);
    EXPECT_EQ(again.Buy().lineName, "ENTERLONG");
    EXPECT_EQ(again.Buy().condition.kind, 9);
    EXPECT_EQ(again.Buy().condition.value1, "EXITLONG");
    EXPECT_EQ(again.Buy().condition.value2, "7");
    EXPECT_EQ(again.Buy().buyMode, 2);
    EXPECT_EQ(again.Buy().buyAmount, 12.5f);
    EXPECT_EQ(again.Buy().ignoreCount, 4);
    EXPECT_EQ(again.Sell().stopLossOn, 1);
    EXPECT_EQ(again.Sell().sidewaysPeriods, 33);
    ASSERT_TRUE(again.Optimize().IsValid());
    EXPECT_EQ(again.Optimize().paramCount, 1);
    EXPECT_TRUE(again.Optimize().IsMarked(0));
    EXPECT_STREQ(again.Optimize().ranges[0].name, "N");
    EXPECT_EQ(again.Optimize().ranges[0].minValue, 7);
    EXPECT_EQ(again.Optimize().ranges[0].maxValue, 17);
    EXPECT_DOUBLE_EQ(formula::CommissionRate, 0.002);
    EXPECT_EQ(formula::TestStartDate, 20230101);
    EXPECT_EQ(formula::TestEndDate, 20231231);
}

TEST_F(ExchSettingsTest, WithoutAFormulaTheFileStartsWithAnEmptyNameAndKindZero)
{
    { formula::CExchCalcMain test; }
    const std::vector<uint8_t> bytes = ReadFile(SettingsFile());
    const std::vector<uint8_t> head = {0, 0, 1, 0, 0, 0, 6, 0, 0, 0};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10), head);
    formula::CExchCalcMain again;
    EXPECT_EQ(again.Exp().formula, nullptr);
    EXPECT_EQ(again.Sell().closeAfterPeriods, 20.0f);
}

TEST_F(ExchSettingsTest, StockEntriesKeepSixCodeCharactersAndUnknownOrCutOnesAreDropped)
{
    ScriptedStock none;
    StockUserInfo* a = main.AddStock("600000", "浦发银行", none);
    StockUserInfo* b = main.AddStock("600036", "招商银行", none);
    plat::Archive ar;
    WriteHead(ar, 9); // more than the file holds
    ar.writeGbkBytes("6000001234");
    ar.writeU16(0x1101);
    ar.writeGbkBytes("999999"); // unknown: the main program answers its default record
    ar.writeU16(0x1101);
    ar.writeGbkBytes("600036");
    ar.writeU16(0x1101);
    ar.writeU8(6); // a code cut short
    WriteFile(ar.data());
    formula::CExchCalcMain test;
    EXPECT_EQ(test.Model().stocks, (std::vector<StockUserInfo*>{a, b}));
    EXPECT_EQ(test.Model().initialCapital, 50000.0);
    EXPECT_EQ(test.Optimize().paramCount, 0);
}

TEST_F(ExchSettingsTest, MoreRangeRecordsThanTheCapacityKeepTheCapacity)
{
    plat::Archive ar;
    WriteHead(ar, 0);
    ar.writeF64(0.0035);
    ar.writeI32(3);
    ar.writeI32(2);
    for (const std::string& name : {std::string("A"), std::string(62, 'x') + "参数", std::string("C")}) {
        ar.writeString(name);
        ar.writeF64(1);
        ar.writeF64(10);
        ar.writeF64(1);
    }
    ar.writeGbkBytes("yyy");
    WriteFile(ar.data());
    formula::CExchCalcMain test;
    ASSERT_TRUE(test.Optimize().IsValid());
    EXPECT_EQ(test.Optimize().capacity, 2);
    EXPECT_EQ(test.Optimize().paramCount, 2);
    // A name past 63 bytes ends before the character that would not fit.
    EXPECT_EQ(std::string(test.Optimize().ranges[1].name), std::string(62, 'x'));
    EXPECT_TRUE(test.Optimize().IsMarked(1));
}

TEST_F(ExchSettingsTest, SettingsAreCopiedByKindOnlyWhileUpdatesAreOn)
{
    formula::CExchCalcMain test;
    formula::TExchBuy buy;
    buy.testDays = 99;
    buy.excludeForced = 1;
    formula::CountForcedClose = 1;
    test.SetUpdateEnabled(0);
    EXPECT_EQ(test.ApplySettings(&buy), 1);
    EXPECT_EQ(test.Buy().testDays, 0);
    EXPECT_EQ(formula::CountForcedClose, 1);
    test.SetUpdateEnabled(5);
    EXPECT_EQ(test.ApplySettings(&buy), 1);
    EXPECT_EQ(test.Buy().testDays, 99);
    EXPECT_EQ(formula::CountForcedClose, 0);
    EXPECT_EQ(test.ApplySettings(nullptr), 1);
    formula::TExchHead bare(3); // a kind that does not match the object
    EXPECT_EQ(test.ApplySettings(&bare), 0);
    formula::TExchHead unknown(6);
    EXPECT_EQ(test.ApplySettings(&unknown), 0);
    formula::CountForcedClose = 1;
}

TEST_F(ExchSettingsTest, TheBuyRulesTakeTheLastOutputLinesNameOrTheDefault)
{
    formula::CExpression* named = AddTestFormula("NAMED", 2);
    ASSERT_EQ(named->Compile("1;B:2;"), 0);
    formula::CExpression* unnamed = AddTestFormula("UNNAMED", 2);
    ASSERT_EQ(unnamed->Compile("A:1;2;"), 0);
    formula::TExchBuy buy;
    buy.condition = {4, "1", "2"};
    buy.SetFormula(named, "第1条指标线");
    EXPECT_EQ(buy.lineName, "B");
    EXPECT_EQ(buy.condition.kind, 0);
    EXPECT_EQ(buy.condition.value1, "5");
    buy.SetFormula(unnamed, "第1条指标线");
    EXPECT_EQ(buy.lineName, "第1条指标线");
}

TEST_F(ExchSettingsTest, AResultFileOfARunOverNoStocksHoldsTheSettingsAnEmptySummaryAndTwoZeroCounts)
{
    auto test = MakeTest(AddTestFormula("SYS", 4), {});
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    ASSERT_EQ(LastNotice().first, formula::kExchFinished);
    const std::filesystem::path path = dir / "result.exh";
    EXPECT_EQ(test->SaveResultTo(path.string(), nullptr), 0);

    plat::Archive expected;
    expected.writeString("SYS");
    expected.writeU8(4);
    expected.writeI32(1);
    expected.writeI32(6);
    formula::TExchModel(test->Model()).Serialize(expected);
    formula::TExchBuy(test->Buy()).Serialize(expected);
    formula::TExchSell(test->Sell()).Serialize(expected);
    const size_t summaryAt = expected.data().size();
    expected.writeBytes(std::vector<uint8_t>(288, 0));
    expected.writeI32(0);
    expected.writeI32(0);
    formula::TExchOptimize(test->Optimize()).Serialize(expected);
    std::vector<uint8_t> want = expected.data();
    const std::vector<uint8_t> got = ReadFile(path);
    ASSERT_EQ(got.size(), want.size());
    // The summary's dates are the test period's; the rest of an empty summary is zero.
    std::copy(got.begin() + summaryAt + 196, got.begin() + summaryAt + 204, want.begin() + summaryAt + 196);
    EXPECT_EQ(got, want);
}

TEST_F(ExchSettingsTest, AStatisticsRecordIsWrittenAtItsFixedOffsets)
{
    formula::TCaclOneStockResult r;
    r.code = CodeInfo(0x1101, "600000");
    r.netProfit = 1.25;
    r.tradeCount = 7;
    r.up20Rate = 3.5;
    r.upNRate = -1;
    plat::Archive ar;
    r.Write(ar);
    const std::vector<uint8_t>& b = ar.data();
    ASSERT_EQ(b.size(), 288u);
    auto f64 = [&](size_t at) {
        double v;
        std::memcpy(&v, b.data() + at, 8);
        return v;
    };
    int32_t trades;
    std::memcpy(&trades, b.data() + 40, 4);
    EXPECT_EQ(b[0], 0x01);
    EXPECT_EQ(b[1], 0x11);
    EXPECT_EQ(std::string(b.begin() + 2, b.begin() + 8), "600000");
    EXPECT_EQ(f64(8), 1.25);
    EXPECT_EQ(trades, 7);
    EXPECT_EQ(f64(272), 3.5);
    EXPECT_EQ(f64(280), -1);
}

TEST_F(ExchSettingsTest, AResultFileThatCannotBeWrittenIsShownAndAnswersOne)
{
    auto test = MakeTest(AddTestFormula("SYS", 4), {});
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    std::ofstream(dir / "blocker") << "x"; // a file where the folder should be
    std::string shown;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        shown = r.text;
        return plat::IDOK;
    });
    EXPECT_EQ(test->SaveResultTo((dir / "blocker" / "r.exh").string(), nullptr), 1);
    EXPECT_NE(shown.find("r.exh"), std::string::npos);
    plat::clearModalAnswers();
}

TEST_F(ExchSettingsTest, SavingAsksForAnExhFileAndACancelledDialogWritesNothing)
{
    auto test = MakeTest(AddTestFormula("SYS", 4), {});
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    size_t filters = 0;
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        auto* d = dynamic_cast<plat::FileDialog*>(plat::CommonDialog::running());
        if (!d)
            return plat::IDCANCEL;
        filters = d->filters().size();
        d->setAnswer((dir / "chosen.exh").string());
        return plat::IDOK;
    });
    EXPECT_EQ(test->SaveResult(&notices), 0);
    EXPECT_EQ(filters, 2u);
    EXPECT_TRUE(std::filesystem::exists(dir / "chosen.exh"));
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    EXPECT_EQ(test->SaveResult(nullptr), 1);
    plat::clearModalAnswers();
}

} // namespace
} // namespace formulatest
