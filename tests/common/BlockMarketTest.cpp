// The block table and the former-name table built from the block files and oldname.ini.
#include "common/blocks/BlockFiles.h"
#include "common/blocks/BlockMarket.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class BlockMarket : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1,
            {{"A股", 0x1101, 2, 0}},
            {{"浦发银行", 0x1101, "600000", 1250, 7}, {"华夏银行", 0x1101, "600015", 4, 0}})), nullptr);
        CreateSpecialBourses();
        std::filesystem::create_directories(box.dir() + "Block");
        std::filesystem::create_directories(box.dir() + "Setting");
    }
    void write(const std::string& rel, const std::string& bytes)
    {
        ASSERT_TRUE(plat::writeFileAtomic(box.dir() + rel, bytes));
    }
    static std::string blockName(StockUserInfo* r)
    {
        auto* b = dynamic_cast<StockUserBlock*>(r);
        return b ? b->blockName : std::string("?");
    }
    instrtest::Sandbox box;
};

TEST_F(BlockMarket, RebuildNumbersTheBlocksAndAddsLaterUserBlocks)
{
    write("Block/A.blk", "");
    write("Block/B.blk", "");
    write("Block/block.def", "[行业]\r\nA=\r\n");
    write("Block/UsrDefblock.def", "[自定义板块]\r\n");
    ASSERT_EQ(BuildBlockMarket(true), 1);
    EXPECT_EQ(plat::profile::readString(kUserBlockSection, kFavouriteBlock, "", box.dir() + "Block/UsrDefblock.def"), "-");

    CKtBourseInfo* table = FindBourse(0x1400);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetStockCount(), 3);
    const char* names[] = {"自选板块", "A", "B"};
    for (int i = 0; i < 3; ++i) {
        StockUserInfo* r = table->GetStockAt(i);
        EXPECT_EQ(r->key.market, 0x1401);
        EXPECT_EQ(r->key.codeText(), "BK000" + std::to_string(i + 1));
        EXPECT_EQ(blockName(r), names[i]);
    }
    EXPECT_EQ(table->record().typeCount, 1);
    EXPECT_EQ(table->record().types[0].count, 3);
    EXPECT_EQ(table->record().menuNames[0], "热门板块报价表");
    EXPECT_EQ(table->FindPositionInTable("B", kFindByName), 2);
    EXPECT_EQ(table->FindPositionInTable("bk0002", kFindByCode), 1);

    // Same block.def: only the new user block is added, numbered on.
    write("Block/UsrDefblock.def", "[自定义板块]\r\n自选板块=-\r\nMine=\r\n");
    EXPECT_EQ(BuildBlockMarket(false), 1);
    ASSERT_EQ(table->GetStockCount(), 4);
    EXPECT_EQ(table->GetStockAt(3)->key.codeText(), "BK0004");
    EXPECT_EQ(blockName(table->GetStockAt(3)), "Mine");
    EXPECT_EQ(table->record().types[0].count, 4);
    EXPECT_EQ(BuildBlockMarket(false), 0);  // nothing new to add
    EXPECT_EQ(table->GetStockCount(), 4);
}

TEST_F(BlockMarket, FormerNames)
{
    EXPECT_EQ(LoadFormerNames(false), 0);  // no oldname.ini
    write("Setting/oldname.ini",
          "[股票曾用名]\r\n600000=旧名一, 旧名二\r\n999999=无此股\r\n600015=\r\n"
          "[期货曾用名]\r\n600015=期货里没有\r\n");
    ASSERT_EQ(LoadFormerNames(false), 1);
    CKtBourseInfo* table = FindBourse(0xF000);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetStockCount(), 2);
    EXPECT_EQ(table->GetStockAt(0)->GetName(), "旧名二");  // the last name first
    EXPECT_EQ(table->GetStockAt(1)->GetName(), "旧名一");
    EXPECT_EQ(table->GetStockAt(1)->key, CodeInfo(0x1101, "600000"));
    EXPECT_EQ(table->GetStockAt(1)->preClose, 1250);
    EXPECT_EQ(table->record().types[0].market, 0xF001);
    EXPECT_EQ(table->record().menuNames[0], "曾用名");
    EXPECT_EQ(table->FindPositionInTable("旧名一", kFindByName), -1);  // not in the search maps

    // Unchanged file: nothing is rebuilt.
    table->GetStockAt(0)->setName("touched");
    EXPECT_EQ(LoadFormerNames(false), 1);
    EXPECT_EQ(table->GetStockAt(0)->GetName(), "touched");
    EXPECT_EQ(LoadFormerNames(true), 1);
    EXPECT_EQ(table->GetStockAt(0)->GetName(), "旧名二");
}

TEST_F(BlockMarket, FormerNamesAreReadAgainWhenTheFileIsOfAnotherYear)
{
    const std::string file = box.dir() + "Setting/oldname.ini";
    write("Setting/oldname.ini", "[股票曾用名]\r\n600000=旧名一, 旧名二\r\n");
    // The file's time in the machine's zone, as the stamp reads it.
    const auto modifiedAt = [&](int date, int hhmmss) {
        const plat::DateTime local = plat::fromPacked(date, hhmmss);
        const int offset = plat::machineUtcOffsetMinutes(plat::makeTime(local, 0));
        ASSERT_TRUE(plat::setFileTime(file, plat::makeTime(local, offset)));
    };
    modifiedAt(20251231, 235900);
    ASSERT_EQ(LoadFormerNames(false), 1);
    CKtBourseInfo* table = FindBourse(0xF000);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetStockCount(), 2);
    EXPECT_EQ(table->record().date, 12312359); // the record keeps month, day, hour and minute
    struct Step {
        int date;
        int hhmmss;
        bool rebuilt;
    } steps[] = {
        {20251231, 235900, false}, // unchanged
        {20261231, 235900, true},  // the same minute a year on
        {20261231, 235900, false},
        {20270101, 0, true},       // over the year end
        {20280229, 120000, true},
        {20290301, 120000, true},
        {20290301, 120000, false},
    };
    for (const Step& step : steps) {
        modifiedAt(step.date, step.hhmmss);
        table->GetStockAt(0)->setName("touched");
        EXPECT_EQ(LoadFormerNames(false), 1);
        EXPECT_EQ(table->GetStockAt(0)->GetName(), step.rebuilt ? "旧名二" : "touched") << step.date;
        EXPECT_EQ(table->record().date, step.date % 10000 * 10000 + step.hhmmss / 100) << step.date;
    }
}

} // namespace
