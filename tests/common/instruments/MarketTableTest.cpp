// Market tables: loading from the server's record, init files, refreshes, types and registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/BourseLoader.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"

namespace {

using instrtest::WireMarket;
using instrtest::WireStock;
using instrtest::WireType;

std::vector<WireType> shanghaiTypes()
{
    WireType index{"指数", 0x1100, 2, 0};
    WireType shares{"A股", 0x1101, 3, 2};
    return {index, shares};
}

std::vector<WireStock> shanghaiStocks()
{
    return {
        {"上证指数", 0x1100, "1A0001", 3000000, 10},
        {"A股指数 ", 0x1100, "1A0002", 3100000, 11},
        {"浦发银行", 0x1101, "600000", 1050, 12},
        {"白云机场", 0x1101, "600004", 880, 13},
        {"东风汽车", 0x1101, "600006", 450, 0},
    };
}

class MarketTable : public ::testing::Test {
protected:
    instrtest::Sandbox box;
};

TEST_F(MarketTable, WireRecordLoadsSavesAndReloadsByteForByte)
{
    const std::string wire = WireMarket("深圳", 0x1200, 20051216, 0x1234ABCD,
                                        {{"指数", 0x1200, 1, 0}, {"A股", 0x1201, 2, 1}},
                                        {{"深证成指", 0x1200, "2A01  ", 900000, 1},
                                         {"万科A", 0x1201, "000002", 555, 2},
                                         {"深发展A", 0x1201, "000001", 777, 3}});
    CKtBourseInfo* table = instrtest::Load(wire);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->classWord(), 0x1200);
    EXPECT_EQ(table->record().name, "深圳");
    EXPECT_EQ(table->record().date, 20051216);
    EXPECT_EQ(table->record().crc, 0x1234ABCD);
    EXPECT_EQ(table->record().typeCount, 2);
    EXPECT_EQ(table->record().menuNames[1], "A股");
    ASSERT_EQ(table->GetStockCount(), 3);
    const StockUserInfo* vanke = table->GetStockAt(1);
    EXPECT_EQ(vanke->key, CodeInfo(0x1201, "000002"));
    EXPECT_EQ(vanke->name, "万科A");
    EXPECT_EQ(vanke->preClose, 555);
    EXPECT_EQ(vanke->volumeBase, 2u);

    ASSERT_EQ(SaveBourseInitFile(table), 1);
    const std::string path = box.dir() + "InitDat/4608.int";
    const std::string first = instrtest::ReadAll(path);
    ASSERT_EQ(first.size(), 4u + 6272 + 4 + 3 * 52);
    EXPECT_EQ(first.substr(0, 4), std::string("\xE8\x03\x00\x00", 4));

    ClearAllBourses();
    CKtBourseInfo* fresh = FindOrCreateBourse(0x1200);
    ASSERT_EQ(ReadBourseInitFile(fresh), 1);
    ASSERT_EQ(fresh->GetStockCount(), 3);
    EXPECT_EQ(fresh->GetStockAt(2)->name, "深发展A");
    EXPECT_EQ(fresh->FindPositionInTable("000001", kFindByCode), 2);
    ASSERT_EQ(SaveBourseInitFile(fresh), 1);
    EXPECT_EQ(instrtest::ReadAll(path), first);
}

TEST_F(MarketTable, ForexClassNamesANegativeFile)
{
    CKtBourseInfo* table = instrtest::Load(
        WireMarket("外汇", 0x8100, 20051216, 0, {{"基本汇率", 0x8100, 1, 0}},
                   {{"美元", 0x8100, "USDCNY", 8070, 0}}));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(InitFilePath(table, "int"), box.dir() + "InitDat/-32512.int");
    ASSERT_EQ(SaveBourseInitFile(table), 1);
    ASSERT_TRUE(plat::fileExists(box.dir() + "InitDat/-32512.int"));

    ClearAllBourses();
    EXPECT_EQ(ReadStockByFile(""), 0);
    CKtBourseInfo* back = FindBourse(0x8100);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->classWord(), 0x8100);
    EXPECT_EQ(back->GetStockAt(0)->key, CodeInfo(0x8100, "USDCNY"));
    // Forex types are numbered from their own base.
    EXPECT_EQ(back->record().commandIds[0], 26947u);
}

