// An ini file held in memory: many reads and writes, one atomic save.
#include "platform/base/Profile.h"

#include "platform/base/FileStamp.h"
#include "platform/base/GatheredWrites.h"
#include "platform/base/Path.h"

#include "platform/base/Text.h"
#include "RenamesInto.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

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

// Each step rewrites the file (or leaves it), as the start's defaults do one after another.
using Step = std::function<bool(const std::string& file)>;

const std::vector<Step>& RewriteSteps()
{
    static const std::vector<Step> steps = {
        [](const std::string& f) { return profile::writeString("组", "a", std::string_view("1"), f); },
        [](const std::string& f) { return profile::writeInt("组", "a", 2, f); },
        [](const std::string& f) { return profile::writeString("other", "x", std::nullopt, f); },
        [](const std::string& f) { return profile::replaceSection("表", {{"k", "v"}, {"k2", "值"}}, f); },
        [](const std::string& f) { return profile::orderSections({"表", "组"}, f); },
        [](const std::string& f) {
            profile::Document doc;
            return doc.load(f) && doc.writeString("组", "b", std::string_view(doc.readString("表", "k2", "?"))) &&
                   doc.save();
        },
        [](const std::string& f) { return profile::deleteSection("gone", f); },
        [](const std::string& f) { return profile::writeString("组", "a", std::string_view("2"), f); },
    };
    return steps;
}

TEST_F(ProfileDocumentTest, GatheredWritesLandOnceWithTheBytesOfTheSeparateWrites)
{
    struct Case {
        const char* name;
        std::optional<std::string> start;  // nullopt: no file yet
    };
    const Case cases[] = {
        {"a new file", std::nullopt},
        {"a file with comments and other sections", "; mine\r\n[other]\r\nx=1\r\n\r\n[组]\r\nz=9\r\n"},
        {"a file of LF lines", "[gone]\nq=1\n[组]\na=0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plattest::TempDir here;
        const std::string plain = here / "plain.ini", gathered = here / "gathered.ini";
        if (c.start) {
            ASSERT_TRUE(plat::writeFileAtomic(plain, *c.start));
            ASSERT_TRUE(plat::writeFileAtomic(gathered, *c.start));
        }
        const int renames = plattest::renamesInto(here.path(), "gathered.ini", [&] {
            const profile::GatheredWrites outer({gathered});
            {
                const profile::GatheredWrites inner({gathered});
                for (const Step& step : RewriteSteps()) {
                    EXPECT_EQ(step(gathered), step(plain));
                    EXPECT_EQ(profile::fileText(gathered), profile::fileText(plain)) << "a read sees each write";
                }
            }
            EXPECT_EQ(plat::fileExists(gathered), c.start.has_value()) << "nothing lands before the last end";
            if (c.start) {
                EXPECT_EQ(readAll(gathered), *c.start);
            }
        });
        EXPECT_EQ(renames, 1);
        EXPECT_EQ(readAll(gathered), readAll(plain));
        // Past the gathering the file is read and written as any other.
        profile::forgetReadTextsForTests();
        EXPECT_EQ(profile::readString("组", "b", "", gathered), "值");
        ASSERT_TRUE(profile::writeString("组", "c", std::string_view("3"), gathered));
        ASSERT_TRUE(profile::writeString("组", "c", std::string_view("3"), plain));
        EXPECT_EQ(readAll(gathered), readAll(plain));
    }
}

TEST_F(ProfileDocumentTest, AGatheringThatChangesNothingOrAFileSharedWithOthersWritesAsBefore)
{
    const std::string unchanged = dir / "same.ini", shared = dir / "shared.ini";
    ASSERT_TRUE(plat::writeFileAtomic(unchanged, "[s]\r\nk=1\r\n"));
    profile::shareWithOtherProcesses(shared);
    const int renames = plattest::renamesInto(dir.path(), "same.ini", [&] {
        const profile::GatheredWrites gathered({unchanged, shared, dir / "missing/x.ini"});
        EXPECT_TRUE(profile::writeString("s", "k", std::string_view("1"), unchanged));
        EXPECT_TRUE(profile::writeString("s", "k", std::string_view("1"), shared));
        EXPECT_EQ(readAll(shared), "[s]\r\nk=1\r\n") << "another program may read it at once";
        EXPECT_TRUE(profile::writeString("s", "k", std::string_view("2"), shared));
        EXPECT_EQ(readAll(shared), "[s]\r\nk=2\r\n");
    });
    EXPECT_EQ(renames, 0);
    EXPECT_EQ(readAll(shared), "[s]\r\nk=2\r\n");
}

} // namespace profile_document_local
