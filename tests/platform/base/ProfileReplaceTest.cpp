// Rewriting a whole section of an ini file at once.
#include "platform/base/Profile.h"

#include "platform/base/Text.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace profile = plat::profile;
using plattest::readAll;

namespace profile_replace_local {

class ProfileReplaceTest : public ::testing::Test {
protected:
    void write(const std::string& text) { ASSERT_TRUE(plat::writeFileAtomic(file, text)); }

    plattest::TempDir dir;
    std::string file = dir / "replace.ini";
};

TEST_F(ProfileReplaceTest, TheFirstSectionOfTheNameHoldsExactlyTheNewEntries)
{
    write("; head\r\n[a]\r\nold=1\r\n; note\r\nk=2\r\n\r\n[B]\r\nx=9\r\n[a]\r\ndup=3\r\n");
    ASSERT_TRUE(profile::replaceSection(" A ", {{"k", "new"}, {" z ", "0"}}, file));
    EXPECT_EQ(readAll(file), "; head\r\n[a]\r\nk=new\r\nz=0\r\n\r\n[B]\r\nx=9\r\n[a]\r\ndup=3\r\n");
    ASSERT_TRUE(profile::replaceSection("B", {}, file));
    EXPECT_EQ(readAll(file), "; head\r\n[a]\r\nk=new\r\nz=0\r\n\r\n[B]\r\n[a]\r\ndup=3\r\n");
}

TEST_F(ProfileReplaceTest, AMissingSectionOrFileIsCreated)
{
    ASSERT_TRUE(profile::replaceSection("s", {{"a", "1"}, {"b", "二"}}, file));
    EXPECT_EQ(readAll(file), "[s]\r\na=1\r\nb=二\r\n");
    write("[t]\nq=1\n");
    ASSERT_TRUE(profile::replaceSection("s", {{"a", "1"}}, file));
    EXPECT_EQ(readAll(file), "[t]\nq=1\n[s]\na=1\n");
}

TEST_F(ProfileReplaceTest, AnEntryThatWouldChangeTheFileStructureWritesNothing)
{
    write("[s]\nk=1\n");
    const std::vector<std::vector<std::pair<std::string, std::string>>> bad = {
        {{"ok", "1"}, {"", "1"}},       {{"a=b", "1"}},  {{"[x", "1"}}, {{";c", "1"}},
        {{"k", "line\nbreak"}},         {{"k", "\xff"}},
    };
    for (const auto& entries : bad)
        EXPECT_FALSE(profile::replaceSection("s", entries, file));
    EXPECT_FALSE(profile::replaceSection("a]b", {{"k", "1"}}, file));
    EXPECT_EQ(readAll(file), "[s]\nk=1\n");
}

} // namespace profile_replace_local