TEST_F(MarketTable, RefreshKeepsRecordsReusesUnfilledAndAppendsVanished)
{
    CKtBourseInfo* table = instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1, shanghaiTypes(), shanghaiStocks()));
    ASSERT_NE(table, nullptr);
    StockUserInfo* pufa = table->GetStockAt(2);
    StockUserInfo* baiyun = table->GetStockAt(3);
    StockUserInfo* dongfeng = table->GetStockAt(4);
    // One record that was never filled at the end of the array.
    table->GrowStockArray(6);
    StockUserInfo* unfilled = table->GetStockAt(5);

    // The new list drops 600004 and 1A0002, adds 600007 and 600008, and moves 600000.
    const std::string wire = WireMarket("上海", 0x1100, 20051216, 2,
                                        {{"指数", 0x1100, 1, 0}, {"A股", 0x1101, 4, 1}},
                                        {{"上证指数", 0x1100, "1A0001", 3000000, 10},
                                         {"东风汽车", 0x1101, "600006", 460, 0},
                                         {"中国国贸", 0x1101, "600007", 300, 0},
                                         {"浦发银行", 0x1101, "600000", 1060, 12},
                                         {"首创股份", 0x1101, "600008", 500, 0}});
    CKtBourseInfo* again = instrtest::Load(wire);
    ASSERT_EQ(again, table);
    ASSERT_EQ(table->GetStockCount(), 7);
    EXPECT_EQ(table->GetStockAt(1), dongfeng);
    EXPECT_EQ(table->GetStockAt(2), unfilled);     // the never-filled record takes the first new code
    EXPECT_EQ(table->GetStockAt(2)->key, CodeInfo(0x1101, "600007"));
    EXPECT_EQ(table->GetStockAt(3), pufa);
    EXPECT_EQ(pufa->preClose, 1060);
    EXPECT_EQ(table->GetStockAt(4)->key, CodeInfo(0x1101, "600008"));
    // The vanished codes follow, in their old order, with their old objects.
    EXPECT_EQ(table->GetStockAt(5)->key, CodeInfo(0x1100, "1A0002"));
    EXPECT_EQ(table->GetStockAt(6), baiyun);
    EXPECT_EQ(baiyun->key, CodeInfo(0x1101, "600004"));
    // The maps hold the new list only.
    EXPECT_EQ(table->FindPositionInTable("600000", kFindByCode), 3);
    EXPECT_EQ(table->FindPositionInTable("600004", kFindByCode), -1);
    EXPECT_EQ(table->record().date, 20051216);
}

// An initialisation worked off late (a flood of them waits in the queue) comes after the
// pushes that followed its arrival: their previous closes are newer and stay; records no
// quote touched since take the packet's, and a packet staged after the push wins again.
TEST_F(MarketTable, ALateInitialisationPutsNoOlderPriceBack)
{
    CKtBourseInfo* table = instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1, shanghaiTypes(), shanghaiStocks()));
    ASSERT_NE(table, nullptr);
    StockUserInfo* pufa = table->GetStockAt(2);
    StockUserInfo* dongfeng = table->GetStockAt(4);
    ASSERT_EQ(pufa->key, CodeInfo(0x1101, "600000"));
    ASSERT_EQ(dongfeng->key, CodeInfo(0x1101, "600006"));
    const auto wire = [](int32_t date, int32_t pufaClose, int32_t dongfengClose) {
        return WireMarket("上海", 0x1100, date, 2, {{"指数", 0x1100, 1, 0}, {"A股", 0x1101, 2, 1}},
                          {{"上证指数", 0x1100, "1A0001", 3000000, 10},
                           {"浦发银行", 0x1101, "600000", pufaClose, 12},
                           {"东风汽车", 0x1101, "600006", dongfengClose, 0}});
    };
    const std::string first = wire(20051216, 1060, 460);
    std::unique_ptr<BourseStage> late = StageBourseFromServer(first.data(), first.size(), 3);
    ASSERT_NE(late, nullptr);
    pufa->SetQuotedPreClose(1075);  // a push after the packet arrived
    dongfeng->SetQuotedVolumeBase(30);  // and statics with a divisor
    ASSERT_EQ(ApplyBourseStage(std::move(late), nullptr), 1);
    EXPECT_EQ(table->GetStockAt(1), pufa);
    EXPECT_EQ(pufa->preClose, 1075);
    EXPECT_EQ(pufa->volumeBase, 12u);
    EXPECT_EQ(dongfeng->preClose, 460);
    EXPECT_EQ(dongfeng->volumeBase, 30u);
    EXPECT_EQ(table->record().date, 20051216);

    const std::string next = wire(20051216, 1080, 470);
    ASSERT_NE(instrtest::Load(next), nullptr);
    EXPECT_EQ(pufa->preClose, 1080);
    EXPECT_EQ(dongfeng->preClose, 470);
}

