// An ini file held in memory: many reads and writes, one atomic save.
#include "platform/base/Profile.h"

#include "platform/base/Text.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace profile = plat::profile;
using plattest::readAll;

namespace profile_document_local {

class ProfileDocumentTest : public ::testing::Test {
protected:
    plattest::TempDir dir;
};

TEST_F(ProfileDocumentTest, OneSaveWritesWhatEveryWriteOfItsOwnWould)
{
    const std::string start = "; settings\r\n[组]\r\n10049=old\r\n\r\n[other]\r\nx=1\r\n";
    const std::string one = dir / "one.ini", many = dir / "many.ini";
    ASSERT_TRUE(plat::writeFileAtomic(one, start));
    ASSERT_TRUE(plat::writeFileAtomic(many, start));

    profile::Document doc;
    ASSERT_TRUE(doc.load(one));
    EXPECT_FALSE(doc.isDirty());
    for (int i = 0; i < 700; ++i) {
        const std::string section = i % 2 ? "组" : "second";
        const std::string key = std::to_string(10000 + i / 2 * 2 + (i % 2 ? 49 : 0));
        const std::string value = "v" + std::to_string(i);
        ASSERT_TRUE(doc.writeString(section, key, value));
        ASSERT_TRUE(profile::writeString(section, key, value, many));
    }
    ASSERT_TRUE(doc.writeString("other", "x", std::nullopt));
    ASSERT_TRUE(profile::writeString("other", "x", std::nullopt, many));
    EXPECT_EQ(readAll(one), start) << "nothing lands before the save";
    EXPECT_EQ(doc.readString("组", "10049", ""), "v1");
    EXPECT_EQ(doc.readInt("missing", "k", 7), 7);
    ASSERT_TRUE(doc.save());
    EXPECT_EQ(readAll(one), readAll(many));
    EXPECT_FALSE(doc.isDirty());
}

TEST_F(ProfileDocumentTest, RefusedWritesChangeNothingAndAMissingFileIsEmpty)
{
    profile::Document doc;
    const std::string file = dir / "new.ini";
    ASSERT_TRUE(doc.load(file));
    EXPECT_EQ(doc.readString("s", "k", "def"), "def");
    EXPECT_FALSE(doc.writeString("s", "a=b", std::string_view("1")));
    EXPECT_FALSE(doc.writeString("s", "k", std::string_view("two\nlines")));
    EXPECT_FALSE(doc.isDirty());
    ASSERT_TRUE(doc.save());
    EXPECT_FALSE(plat::fileExists(file)) << "an unchanged document writes nothing";
    ASSERT_TRUE(doc.writeString("s", "k", std::string_view("1")));
    ASSERT_TRUE(doc.save());
    EXPECT_EQ(readAll(file), "[s]\r\nk=1\r\n");
}

TEST_F(ProfileDocumentTest, AFailedSaveLeavesTheOldFileWhole)
{
    // A name so long that no temporary name beside it fits: the atomic write can't start.
    const std::string file = dir / (std::string(245, 'c') + ".ini");
    {
        std::ofstream out(file, std::ios::binary);
        out << "[s]\r\nk=old\r\n";
    }
    ASSERT_TRUE(plat::fileExists(file));
    profile::Document doc;
    ASSERT_TRUE(doc.load(file));
    ASSERT_TRUE(doc.writeString("s", "k", std::string_view("new")));
    EXPECT_FALSE(doc.save());
    EXPECT_TRUE(doc.isDirty());
    EXPECT_EQ(readAll(file), "[s]\r\nk=old\r\n");
}

} // namespace profile_document_local
