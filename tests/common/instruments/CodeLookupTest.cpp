// Finding instruments by key, code, name and pinyin initials across the market tables.
#include <gtest/gtest.h>

#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/StockLookup.h"

namespace {

using instrtest::WireMarket;

class CodeLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        instrtest::WritePinyinFile(box.dir());
        ASSERT_GT(LoadPinyinTable(), 0);
        ASSERT_NE(instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1,
            {{"指数", 0x1100, 2, 0}, {"A股", 0x1101, 4, 2}, {"B股", 0x1102, 1, 6}},
            {{"上证指数", 0x1100, "1A0001", 1, 0},
             {"国债指数", 0x1100, "1B0001", 2, 0},
             {"浦发银行", 0x1101, "600000", 3, 0},
             {"华夏银行", 0x1101, "600015", 4, 0},
             {"中国国贸", 0x1101, "600007", 5, 0},
             {"建设银行", 0x1101, "601939", 6, 0},
             {"南方B股", 0x1102, "900901", 7, 0}})), nullptr);
        ASSERT_NE(instrtest::Load(WireMarket("深圳", 0x1200, 20051215, 1,
            {{"指数", 0x1200, 1, 0}, {"A股", 0x1201, 2, 1}},
            {{"深证成指", 0x1200, "2A01  ", 8, 0},
             {"万科A", 0x1201, "000002", 9, 0},
             {"同码股票", 0x1201, "600000", 10, 0}})), nullptr);
        CreateSpecialBourses();
    }
    instrtest::Sandbox box;
};

TEST_F(CodeLookup, ByCodeNameAndPinyin)
{
    struct Case {
        const char* text;
        int flags;
        const char* code;   // nullptr: not found
    } cases[] = {
        {"600015", kFindByCode, "600015"},
        {"2A01  ", kFindByCode, "2A01  "},
        {"2A01", kFindByCode, nullptr},          // the key holds the padding spaces
        {"000002 ", kFindByCode, "000002"},
        {"华夏银行", kFindByName, "600015"},
        {"万科A", kFindByName, "000002"},
        {"万科a", kFindByName, "000002"},        // the upper-cased try
        {"HYH", kFindByPinyin, "600015"},        // 夏 has no reading in the fixture
        {"HXYH", kFindByPinyin, nullptr},
        {"ZGGM", kFindByPinyin, nullptr},        // 贸 has no reading in the fixture: "ZGG"
        {"ZGG", kFindByPinyin, "600007"},
        {"zgg", kFindByPinyin, "600007"},
        {"JSYH", kFindByPinyin, nullptr},        // 行 reads two ways: the key is "JSYHJSYX"
        {"WK", kFindByPinyin, "000002"},
        {"", kFindByCode, nullptr},
        {"", kFindByName | kFindByPinyin, nullptr},
    };
    for (const Case& c : cases) {
        StockUserInfo* r = FindStockByCodeTextAny(c.text, c.flags);
        if (!c.code) {
            EXPECT_EQ(r, nullptr) << c.text << " found " << (r ? r->key.codeText() : "");
            continue;
        }
        ASSERT_NE(r, nullptr) << c.text;
        EXPECT_EQ(r->key.codeText(), c.code) << c.text;
    }
}

TEST_F(CodeLookup, MarketWordRestrictsTheTables)
{
    CKtBourseInfo* table = nullptr;
    // Without a market word the first table in registry order wins.
    EXPECT_EQ(FindStockPosition(&table, "600000", 0, kFindByCode), 2);
    EXPECT_EQ(table, FindBourse(0x1100));
    EXPECT_EQ(FindStockByCodeText("600000", 0x1200, kFindByCode, false)->name, "同码股票");
    EXPECT_EQ(FindStockByCodeText("600000", 0x1201, kFindByCode, false)->name, "同码股票");
    EXPECT_EQ(FindStockPosition(&table, "600015", 0x1200, kFindByCode), -1);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(FindStockByCodeText("600015", 0x1200, kFindByCode, false), nullptr);
    EXPECT_EQ(FindStockByCodeText("600015", 0x1200, kFindByCode | kFindNoDefault, true), nullptr);
    EXPECT_EQ(FindStockByCodeText("600015", 0x1200, kFindByCode, true), GetDefaultRecord());

    const CodeInfo key(0x1201, "000002");
    ASSERT_NE(FindStockByCodeInfo(&key, false), nullptr);
    EXPECT_EQ(FindStockByCodeInfo(&key, false)->name, "万科A");
    const CodeInfo missing(0x1201, "999999");
    EXPECT_EQ(FindStockByCodeInfo(&missing, false), nullptr);
    EXPECT_EQ(FindStockByCodeInfo(nullptr, false), nullptr);
    EXPECT_EQ(FindStockInfo(nullptr), GetDefaultRecord());
}