// The init file read back (the operator tools read every file after an initialisation) is no
// newer than what a quote brought in this run: the quoted close stays with its stamp, so an
// initialisation that arrived before the quote still leaves it. The others take the file's.
TEST_F(MarketTable, AFileReadBackKeepsWhatAQuoteBroughtThisRun)
{
    CKtBourseInfo* table = instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1, shanghaiTypes(), shanghaiStocks()));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(SaveBourseInitFile(table), 1);
    StockUserInfo* pufa = table->GetStockAt(2);
    StockUserInfo* dongfeng = table->GetStockAt(4);
    const std::string wire = WireMarket("上海", 0x1100, 20051216, 2, shanghaiTypes(),
                                        {{"上证指数", 0x1100, "1A0001", 3000000, 10},
                                         {"A股指数 ", 0x1100, "1A0002", 3100000, 11},
                                         {"浦发银行", 0x1101, "600000", 1060, 12},
                                         {"白云机场", 0x1101, "600004", 890, 13},
                                         {"东风汽车", 0x1101, "600006", 460, 0}});
    std::unique_ptr<BourseStage> late = StageBourseFromServer(wire.data(), wire.size(), 5);
    ASSERT_NE(late, nullptr);
    pufa->SetQuotedPreClose(1075);
    dongfeng->preClose = 9;  // not from an answer: the file's copy comes back

    ASSERT_EQ(ReadBourseInitFile(table), 1);
    ASSERT_EQ(table->GetStockAt(2), pufa);
    EXPECT_EQ(pufa->preClose, 1075);
    EXPECT_EQ(dongfeng->preClose, 450);
    ASSERT_EQ(ApplyBourseStage(std::move(late), nullptr), 1);
    EXPECT_EQ(pufa->preClose, 1075);
    EXPECT_EQ(dongfeng->preClose, 460);

    // A table no answer touched reads the file's values.
    ClearAllBourses();
    CKtBourseInfo* fresh = FindOrCreateBourse(0x1100);
    ASSERT_EQ(ReadBourseInitFile(fresh), 1);
    EXPECT_EQ(fresh->GetStockAt(2)->preClose, 1050);
    EXPECT_EQ(fresh->GetStockAt(2)->quotedAt, 0u);
}

TEST_F(MarketTable, StagingTouchesNoTableUntilTheSwap)
{
    const std::string wire = WireMarket("上海", 0x1100, 20051215, 1, shanghaiTypes(), shanghaiStocks());
    std::unique_ptr<BourseStage> stage;
    std::thread worker([&] { stage = StageBourseFromServer(wire.data(), wire.size(), 5); });
    worker.join();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->wireSize, wire.size());
    EXPECT_EQ(FindBourse(0x1100), nullptr);
    CKtBourseInfo* table = nullptr;
    ASSERT_EQ(ApplyBourseStage(std::move(stage), &table), 1);
    ASSERT_EQ(FindBourse(0x1100), table);
    EXPECT_EQ(table->GetStockCount(), 5);
}

TEST_F(MarketTable, BadRecordsAreRefusedWithoutTouchingTheTable)
{
    CKtBourseInfo* table = instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1, shanghaiTypes(), shanghaiStocks()));
    ASSERT_NE(table, nullptr);
    StockUserInfo* first = table->GetStockAt(0);

    const std::string good = WireMarket("上海", 0x1100, 20051216, 1, shanghaiTypes(), shanghaiStocks());
    std::vector<WireType> sixty(60, WireType{"x", 0x1101, 1, 0});
    std::vector<WireType> empty{{"指数", 0x1100, 0, 0}};
    const std::string bad[] = {
        WireMarket("上海", 0x1100, 0, 1, shanghaiTypes(), shanghaiStocks()),     // no date
        WireMarket("上海", 0x1100, 20051216, 1, sixty, shanghaiStocks()),          // 60 types
        WireMarket("上海", 0x1100, 20051216, 1, shanghaiTypes(), shanghaiStocks(), 0),
        WireMarket("上海", 0x1100, 20051216, 1, empty, {}),                        // no records
        good.substr(0, 31),                                                         // cut header
        good.substr(0, 32 + 80 + 10),                                               // cut types
    };
    for (const std::string& wire : bad) {
        CKtBourseInfo* out = nullptr;
        EXPECT_EQ(LoadBourseFromServer(wire.data(), wire.size(), 5, &out), 0);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(LoadBourseFromServer(nullptr, 0, 5, nullptr), 0);
    EXPECT_EQ(table->record().date, 20051215);
    EXPECT_EQ(table->GetStockAt(0), first);
    EXPECT_EQ(table->GetStockCount(), 5);
    // A refused record of an unknown market creates no table.
    const std::string unknown = WireMarket("郑州", 0x4300, 0, 1, {{"x", 0x4301, 1, 0}}, {});
    EXPECT_EQ(LoadBourseFromServer(unknown.data(), unknown.size(), 1, nullptr), 0);
    EXPECT_EQ(FindBourse(0x4300), nullptr);
}

