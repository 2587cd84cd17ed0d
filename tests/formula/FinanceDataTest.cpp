// The engine's own readers: block code files in each stored form, history item names and the
// binary search over records.
#include "formula/data/BlockCodes.h"
#include "formula/data/HistoryFinance.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace formula::test {
namespace {

class BlockCodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("orvex-blocks-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Block");
        plat::setProgramDirForTests(dir_.string());
    }
    void TearDown() override
    {
        plat::setProgramDirForTests({});
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir_ / "Block" / (name + ".blk"), std::ios::binary) << bytes;
    }
    static std::string Le(uint32_t v, int n)
    {
        std::string s(size_t(n), '\0');
        std::memcpy(s.data(), &v, size_t(n));
        return s;
    }
    std::filesystem::path dir_;
};

TEST_F(BlockCodesTest, EveryStoredForm)
{
    const std::string key = std::string("\x01\x11", 2) + "600000";
    const std::string key2 = std::string("\x01\x12", 2) + "000001";
    std::string info1(44, '\0'), info2(44, '\0');
    info1.replace(0, 8, key);
    info2.replace(0, 8, key2);
    std::string old1(12, '\0'), old2(12, '\0');
    old1.replace(2, 6, "600000");
    old2.replace(2, 6, "000001");
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"current", Le(888, 4) + key + key2 + "xx"}, // a cut-off tail is not read
        {"info", Le(1974, 4) + info1 + info2},
        {"old", Le(165, 2) + std::string(2, '\0') + old1 + old2},
        {"old2", Le(911, 2) + std::string(2, '\0') + old1 + old2},
        {"text", "SELF\r\n1101.600000=note\r\n1201.000001=\r\nbroken line\r\n"},
    };
    for (const Case& c : cases) {
        Write(c.name, c.bytes);
        std::vector<std::string> codes;
        ASSERT_TRUE(ReadBlockCodes(c.name, codes)) << c.name;
        EXPECT_EQ(codes, (std::vector<std::string>{"600000", "000001"})) << c.name;
    }
    std::vector<std::string> codes;
    Write("unknown", "ABCDEFGH");
    EXPECT_FALSE(ReadBlockCodes("unknown", codes));
    EXPECT_FALSE(ReadBlockCodes("missing", codes));
    EXPECT_FALSE(ReadBlockCodes("../Block/current", codes));
    EXPECT_FALSE(ReadBlockCodes("", codes));
}

TEST(HistoryFinanceTest, ItemNames)
{
    struct Case { const char* name; int want; };
    const Case cases[] = {{"1", 1}, {"59", 59}, {"60", 0}, {"0", 0}, {"5a", 0}, {"", 0}, {"-3", 0}, {"每股收益", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(HistoryItemNumber(c.name), c.want) << c.name;
}

TEST(HistoryFinanceTest, BinarySearch)
{
    struct Rec { uint32_t pad; int32_t key; };
    const Rec recs[] = {{0, -5}, {0, 3}, {0, 9}, {0, 40}};
    BinarySearchDescriptor d;
    d.base = reinterpret_cast<const uint8_t*>(recs);
    d.elementSize = sizeof(Rec);
    d.keyOffset = 4;
    d.first = 0;
    d.last = 3;
    EXPECT_EQ(BinarySearch(d, -5), 0);
    EXPECT_EQ(BinarySearch(d, 40), 3);
    EXPECT_EQ(BinarySearch(d, 4), -1);
    d.first = 2;
    EXPECT_EQ(BinarySearch(d, 3), -1); // outside the range searched
    d.keyOffset = 6; // a key reaching past the element
    EXPECT_EQ(BinarySearch(d, 9), -1);
}

} // namespace
} // namespace formula::test
