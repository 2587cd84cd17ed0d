// Binary registry values in the per-user settings file: round trip, the unnamed value, and
// text that is not whole hex.
#include "common/bindings/RegistryValues.h"
#include "common/settings/PublicData.h"
#include "platform/base/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

class RegistryValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("orvex-regvalues-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        file = (dir / "orvex/UserSettings.ini").string();
        SetFontZoomStorePathForTests(file);
    }
    void TearDown() override
    {
        SetFontZoomStorePathForTests("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string file;
};

constexpr const char* kKey = "Software\\Test Corp\\Values";

} // namespace

TEST_F(RegistryValuesTest, BytesRoundTripAndTheUnnamedValueIsAt)
{
    EXPECT_FALSE(RegKeyExists(kKey));
    const std::vector<std::uint8_t> bytes = {0x00, 0x7F, 0x80, 0xFF, 0x0A};
    ASSERT_TRUE(WriteRegBinary(kKey, "State", bytes));
    ASSERT_TRUE(WriteRegBinary(kKey, "", {0x01}));
    EXPECT_TRUE(RegKeyExists(kKey));
    EXPECT_EQ(plat::profile::readString(kKey, "State", "", file), "007F80FF0A");
    EXPECT_EQ(plat::profile::readString(kKey, "@", "", file), "01");
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadRegBinary(kKey, "State", &back));
    EXPECT_EQ(back, bytes);
    ASSERT_TRUE(ReadRegBinary(kKey, "", &back));
    EXPECT_EQ(back, std::vector<std::uint8_t>{0x01});
}

TEST_F(RegistryValuesTest, MissingOrBrokenValuesLeaveTheBytesAlone)
{
    std::vector<std::uint8_t> kept = {9, 9};
    EXPECT_FALSE(ReadRegBinary(kKey, "None", &kept));
    ASSERT_TRUE(WriteRegBinary(kKey, "Odd", {0x12}));
    plat::profile::writeString(kKey, "Odd", "123", file);  // an odd count of digits
    EXPECT_FALSE(ReadRegBinary(kKey, "Odd", &kept));
    plat::profile::writeString(kKey, "Bad", "12XZ", file);
    EXPECT_FALSE(ReadRegBinary(kKey, "Bad", &kept));
    EXPECT_EQ(kept, (std::vector<std::uint8_t>{9, 9}));
    EXPECT_FALSE(ReadRegBinary(kKey, "Odd", nullptr));
}