// Only a market of a category the client keeps may make a table and name its init file.
TEST_F(MarketTable, MarketWordsOfUnknownCategoriesMakeNoTableAndNoFile)
{
    CreateSpecialBourses();
    struct Case {
        uint16_t market;
        const char* file;  // the init file written, or null when the record is refused
    } cases[] = {
        {0x1100, "4352.int"}, {0x2100, "8448.int"}, {0x4300, "17152.int"}, {0x5100, "20736.int"},
        {0x8100, "-32512.int"},  // forex keeps its signed name
        {0x7700, nullptr},       {0xF000, nullptr}, {0xF123, nullptr}, {0x3100, nullptr},
        {0x0100, nullptr},
    };
    for (const Case& c : cases) {
        const std::string wire = WireMarket("x", c.market, 20240315, 1, {{"x", uint16_t(c.market + 1), 1, 0}},
                                            {{"x", uint16_t(c.market + 1), "000001", 100, 0}});
        CKtBourseInfo* table = nullptr;
        EXPECT_EQ(LoadBourseFromServer(wire.data(), wire.size(), 1, &table), c.file ? 1 : 0) << c.market;
        if (c.file) {
            ASSERT_NE(table, nullptr) << c.market;
            EXPECT_EQ(SaveBourseInitFile(table), 1) << c.market;
            EXPECT_TRUE(std::filesystem::exists(box.dir() + "InitDat/" + c.file)) << c.market;
        } else {
            EXPECT_EQ(table, nullptr) << c.market;
        }
    }
    // The reserved table the client makes itself is left as it was.
    ASSERT_NE(FindBourse(0xF000), nullptr);
    EXPECT_EQ(FindBourse(0xF000)->GetStockCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(box.dir() + "InitDat/-4096.int"));
    EXPECT_FALSE(std::filesystem::exists(box.dir() + "InitDat/30464.int"));
}

TEST_F(MarketTable, RecordCountIsBoundedByTheTotalTheCountAndThePacket)
{
    const std::string wire = WireMarket("上海", 0x1100, 20051215, 1, shanghaiTypes(), shanghaiStocks());
    CKtBourseInfo* out = nullptr;
    ASSERT_EQ(LoadBourseFromServer(wire.data(), wire.size(), 3, &out), 1);
    EXPECT_EQ(out->GetStockCount(), 3);
    ClearAllBourses();
    // A packet cut inside the fourth record: three whole records are loaded.
    const std::string cut = wire.substr(0, wire.size() - 2 * 32 + 5);
    out = nullptr;
    ASSERT_EQ(LoadBourseFromServer(cut.data(), cut.size(), 5, &out), 1);
    EXPECT_EQ(out->GetStockCount(), 3);
    // Count 0 updates the types and loads no record; the out table is not set.
    out = nullptr;
    ASSERT_EQ(LoadBourseFromServer(wire.data(), wire.size(), 0x10000, &out), 1);
    EXPECT_EQ(out, nullptr);
}

TEST_F(MarketTable, TypeNamesAreTrimmedForMenus)
{
    std::vector<WireType> types = shanghaiTypes();
    types[0].name = " 指数";
    types[1].name = "12345678901234567890";   // fills all 20 bytes
    CKtBourseInfo* table = instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1, types, shanghaiStocks()));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->record().types[0].name, " 指数");     // the entry keeps what came
    EXPECT_EQ(table->record().menuNames[0], "指数");
    EXPECT_EQ(table->record().menuNames[1], "123456789012345678");
    ASSERT_EQ(SaveBourseInitFile(table), 1);
    const std::string file = instrtest::ReadAll(box.dir() + "InitDat/4352.int");
    const std::string slot0 = file.substr(4 + 4832, 20);
    EXPECT_EQ(slot0, plat::toGbk("指数") + std::string(16, '\0'));
}

TEST_F(MarketTable, InitFileWithAWrongTagIsTruncated)
{
    const std::string path = box.dir() + "InitDat/4352.int";
    std::filesystem::create_directories(box.dir() + "InitDat");
    ASSERT_TRUE(plat::writeFileAtomic(path, std::string(100, '\x07')));
    CKtBourseInfo* table = FindOrCreateBourse(0x1100);
    EXPECT_EQ(ReadBourseInitFile(table), 0);
    EXPECT_EQ(plat::fileSize(path), 0);
    EXPECT_EQ(ReadBourseInitFile(table), 0);   // 8 bytes or less
    EXPECT_FALSE(table->hasRecordArray());
}

