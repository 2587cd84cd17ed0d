// The favourite-code set that cell drawing marks rows with.
#include "tests/controls/grid/GridTestSupport.h"

#include "common/settings/PublicData.h"
#include "formula/engine/DoubleValue.h"
#include "platform/base/Path.h"

#include <filesystem>

namespace ktgridfavouritestest_local {

using gridtest::GridFixture;

std::string BlockImage(const std::vector<std::pair<std::uint16_t, std::string>>& entries,
                       std::uint32_t magic = 888)
{
    std::string b;
    instrtest::le32(b, magic);
    for (const auto& [market, code] : entries) {
        instrtest::le16(b, market);
        std::string c = code;
        c.resize(6, '\0');
        b += c;
    }
    return b;
}

class GridFavourites : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1, {{"A股", 0x1101, 2, 0}},
            {{"浦发银行", 0x1101, "600000", 3, 0}, {"华夏银行", 0x1101, "600015", 4, 0}})), nullptr);
        std::filesystem::create_directories(box.dir() + "Block");
        saved = GetPublicData()->m_strFavouriteBlock;
    }
    void TearDown() override
    {
        GetPublicData()->m_strFavouriteBlock = saved;
        GridFixture::TearDown();
    }
    void WriteBlock(const std::string& name, const std::string& bytes)
    {
        ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Block/" + name + ".blk", bytes));
    }
    std::string saved;
};

TEST_F(GridFavourites, AnEmptyNameReadsTheDefaultFavouritesBlock)
{
    GetPublicData()->m_strFavouriteBlock.clear();
    WriteBlock("自选板块", BlockImage({{0x1101, "600015"}}));
    gridshared::RebuildFavouriteCodeMap();
    EXPECT_TRUE(gridshared::IsFavouriteCode("600015"));
    EXPECT_FALSE(gridshared::IsFavouriteCode("600000"));
}

TEST_F(GridFavourites, TheNamedBlockIsRead)
{
    GetPublicData()->m_strFavouriteBlock = "我的自选";
    WriteBlock("我的自选", BlockImage({{0x1101, "600000"}, {0x1101, "600015"}, {0x1101, "999999"}}));
    WriteBlock("自选板块", BlockImage({}));
    gridshared::RebuildFavouriteCodeMap();
    EXPECT_TRUE(gridshared::IsFavouriteCode("600000"));
    EXPECT_TRUE(gridshared::IsFavouriteCode("600015"));
    EXPECT_FALSE(gridshared::IsFavouriteCode("999999"));  // not in the instrument table
}

TEST_F(GridFavourites, AnUnreadableBlockLeavesTheSetEmpty)
{
    GetPublicData()->m_strFavouriteBlock.clear();
    WriteBlock("自选板块", BlockImage({{0x1101, "600000"}}));
    gridshared::RebuildFavouriteCodeMap();
    ASSERT_TRUE(gridshared::IsFavouriteCode("600000"));

    struct Case {
        const char* name;
        bool write;
        std::string bytes;
    } cases[] = {
        {"missing file", false, {}},
        {"unknown form", true, BlockImage({{0x1101, "600000"}}, 12345)},
        {"truncated header", true, std::string("\x78\x03", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(box.dir() + "Block/自选板块.blk");
        if (c.write) WriteBlock("自选板块", c.bytes);
        gridshared::RebuildFavouriteCodeMap();
        EXPECT_FALSE(gridshared::IsFavouriteCode("600000"));
    }
}

TEST(GridValues, TheGridReadsTheEngineValueRecord)
{
    static_assert(sizeof(formula::DoubleValue) == 12);
    formula::DoubleValue missing(formula::kMissingData);
    EXPECT_EQ(missing.value, -2147483648.0);
    EXPECT_EQ(missing.handle, 0u);
}

}  // namespace ktgridfavouritestest_local
using namespace ktgridfavouritestest_local;
