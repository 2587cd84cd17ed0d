// Reordering the sections of an ini file in one rewrite.
#include "platform/base/Profile.h"

#include "platform/base/Text.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace profile = plat::profile;
using plattest::readAll;

namespace {

class ProfileOrderTest : public ::testing::Test {
protected:
    void write(const std::string& text) { ASSERT_TRUE(plat::writeFileAtomic(file, text)); }

    plattest::TempDir dir;
    std::string file = dir / "order.ini";
};

TEST_F(ProfileOrderTest, ListedSectionsTakeTheirOwnPlacesInTheGivenOrder)
{
    write("; head\r\n"
          "[a]\r\nk=1\r\n\r\n"
          "[other]\r\nx=9\r\n"
          "[b]\r\nk=2\r\n; note of b\r\n"
          "[c]\r\nk=3\r\n");
    ASSERT_TRUE(profile::orderSections({"C", "a", "b"}, file));
    EXPECT_EQ(readAll(file), "; head\r\n"
                             "[c]\r\nk=3\r\n"
                             "[other]\r\nx=9\r\n"
                             "[a]\r\nk=1\r\n\r\n"
                             "[b]\r\nk=2\r\n; note of b\r\n");
    EXPECT_EQ(profile::readString("a", "k", "", file), "1");
    EXPECT_EQ(profile::sectionNames(file), (std::vector<std::string>{"c", "other", "a", "b"}));
}

TEST_F(ProfileOrderTest, MissingRepeatedAndUnlistedNamesLeaveTheRestAlone)
{
    write("[a]\nk=1\n[b]\nk=2\n[c]\nk=3\n");
    // "zz" is absent, "b" repeats: only b and a change places.
    ASSERT_TRUE(profile::orderSections({"zz", "b", "b", "a"}, file));
    EXPECT_EQ(readAll(file), "[b]\nk=2\n[a]\nk=1\n[c]\nk=3\n");
}

TEST_F(ProfileOrderTest, AnOrderAlreadyInPlaceOrAMissingFileWritesNothing)
{
    write("[a]\nk=1\n[b]\nk=2\n");
    const auto before = std::filesystem::last_write_time(file);
    EXPECT_TRUE(profile::orderSections({"a", "b"}, file));
    EXPECT_TRUE(profile::orderSections({}, file));
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
    EXPECT_TRUE(profile::orderSections({"a"}, dir / "none.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));
}

TEST_F(ProfileOrderTest, OnlyTheFirstSectionOfANameMoves)
{
    write("[a]\nk=1\n[b]\nk=2\n[a]\nk=dup\n");
    ASSERT_TRUE(profile::orderSections({"b", "a"}, file));
    EXPECT_EQ(readAll(file), "[b]\nk=2\n[a]\nk=1\n[a]\nk=dup\n");
}

TEST_F(ProfileOrderTest, AFolderInPlaceOfTheFileFails)
{
    std::filesystem::create_directories(dir / "folder.ini");
    EXPECT_FALSE(profile::orderSections({"a"}, dir / "folder.ini"));
}

}  // namespace