TEST_F(MarketTable, ShortInitFileKeepsOnlyWholeRecords)
{
    CKtBourseInfo* table = instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1, shanghaiTypes(), shanghaiStocks()));
    ASSERT_EQ(SaveBourseInitFile(table), 1);
    const std::string path = box.dir() + "InitDat/4352.int";
    const std::string bytes = instrtest::ReadAll(path);
    ASSERT_TRUE(plat::writeFileAtomic(path, bytes.substr(0, bytes.size() - 30)));
    ClearAllBourses();
    CKtBourseInfo* back = FindOrCreateBourse(0x1100);
    ASSERT_EQ(ReadBourseInitFile(back), 1);
    EXPECT_EQ(back->GetStockCount(), 5);
    EXPECT_EQ(back->GetStockAt(3)->key, CodeInfo(0x1101, "600004"));
    EXPECT_TRUE(back->GetStockAt(4)->key.isEmpty());    // the cut record stays never-filled
    EXPECT_EQ(back->FindPositionInTable("600006", kFindByCode), -1);
}

TEST_F(MarketTable, SearchMapsAndFlags)
{
    instrtest::WritePinyinFile(box.dir());
    LoadPinyinTable();
    CKtBourseInfo* table = instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1,
        {{"A股", 0x1101, 3, 0}},
        {{"中国建设", 0x1101, "601939", 1, 0},
         {"中国建设", 0x1101, "601940", 2, 0},
         {"Abc", 0x1101, "ABCDEF", 3, 0}}));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->FindPositionInTable("601940", kFindByCode), 1);
    // Two instruments of one name: the name map finds the first loaded.
    EXPECT_EQ(table->FindPositionInTable("中国建设", kFindByName), 0);
    EXPECT_EQ(table->FindPositionInTable("ZGJS", kFindByPinyin), 0);
    EXPECT_EQ(table->FindPositionInTable("zgjs", kFindByPinyin), 0);
    EXPECT_EQ(table->FindPositionInTable("ZGJSXX", kFindByPinyin), 0);   // first four letters
    EXPECT_EQ(table->FindPositionInTable("abcdef", kFindByCode), 2);
    EXPECT_EQ(table->FindPositionInTable("ABC", kFindByName), -1);     // names keep their case
    EXPECT_EQ(table->FindPositionInTable("Abc  ", kFindByName), -1);
    EXPECT_EQ(table->FindPositionInTable("601939  ", kFindByCode), 0);   // cut to six
    EXPECT_EQ(table->FindPositionInTable("601939", kFindByCode | kFindByPinyin), -1);   // last flag wins
    EXPECT_EQ(table->FindPositionInTable("", kFindByCode), -1);
    EXPECT_EQ(table->FindPositionInTable("601939", 0), -1);
}

TEST_F(MarketTable, FilteredRecordsStayHidden)
{
    SetMarketFilterText("|1101-600004|");
    CKtBourseInfo* table = instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1, shanghaiTypes(), shanghaiStocks()));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetStockCount(), 5);
    EXPECT_TRUE(table->GetStockAt(3)->key.isEmpty());
    EXPECT_EQ(table->GetStockAt(3)->name, "");
    EXPECT_EQ(table->FindPositionInTable("600004", kFindByCode), -1);
    EXPECT_EQ(table->FindPositionInTable("", kFindByCode), -1);
    AddMarketFilterWord(0x1100);
    CKtBourseInfo* again = instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1, shanghaiTypes(), shanghaiStocks()));
    EXPECT_TRUE(again->GetStockAt(0)->key.isEmpty());
    EXPECT_EQ(again->FindPositionInTable("1A0001", kFindByCode), -1);
    EXPECT_EQ(again->FindPositionInTable("600000", kFindByCode), 2);
}

