// The trading instrument data: the file's records found by quote code, the trading form of a
// code, and what a damaged or missing file leaves.
#include "dialogs/trading/CodeRelateInfo.h"

#include "common/instruments/CodeInfo.h"
#include "tests/dialogs/trading/TradingTestSupport.h"

#include <gtest/gtest.h>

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
