// The markets whose quotes may be zero or negative.
#include "chart/NegativeBlock.h"

#include "common/FolderBuilder.h"
#include "platform/base/File.h"
#include "tests/common/TempProgramDir.h"

#include <filesystem>

namespace negative_block_test_local {

TEST(NegativeBlock, TheBourseKeyIsReadBackAsADecimalNumber)
{
    TempProgramDir dir;
    const std::string folder = GetUserDataPath(kFolderSetting);
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(plat::writeFileAtomic(folder + "InfoTree.ini", "[负数行情板块]\r\n板块=4100;5;1200;11\r\n"));
    ResetNegativeBlockList();
    struct Case {
        std::uint16_t market;
        bool listed;
    };
    // 0x5D80 is "5d80", read as 5; 0x11A0 is "11a0", read as 11; 0x4101 keys as 0x4100.
    for (const Case c : {Case{0x4101, true}, Case{0x4100, true}, Case{0x5D80, true}, Case{0x1201, true},
                         Case{0x11A0, true}, Case{0x1101, false}, Case{0x4200, false}}) {
        EXPECT_EQ(IsInNegativeBlock(c.market), c.listed) << std::hex << c.market;
    }
    ResetNegativeBlockList();
}

TEST(NegativeBlock, WithoutTheFileNoMarketIsListed)
{
    TempProgramDir dir;
    ResetNegativeBlockList();
    EXPECT_FALSE(IsInNegativeBlock(0x4100));
    EXPECT_FALSE(IsInNegativeBlock(0));
}

} // namespace negative_block_test_local