TEST_F(MarketTable, TypeQueries)
{
    std::vector<WireType> types = shanghaiTypes();
    types[0].unit = 1000;
    types[0].decimals = 3;
    types[0].minutes = 240;
    types[0].minuteBase = 17;
    types[1].unit = 0;
    types[1].decimals = -1;
    WireType unnamed{"", 0x1102, 9, 5};
    types.push_back(unnamed);
    types.push_back({"基金", 0x1103, 4, 14});
    instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1, types, shanghaiStocks()));

    EXPECT_EQ(GetMarketTypeCount(0x1101), 3);
    EXPECT_EQ(GetMarketTypeStart(0x1101), 2);
    EXPECT_EQ(GetMarketTypeCount(0x1102), 4);    // empty name: the last type's count
    EXPECT_EQ(GetMarketTypeStart(0x1102), 14);
    EXPECT_EQ(GetMarketTypeCount(0x1109), 18);   // beyond the types: the whole span
    EXPECT_EQ(GetMarketTypeStart(0x1109), 0);    // entry 0
    EXPECT_EQ(GetMarketTypeCount(0x2101), 0);    // no table
    const CodeInfo index(0x1100, "1A0001"), share(0x1101, "600000"), none(0x3100, "1");
    EXPECT_EQ(GetBourseUnitOfCode(&index), 1000);
    EXPECT_EQ(GetBourseUnitOfCode(&share), 1);
    EXPECT_EQ(GetBourseUnitOfCode(&none), 1);
    EXPECT_EQ(GetBourseUnitOfCode(nullptr), 1);
    // The divisor the displays use: no unit (a stored 0, no table, no key) is thousandths, not
    // the tenths a unit of 1 would mean.
    const CodeInfo fund(0x1103, "500001");
    const struct {
        const CodeInfo* key;
        double divisor;
    } divisors[] = {{&index, 1000}, {&share, 1000}, {&none, 1000}, {nullptr, 1000}, {&fund, 100}};
    for (const auto& c : divisors)
        EXPECT_DOUBLE_EQ(GetBoursePriceDivisor(c.key), c.divisor) << (c.key ? c.key->codeText() : "null");
    for (auto [unit, divisor] : {std::pair{1, 10.0}, {2, 100.0}, {3, 1000.0}, {10, 1e10}, {11, 11.0}, {-1, 1000.0}})
        EXPECT_DOUBLE_EQ(PriceDivisorOfUnit(unit), divisor) << unit;
    EXPECT_EQ(GetBourseDecimalsOfCode(&index), 3);
    EXPECT_EQ(GetBourseDecimalsOfCode(&share), 2);
    EXPECT_EQ(GetBourseDecimalsOfCode(&none), 2);
    EXPECT_EQ(GetDecimalsOfRecord(FindBourse(0x1100)->GetStockAt(0)), 3);
    EXPECT_EQ(GetMarketTypeMinutes(0x1100), 241);
    EXPECT_EQ(GetMarketTypeMinutes(0x3100), 0);
    EXPECT_EQ(GetMarketTypeMinuteBase(0x1100), 17);
    EXPECT_EQ(GetMarketTypeEntry(0x3100), nullptr);
}

// Each category command has at most one ranking command and the ranking leads back to it; the
// Hong Kong run must not reach the tool commands (27190..27198 among them).
TEST(RankingCommands, MapBothWaysWithinTheirRunsOnly)
{
    const struct {
        int category, ranking;
    } cases[] = {
        {26637, 27108}, {26647, 27118}, {26717, 27188},  // mainland, first to last
        {26727, 33600}, {26728, 33601}, {26846, 33719},  // Hong Kong
        {26636, 0},     {26718, 0},     {26726, 0},     {26847, 0}, {0, 0},  // futures, between, after
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RankingCommandOfCategory(c.category), c.ranking) << c.category;
        if (c.ranking) { EXPECT_EQ(CategoryOfRankingCommand(c.ranking), c.category) << c.ranking; }
    }
    for (int id : {27107, 27189, 27198, 33599, 33720, 26727}) EXPECT_EQ(CategoryOfRankingCommand(id), 0) << id;
}

TEST_F(MarketTable, CommandIdsAndSyntheticTypes)
{
    EXPECT_EQ(GetTypeCommandBase(0x1000), 26647);
    EXPECT_EQ(GetTypeCommandBase(0x4000), 26586);
    EXPECT_EQ(GetTypeCommandBase(0x3000), -1);
    EXPECT_EQ(CategoryMenuBaseId(0x2000), 26717);
    EXPECT_EQ(CategoryMenuBaseId(0x5000), 26837);

    instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1, shanghaiTypes(), shanghaiStocks()));
    instrtest::Load(WireMarket("深圳", 0x1200, 20051215, 1, {{"指数", 0x1200, 1, 0}},
                               {{"深证成指", 0x1200, "2A01  ", 1, 0}}));
    AssignTypeCommandIds(0x1100);
    AddSyntheticTypes();
    EXPECT_EQ(GetTypeCommandId(0x1100, 0), 26647);
    EXPECT_EQ(GetTypeCommandId(0x1100, 1), 26648);
    EXPECT_EQ(GetTypeCommandId(0x1200, 0), 26649);   // ids run on across the category
    EXPECT_EQ(GetTypeCommandId(0x1140, 0), 26717);   // the "all" types past the table's own
    EXPECT_EQ(GetTypeCommandId(0x1140, 0xA), 26722);
    EXPECT_EQ(GetTypeCommandId(0x1300, 0), -1);
    EXPECT_EQ(GetMarketOfCommandId(26649), 0x1200);
    EXPECT_EQ(GetMarketOfCommandId(26721), 0x1144);
    EXPECT_EQ(GetMarketOfCommandId(1), -1);
    const MarketRecord& rec = FindBourse(0x1100)->record();
    EXPECT_EQ(rec.menuNames[34], "所有基金 ");
    EXPECT_EQ(rec.typeCount, 2);
}