TEST_F(CodeLookup, SectorAndReservedTablesAreSkippedByTheAnySearch)
{
    CKtBourseInfo* sectors = FindBourse(0x1400);
    ASSERT_NE(sectors, nullptr);
    sectors->PrepareStockArray(1);
    auto* block = static_cast<StockUserBlock*>(sectors->GetStockAt(0));
    block->key = CodeInfo(0x1400, "880001");
    block->setBlockName("银行板块");
    sectors->AddStockKeys("880001", block->GetName(), "", 0);
    EXPECT_EQ(FindStockByCodeTextAny("880001", kFindByCode), nullptr);
    EXPECT_EQ(FindBlockByText("880001", kFindByCode), block);
    EXPECT_EQ(FindBlockByText("银行板块", kFindByName), block);
    EXPECT_EQ(FindStockByCodeText("880001", 0, kFindByCode, false), block);
}

TEST_F(CodeLookup, DefaultRecordIsFilledByTheHook)
{
    StockUserInfo* def = GetDefaultRecord();
    EXPECT_EQ(def->key, CodeInfo(0x1101, "000001"));
    EXPECT_EQ(def->GetName(), "");
    static StockUserInfo* s_current = nullptr;
    s_current = FindStockByCodeTextAny("600015", kFindByCode);
    ASSERT_TRUE(InstallDefaultRecordHook([](StockUserInfo& r) {
        r.key = s_current->key;
        r.name = s_current->name;
        r.setPinyinText(s_current->pinyinText());
        r.preClose = s_current->preClose;
        r.volumeBase = s_current->volumeBase;
    }));
    EXPECT_FALSE(InstallDefaultRecordHook([](StockUserInfo&) {}));   // the first one stays
    const CodeInfo unknown(0x1101, "123456");
    StockUserInfo* found = FindStockInfo(&unknown);
    EXPECT_EQ(found, def);
    EXPECT_EQ(found->key, CodeInfo(0x1101, "600015"));
    EXPECT_EQ(found->name, "华夏银行");
    EXPECT_EQ(found->preClose, 4);
}

TEST_F(CodeLookup, NextAndPreviousInType)
{
    auto next = [](const char* code, int market) {
        StockUserInfo* r = NextStockInType(code, market, kFindByCode);
        return r ? r->key.codeText() : std::string("-");
    };
    auto prev = [](const char* code, int market) {
        StockUserInfo* r = PrevStockInType(code, market, kFindByCode);
        return r ? r->key.codeText() : std::string("-");
    };
    EXPECT_EQ(next("600000", 0x1101), "600015");
    EXPECT_EQ(next("601939", 0x1101), "600000");   // wraps to the type's first record
    EXPECT_EQ(prev("600000", 0x1101), "601939");
    EXPECT_EQ(prev("600015", 0x1101), "600000");
    EXPECT_EQ(next("900901", 0x1102), "900901");   // one instrument: itself
    EXPECT_EQ(next("123456", 0x1101), "-");
    EXPECT_EQ(next("600000", 0x3101), "-");

    // A record blanked by the market filter is stepped over.
    SetMarketFilterText("|1101-600015|");
    instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1,
        {{"指数", 0x1100, 2, 0}, {"A股", 0x1101, 4, 2}, {"B股", 0x1102, 1, 6}},
        {{"上证指数", 0x1100, "1A0001", 1, 0}, {"国债指数", 0x1100, "1B0001", 2, 0},
         {"浦发银行", 0x1101, "600000", 3, 0}, {"华夏银行", 0x1101, "600015", 4, 0},
         {"中国国贸", 0x1101, "600007", 5, 0}, {"建设银行", 0x1101, "601939", 6, 0},
         {"南方B股", 0x1102, "900901", 7, 0}}));
    EXPECT_EQ(next("600000", 0x1101), "600007");
    EXPECT_EQ(prev("600007", 0x1101), "600000");
}

TEST_F(CodeLookup, IndexStocksAndHasCode)
{
    ASSERT_NE(GetIndexStock(17), nullptr);
    EXPECT_EQ(GetIndexStock(17)->name, "上证指数");
    EXPECT_EQ(GetIndexStock(24)->name, "国债指数");
    EXPECT_EQ(GetIndexStock(26)->name, "深证成指");
    EXPECT_EQ(GetIndexStock(19), nullptr);   // not loaded
    EXPECT_EQ(GetIndexStock(40), nullptr);

    StockUserInfo r;
    EXPECT_FALSE(HasCode(&r));
    r.key = CodeInfo(0x1101, " 60000");
    EXPECT_FALSE(HasCode(&r));
    r.key = CodeInfo(0x1101, "600000");
    EXPECT_TRUE(HasCode(&r));
    EXPECT_FALSE(HasCode(nullptr));
}

} // namespace

TEST_F(CodeLookup, ByCodeAloneNeverGivesTheDefaultRecord)
{
    StockUserInfo* r = FindStockByCode("600015", 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->key.codeText(), "600015");
    EXPECT_EQ(FindStockByCode("999999", 0), nullptr);
    EXPECT_EQ(FindStockByCode("华夏银行", 0), nullptr);  // codes only
    ASSERT_NE(FindStockByCode("600000", 0x1200), nullptr);
    EXPECT_EQ(FindStockByCode("600000", 0x1200)->key.market, 0x1201);
}
