// Replacing a block's whole list in one write.
#include "common/blocks/BlockFiles.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/StockLookup.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class BlockReplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1, {{"A股", 0x1101, 2, 0}},
            {{"浦发银行", 0x1101, "600000", 3, 0}, {"华夏银行", 0x1101, "600015", 4, 0}})), nullptr);
        std::filesystem::create_directories(box.dir() + "Block");
        BlockFrameHooks hooks;
        hooks.notifyChange = [this] { ++changes; };
        SetBlockFrameHooks(hooks);
    }
    void TearDown() override { SetBlockFrameHooks({}); }
    StockUserInfo* Stock(const char* code)
    {
        const CodeInfo key(0x1101, code);
        return FindStockByCodeInfo(&key, false);
    }
    std::vector<CodeInfo> Entries(const std::string& name)
    {
        std::string bytes;
        plat::readFile(BlockFilePath(name), bytes);
        return BlockEntriesOf(bytes);
    }

    instrtest::Sandbox box;
    int changes = 0;
};

TEST_F(BlockReplace, TheListReplacesTheFileAndUnknownCodesStayBehindIt)
{
    const CodeInfo unknown(0x1101, "888888");
    ASSERT_TRUE(plat::writeFileAtomic(BlockFilePath("A"),
        BlockImageOf({CodeInfo(0x1101, "600000"), unknown, CodeInfo(0x1101, "600015")})));
    ASSERT_TRUE(ReplaceBlockStocks("A", {Stock("600015"), Stock("600000"), Stock("600015"), nullptr}));
    EXPECT_EQ(Entries("A"), (std::vector<CodeInfo>{CodeInfo(0x1101, "600015"), CodeInfo(0x1101, "600000"), unknown}));
    EXPECT_EQ(changes, 1);

    // An empty list leaves only what the table doesn't know; a new block is made.
    ASSERT_TRUE(ReplaceBlockStocks("A", {}));
    EXPECT_EQ(Entries("A"), (std::vector<CodeInfo>{unknown}));
    ASSERT_TRUE(ReplaceBlockStocks("New", {Stock("600000")}));
    EXPECT_EQ(Entries("New"), (std::vector<CodeInfo>{CodeInfo(0x1101, "600000")}));
}

TEST_F(BlockReplace, AnUnusableNameOrAFailedWriteChangesNothing)
{
    for (const char* name : {"", "../x", "a/b"}) EXPECT_FALSE(ReplaceBlockStocks(name, {Stock("600000")})) << name;
    EXPECT_EQ(changes, 0);
    // A name with no room left for the temporary file beside it.
    const std::string name(245, 'b');
    const std::string old = BlockImageOf({CodeInfo(0x1101, "600015")});
    {
        std::FILE* f = std::fopen(BlockFilePath(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(old.data(), 1, old.size(), f);
        std::fclose(f);
    }
    EXPECT_FALSE(ReplaceBlockStocks(name, {Stock("600000")}));
    std::string now;
    ASSERT_TRUE(plat::readFile(BlockFilePath(name), now));
    EXPECT_EQ(now, old);
}

} // namespace