TEST_F(MarketTable, RegistryOperations)
{
    CreateSpecialBourses();
    ASSERT_NE(FindBourse(0x1400), nullptr);
    ASSERT_NE(FindBourse(0xF000), nullptr);
    EXPECT_EQ(FindBourse(0x1400)->RecordSize(), 84);
    EXPECT_EQ(FindBourse(0), nullptr);

    std::unique_ptr<CKtBourseInfo> zero = std::make_unique<CKtBourseInfo>(0);
    EXPECT_EQ(RegisterBourse(zero), 0);
    std::unique_ptr<CKtBourseInfo> futures = std::make_unique<CKtBourseInfo>(0x4000);
    CKtBourseInfo* category = futures.get();
    EXPECT_EQ(RegisterBourse(futures), 1);
    EXPECT_EQ(futures, nullptr);
    std::unique_ptr<CKtBourseInfo> dup = std::make_unique<CKtBourseInfo>(0x4000);
    EXPECT_EQ(RegisterBourse(dup), 1);
    EXPECT_NE(dup, nullptr);                     // the present table stays
    EXPECT_EQ(FindBourse(0x4000), category);
    EXPECT_EQ(FindBourse(0x4300), category);     // by category as a second try
    FindOrCreateBourse(0x4300);
    FindOrCreateBourse(0x4100);

    std::vector<CKtBourseInfo*> found;
    EXPECT_EQ(CollectBoursesOfCategory(0x4000, found, 1), 3);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->classWord(), 0x4000);
    EXPECT_EQ(found[1]->classWord(), 0x4100);
    EXPECT_EQ(found[2]->classWord(), 0x4300);
    std::vector<CKtBourseInfo*> byExchange;
    EXPECT_EQ(CollectBoursesOfCategory(0x4300, byExchange, 2), 1);
    std::vector<uint32_t> keys;
    EXPECT_EQ(CollectBourseKeysOfCategory(0x4000, keys), 3);
    EXPECT_EQ(keys, (std::vector<uint32_t>{0x4000, 0x4100, 0x4300}));

    instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1, shanghaiTypes(), shanghaiStocks()));
    EXPECT_EQ(CollectAllStocks(nullptr, 0), 5);
    std::vector<StockUserInfo*> all;
    EXPECT_EQ(CollectAllStocks(&all, 0x4000), 0);
    EXPECT_EQ(CollectAllStocks(&all, 0x1000), 5);

    EXPECT_EQ(RemoveBourse(0x4301), 1);
    EXPECT_EQ(RemoveBourse(0x4301), 0);
    CKtBourseInfo* shanghai = FindBourse(0x1100);
    StockUserInfo* kept = shanghai->GetStockAt(0);
    EXPECT_EQ(ForgetAllBourses(), 1);
    EXPECT_EQ(ForgetAllBourses(), 0);
    EXPECT_EQ(FindBourse(0x1100), nullptr);
    EXPECT_EQ(kept->key, CodeInfo(0x1100, "1A0001"));   // forgotten tables still hold their records
}

TEST_F(MarketTable, TrendFileOfAnotherDayIsDeleted)
{
    CKtBourseInfo* table = instrtest::Load(WireMarket("上海", 0x1100, 20051215, 1, shanghaiTypes(), shanghaiStocks()));
    const std::string path = TrendFilePath(table, "fen");
    EXPECT_EQ(path, box.dir() + "FenshiDat/4352.fen");
    std::string header(16, '\0');
    const int32_t today = 20051215, yesterday = 20051214;
    std::memcpy(header.data() + 4, &today, 4);
    ASSERT_TRUE(plat::writeFileAtomic(path, header));
    EXPECT_EQ(CheckTrendFileDate(table), 1);
    EXPECT_TRUE(plat::fileExists(path));
    std::memcpy(header.data() + 4, &yesterday, 4);
    ASSERT_TRUE(plat::writeFileAtomic(path, header));
    EXPECT_EQ(CheckTrendFileDate(table), 1);
    EXPECT_FALSE(plat::fileExists(path));
    ASSERT_TRUE(plat::writeFileAtomic(path, "short"));
    EXPECT_EQ(CheckTrendFileDate(table), 1);
    EXPECT_FALSE(plat::fileExists(path));
}

