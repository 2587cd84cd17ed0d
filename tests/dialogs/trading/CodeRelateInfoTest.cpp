// The trading instrument data: the file's records found by quote code, the trading form of a
// code, and what a damaged or missing file leaves.
#include "dialogs/trading/CodeRelateInfo.h"

#include "common/instruments/CodeInfo.h"
#include "tests/dialogs/trading/TradingTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace coderelateinfotest_local {

class CodeRelateInfoTest : public tradingtest::TradingDirTest {
protected:
    void SetUp() override
    {
        TradingDirTest::SetUp();
        ResetCodeRelateTablesForTests();
        file = dir / "Exchange" / "JySetting" / "MoniCodeData.dat";
    }
    void TearDown() override
    {
        ResetCodeRelateTablesForTests();
        TradingDirTest::TearDown();
    }
    std::filesystem::path file;
};

TEST_F(CodeRelateInfoTest, RecordsAreFoundWhateverTheCaseAndTheLaterOneWins)
{
    using tradingtest::CodeRecord;
    tradingtest::WriteBytes(file, CodeRecord("CU1005", " cu1005 ", 10.0) + CodeRecord("IF1006", "IF1006", 0.2) +
                                      CodeRecord("if1006", "IF1006", 0.05));
    EXPECT_EQ(LoadCodeRelateInfo(), 2);
    for (const char* code : {"cu1005", "CU1005", "Cu1005"}) {
        const CodeRelateInfo* r = FindCodeRelateInfo(code);
        ASSERT_NE(r, nullptr) << code;
        EXPECT_EQ(r->strCode, "CU1005");
        EXPECT_EQ(r->dPriceStep, 10.0);
    }
    ASSERT_NE(FindCodeRelateInfo("IF1006"), nullptr);
    EXPECT_EQ(FindCodeRelateInfo("IF1006")->dPriceStep, 0.05) << "the later record of one code";
    EXPECT_EQ(FindCodeRelateInfo("600000"), nullptr);
    // The trading code keeps its blanks; an unknown code is its own trading code.
    EXPECT_EQ(GetTradeCode(CodeInfo(0x5101, "CU1005")), " cu1005 ");
    EXPECT_EQ(GetTradeCode(CodeInfo(0x5101, "cu1005")), "cu1005") << "looked up as it is";
    EXPECT_EQ(GetTradeCode(CodeInfo(0x1101, "600000")), "600000");
}

TEST(CodeRelateInfoRecord, EveryFieldIsReadAtItsOffset)
{
    std::string r = tradingtest::CodeRecord("CU1005", "cu1005", 10.0);
    auto put = [&r](std::size_t at, const void* value, std::size_t n) { std::memcpy(&r[at], value, n); };
    const std::int32_t multiplier = 5, altDecimals = 1, decimals = 2;
    const double rates[] = {0.07, 0.08, 0.0001, 3.5, 0.0002, 4.5};
    put(40, "SHFE", 4);
    put(148, &multiplier, 4);
    put(208, &altDecimals, 4);
    put(296, &rates[0], 8);
    put(312, &rates[1], 8);
    put(392, &rates[2], 8);
    put(400, &rates[3], 8);
    put(408, &rates[4], 8);
    put(416, &rates[5], 8);
    put(464, &decimals, 4);
    const CodeRelateInfo info = CodeRelateInfo::FromBytes(reinterpret_cast<const std::uint8_t*>(r.data()));
    EXPECT_EQ(info.strCode, "CU1005");
    EXPECT_EQ(info.strSecond, "SHFE");
    EXPECT_EQ(info.strTradeCode, "cu1005");
    EXPECT_EQ(info.nMultiplier, 5);
    EXPECT_EQ(info.dPriceStep, 10.0);
    EXPECT_EQ(info.nAltDecimals, 1);
    EXPECT_EQ(info.dLongMargin, 0.07);
    EXPECT_EQ(info.dShortMargin, 0.08);
    EXPECT_EQ(info.dOpenFeeRate, 0.0001);
    EXPECT_EQ(info.dOpenFee, 3.5);
    EXPECT_EQ(info.dCloseFeeRate, 0.0002);
    EXPECT_EQ(info.dCloseFee, 4.5);
    EXPECT_EQ(info.nDecimals, 2);
}

TEST_F(CodeRelateInfoTest, ADamagedFileLoadsNothingAndStaysAsItIs)
{
    const std::string bytes(953, 'x');
    tradingtest::WriteBytes(file, bytes);
    EXPECT_EQ(LoadCodeRelateInfo(), 0);
    EXPECT_EQ(FindCodeRelateInfo("xxx"), nullptr);
    EXPECT_EQ(GetTradeCode(CodeInfo(0x5101, "CU1005")), "CU1005");
    EXPECT_EQ(tradingtest::ReadBytes(file), bytes);
}

TEST_F(CodeRelateInfoTest, AnEmptyTableIsReadAgainOnceTheFileAppears)
{
    EXPECT_EQ(FindCodeRelateInfo("CU1005"), nullptr) << "no file yet";
    EXPECT_EQ(GetTradeCode(CodeInfo(0x5101, "CU1005")), "CU1005");
    tradingtest::WriteBytes(file, tradingtest::CodeRecord("CU1005", "cu1005", 10.0));
    ASSERT_NE(FindCodeRelateInfo("CU1005"), nullptr);
    EXPECT_EQ(GetTradeCode(CodeInfo(0x5101, "CU1005")), "cu1005");
    // A table with entries is not read again.
    tradingtest::WriteBytes(file, tradingtest::CodeRecord("AL1005", "al1005", 5.0));
    EXPECT_EQ(FindCodeRelateInfo("AL1005"), nullptr);
    EXPECT_NE(FindCodeRelateInfo("CU1005"), nullptr);
}

} // namespace coderelateinfotest_local