TEST_F(MarketTable, SaveWithoutRecordsWritesAnEmptyList)
{
    CKtBourseInfo* table = FindOrCreateBourse(0x2100);
    EXPECT_EQ(SaveBourseInitFile(table), 0);
    EXPECT_EQ(plat::fileSize(box.dir() + "InitDat/8448.int"), 4 + 6272 + 4);
    EXPECT_EQ(SaveBourseInitFileOfMarket(0x2101), 0);
    EXPECT_EQ(SaveBourseInitFile(nullptr), 0);

    StockInfoData info;
    info.text = "说明";
    info.record[0] = 9;
    EXPECT_EQ(SetStockInfoDataOfMarket("00001 ", 0x2101, info), 1);
    EXPECT_EQ(SetStockInfoDataOfMarket("00001 ", 0x2101, info), 0);
    ASSERT_NE(GetStockInfoDataOfMarket("00001 ", 0x2101), nullptr);
    EXPECT_EQ(GetStockInfoDataOfMarket("00001 ", 0x2101)->text, "说明");
    EXPECT_EQ(GetStockInfoDataOfMarket("00001 ", 0x3101), nullptr);
}

TEST_F(MarketTable, TakeRecordByKeyFallsBackToTheLastUnfilledRecord)
{
    CKtBourseInfo table(0x1100);
    ASSERT_TRUE(table.PrepareStockArray(4));
    table.GetStockAt(0)->key = CodeInfo(0x1101, "600000");
    table.GetStockAt(2)->key = CodeInfo(0x1101, "600004");
    StockUserInfo* lastUnfilled = table.GetStockAt(3);
    EXPECT_EQ(table.FindRecordByKey(CodeInfo(0x1101, "600004")), table.GetStockAt(2));
    EXPECT_EQ(table.FindRecordByKey(CodeInfo(0x1101, "999999")), lastUnfilled);
    std::unique_ptr<StockUserInfo> taken = table.TakeRecordByKey(CodeInfo(0x1101, "999999"));
    EXPECT_EQ(taken.get(), lastUnfilled);
    EXPECT_EQ(table.arraySize(), 3);
    taken = table.TakeRecordByKey(CodeInfo(0x1101, "600000"));
    EXPECT_EQ(taken->key, CodeInfo(0x1101, "600000"));
    EXPECT_NE(table.TakeRecordByKey(CodeInfo(0x1101, "1")), nullptr);   // the unfilled one at 0
    EXPECT_EQ(table.TakeRecordByKey(CodeInfo(0x1101, "1")), nullptr);   // only 600004 is left
    EXPECT_EQ(table.GetStockAt(5), nullptr);
    EXPECT_EQ(table.GetStockAt(-1), nullptr);

    table.SetStockCount(3);
    EXPECT_EQ(table.GetStockCount(), 3);
    EXPECT_EQ(table.GetStockAt(0)->key, CodeInfo(0x1101, "600004"));
    table.SetStockCount(1);
    EXPECT_EQ(table.arraySize(), 1);
    EXPECT_FALSE(table.GrowStockArray(1));
    EXPECT_FALSE(table.PrepareStockArray(0x10000));   // taken as 16 bits: 0
    table.ClearBourse();
    EXPECT_FALSE(table.hasRecordArray());
    EXPECT_EQ(table.GetStockCount(), 0);
    EXPECT_EQ(table.FindPositionInTable("600004", kFindByCode), -1);
}

TEST_F(MarketTable, SectorIndexTableHoldsBlockRecords)
{
    CKtBourseInfo* table = instrtest::Load(WireMarket("板块指数", 0x1400, 20051215, 0,
        {{"板块", 0x1400, 2, 0}},
        {{"银行", 0x1400, "880001", 1, 0}, {"地产", 0x1400, "880002", 2, 0}}));
    ASSERT_NE(table, nullptr);
    auto* block = dynamic_cast<StockUserBlock*>(table->GetStockAt(1));
    ASSERT_NE(block, nullptr);
    block->setBlockName("房地产开发");
    ASSERT_EQ(SaveBourseInitFileOfMarket(0x1400), 1);
    const std::string path = box.dir() + "InitDat/5120.int";
    EXPECT_EQ(plat::fileSize(path), 4 + 6272 + 4 + 2 * 84);
    ClearAllBourses();
    CreateSpecialBourses();
    ASSERT_EQ(ReadBourseInitFile(FindBourse(0x1400)), 1);
    auto* back = dynamic_cast<StockUserBlock*>(FindBourse(0x1400)->GetStockAt(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->blockName, "房地产开发");
    EXPECT_EQ(back->name, "地产");
}

} // namespace
