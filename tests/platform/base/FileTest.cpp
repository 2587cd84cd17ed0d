#include "platform/base/File.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Path.h"
#include "platform/base/TempDir.h"

#include <sys/stat.h>

using plat::File;
using plattest::TempDir;

TEST(File, CreateMakesAMissingFileAndNeverEmptiesAnExistingOne)
{
    TempDir dir;
    File f;
    ASSERT_TRUE(f.open(dir / "a.dat", File::Mode::readWrite, true));
    EXPECT_EQ(f.length(), 0);
    ASSERT_TRUE(f.write("abcdef", 6));
    f.close();

    ASSERT_TRUE(f.open(dir / "a.dat", File::Mode::readWrite, true));
    EXPECT_EQ(f.length(), 6);
    EXPECT_EQ(f.position(), 0);
}

TEST(File, OpenFailuresAreResults)
{
    TempDir dir;
    File f;
    EXPECT_FALSE(f.open(dir / "missing.dat", File::Mode::readWrite));
    EXPECT_FALSE(f.open(dir / "missing.dat", File::Mode::readOnly, true));  // create needs write
    EXPECT_FALSE(f.open(dir.path(), File::Mode::readOnly));                 // a folder
    EXPECT_FALSE(f.open("", File::Mode::readOnly));
    EXPECT_FALSE(f.isOpen());
    char c;
    EXPECT_EQ(f.read(&c, 1), -1);
    EXPECT_FALSE(f.write("x", 1));
    EXPECT_EQ(f.length(), -1);
    EXPECT_FALSE(f.seek(0));
    EXPECT_FALSE(f.setLength(0));
}

TEST(File, SeekReadWriteAtPositions)
{
    TempDir dir;
    File f;
    ASSERT_TRUE(f.open(dir / "b.dat", File::Mode::readWrite, true));
    ASSERT_TRUE(f.write("0123456789", 10));
    EXPECT_EQ(f.position(), 10);
    ASSERT_TRUE(f.seek(4));
    ASSERT_TRUE(f.write("XY", 2));
    EXPECT_FALSE(f.seek(-1));
    EXPECT_EQ(f.position(), 6);

    char buf[16] = {};
    ASSERT_TRUE(f.seek(2));
    EXPECT_EQ(f.read(buf, 6), 6);
    EXPECT_EQ(std::string(buf, 6), "23XY67");
    // A read at the end gives the bytes there are.
    ASSERT_TRUE(f.seek(8));
    EXPECT_EQ(f.read(buf, 16), 2);
    EXPECT_FALSE(f.seek(8) && f.readFully(buf, 3));

    // Writing past the end leaves zero bytes in between.
    ASSERT_TRUE(f.seek(12));
    ASSERT_TRUE(f.write("Z", 1));
    EXPECT_EQ(f.length(), 13);
    ASSERT_TRUE(f.seek(10));
    ASSERT_TRUE(f.readFully(buf, 3));
    EXPECT_EQ(std::memcmp(buf, "\0\0Z", 3), 0);
    ASSERT_TRUE(f.seekToEnd());
    EXPECT_EQ(f.position(), 13);
}

TEST(File, TheOpenedLengthIsTheLengthAtTheOpenUntilTheNextOpen)
{
    TempDir dir;
    ASSERT_TRUE(plat::writeFileAtomic(dir / "g.dat", "12345"));
    File reader;
    EXPECT_EQ(reader.openedLength(), -1);
    ASSERT_TRUE(reader.open(dir / "g.dat", File::Mode::readOnly));
    EXPECT_EQ(reader.openedLength(), 5);
    {
        File writer;
        ASSERT_TRUE(writer.open(dir / "g.dat", File::Mode::readWrite));
        ASSERT_TRUE(writer.seekToEnd());
        ASSERT_TRUE(writer.write("678", 3));
    }
    // Grown since: length() asks again, the opened length stays what the open saw.
    EXPECT_EQ(reader.length(), 8);
    EXPECT_EQ(reader.openedLength(), 5);
    File moved(std::move(reader));
    EXPECT_EQ(moved.openedLength(), 5);
    EXPECT_EQ(reader.openedLength(), -1);
    ASSERT_TRUE(moved.open(dir / "g.dat", File::Mode::readOnly));
    EXPECT_EQ(moved.openedLength(), 8);
    moved.close();
    EXPECT_EQ(moved.openedLength(), -1);
}

TEST(File, SetLengthCutsAndGrows)
{
    TempDir dir;
    File f;
    ASSERT_TRUE(f.open(dir / "c.dat", File::Mode::readWrite, true));
    ASSERT_TRUE(f.write("0123456789", 10));
    ASSERT_TRUE(f.setLength(4));
    EXPECT_EQ(f.length(), 4);
    EXPECT_EQ(f.position(), 10);
    ASSERT_TRUE(f.setLength(8));
    ASSERT_TRUE(f.seek(0));
    char buf[8];
    ASSERT_TRUE(f.readFully(buf, 8));
    EXPECT_EQ(std::memcmp(buf, "0123\0\0\0\0", 8), 0);
    EXPECT_FALSE(f.setLength(-1));
    EXPECT_TRUE(f.flush());
}

TEST(File, ReadOnlyRefusesWrites)
{
    TempDir dir;
    ASSERT_TRUE(plat::writeFileAtomic(dir / "r.dat", "hello"));
    File f;
    ASSERT_TRUE(f.open(dir / "R.DAT", File::Mode::readOnly));  // found case-insensitively
    EXPECT_EQ(f.length(), 5);
    EXPECT_FALSE(f.write("x", 1));
    EXPECT_FALSE(f.setLength(0));
    char buf[5];
    ASSERT_TRUE(f.readFully(buf, 5));
    EXPECT_EQ(std::string(buf, 5), "hello");

    File moved = std::move(f);
    EXPECT_FALSE(f.isOpen());
    EXPECT_TRUE(moved.isOpen());
}

TEST(File, OwnerOnlyFilesAreMadeAndKeptPrivate)
{
    TempDir dir;
    File f;
    // Made 0600 whatever the umask lets through.
    ASSERT_TRUE(f.open(dir / "new.dat", File::Mode::readWrite, true, File::Access::ownerOnly));
    ASSERT_TRUE(f.write("user", 4));
    f.close();
    EXPECT_EQ(plat::filePermissions(dir / "new.dat"), 0600);

    // One left open to others by an older run is narrowed when opened for writing, kept as it is.
    ASSERT_TRUE(f.open(dir / "old.dat", File::Mode::readWrite, true));
    ASSERT_TRUE(f.write("abc", 3));
    f.close();
    ASSERT_EQ(::chmod((dir / "old.dat").c_str(), 0644), 0);
    ASSERT_TRUE(f.open(dir / "old.dat", File::Mode::readWrite, false, File::Access::ownerOnly));
    EXPECT_EQ(f.length(), 3);
    f.close();
    EXPECT_EQ(plat::filePermissions(dir / "old.dat"), 0600);

    // Shared files keep what the umask gives; a read-only open changes nothing.
    ASSERT_EQ(::chmod((dir / "old.dat").c_str(), 0644), 0);
    ASSERT_TRUE(f.open(dir / "old.dat", File::Mode::readOnly, false, File::Access::ownerOnly));
    f.close();
    EXPECT_EQ(plat::filePermissions(dir / "old.dat"), 0644);
    EXPECT_EQ(plat::filePermissions(dir / "missing.dat"), -1);
}

// A name there as given opens as given; another case, a backslash or a folder in another case
// finds the file that is there (never a second one made beside it); only a name found nowhere is
// made, as given.
TEST(File, TheNameIsLookedUpCaseInsensitivelyOnlyWhereItIsMissing)
{
    TempDir dir;
    ASSERT_TRUE(plat::makeDirs(dir / "Sub"));
    ASSERT_TRUE(plat::writeFileAtomic(dir / "Sub/Day.dat", "kept"));
    const struct {
        std::string asked;
        bool create;
        bool opens;
        std::string opened;  // the path the object holds, from the folder
        std::int64_t length;
    } cases[] = {
        {"Sub/Day.dat", false, true, "Sub/Day.dat", 4},
        {"sub/DAY.DAT", false, true, "Sub/Day.dat", 4},
        {"SUB\\day.dat", true, true, "Sub/Day.dat", 4},
        {"Sub/day.dat", true, true, "Sub/Day.dat", 4},
        {"Sub/New.dat", false, false, "", -1},
        {"sub/New.dat", true, true, "Sub/New.dat", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        File f;
        EXPECT_EQ(f.open(dir / c.asked, File::Mode::readWrite, c.create), c.opens);
        EXPECT_EQ(f.length(), c.length);
        if (c.opens) {
            EXPECT_EQ(f.path(), dir / c.opened);
        }
    }
    EXPECT_EQ(plat::listDir(dir / "Sub").size(), std::size_t(2)) << "a second file was made beside one in another case";
}

TEST(File, ReadWholeTakesEachFileAsLongAsItIsWhateverTheLastOneWas)
{
    TempDir dir;
    const auto bytesOf = [](std::size_t n, char seed) {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            s[i] = char(seed + i * 7);
        return s;
    };
    ASSERT_TRUE(plat::makeDirs(dir / "Sub"));
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::size_t length;      // of the file written (none when the name is missing)
        bool written;
        std::size_t last;        // bytes the reader held before, as from the last file
        std::size_t limit;
        bool reads;
    } cases[] = {
        {"empty.dat", 0, true, 0, 1000, true},
        {"empty-after.dat", 0, true, 400, 1000, true},
        {"shorter.dat", 120, true, 400, 1000, true},
        {"as-long.dat", 400, true, 400, 1000, true},
        {"one-longer.dat", 401, true, 400, 1000, true},
        {"longer.dat", 900, true, 400, 1000, true},
        {"at-limit.dat", 1000, true, 400, 1000, true},
        {"over-limit.dat", 1001, true, 400, 1000, false},
        {"over-limit-first.dat", 1001, true, 0, 1000, false},
        {"past-first-room.dat", 70000, true, 0, 100000, true},
        {"missing.dat", 0, false, 400, 1000, false},
        {"Sub", 0, false, 400, 1000, false},  // a folder
        {"pipe", 0, false, 400, 1000, false}, // no writer: answered at once
        {"", 0, false, 400, 1000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = bytesOf(c.length, c.name[0]);
        if (c.written) {
            ASSERT_TRUE(plat::writeFileAtomic(dir / c.name, content));
        }
        std::vector<std::uint8_t> bytes(c.last, 0xEE);
        EXPECT_EQ(File::readWhole(*c.name ? dir / c.name : std::string(), bytes, c.limit), c.reads);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.reads ? content : std::string());
    }
}

TEST(File, ReadWholeLooksTheNameUpCaseInsensitivelyWhereItIsMissing)
{
    TempDir dir;
    ASSERT_TRUE(plat::makeDirs(dir / "Sub"));
    ASSERT_TRUE(plat::writeFileAtomic(dir / "Sub/Day.dat", "kept"));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(File::readWhole(dir / "sub/DAY.DAT", bytes, 100));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "kept");
}

TEST(File, ReadWholeInAFolderOpensPlainNamesThereAndOthersByTheirPath)
{
    TempDir dir;
    ASSERT_TRUE(plat::makeDirs(dir / "Day"));
    ASSERT_TRUE(plat::writeFileAtomic(dir / "Day/600000.day", "six"));
    ASSERT_TRUE(plat::writeFileAtomic(dir / "Day/Mixed.day", "mixed"));
    ASSERT_TRUE(plat::writeFileAtomic(dir / "outside.day", "outside"));
    plat::Folder day;
    ASSERT_TRUE(day.open(dir / "Day/"));
    EXPECT_EQ(day.path(), dir / "Day/");
    plat::Folder asked;
    ASSERT_TRUE(asked.open(dir / "day"));  // looked up in another case
    plat::Folder missing;
    EXPECT_FALSE(missing.open(dir / "None"));
    plat::Folder file;
    EXPECT_FALSE(file.open(dir / "outside.day"));
    // Made after the folder was opened: the folder is the same one.
    ASSERT_TRUE(plat::writeFileAtomic(dir / "Day/later.day", "later"));
    const struct {
        const plat::Folder* folder;
        const char* name;
        const char* read;  // null: nothing read
    } cases[] = {
        {&day, "600000.day", "six"},
        {&day, "later.day", "later"},
        {&day, "MIXED.DAY", "mixed"},  // missing as named: looked up by its path
        {&asked, "600000.day", "six"},
        {&day, "../outside.day", nullptr},
        {&day, "..", nullptr},
        {&day, ".", nullptr},
        {&day, "", nullptr},
        {&day, "none.day", nullptr},
        {&missing, "600000.day", nullptr},
        {&file, "600000.day", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes(4, 0xEE);
        EXPECT_EQ(File::readWhole(*c.folder, c.name, bytes, 100), c.read != nullptr);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.read ? c.read : "");
    }
    // Moved away once open: a plain name is read in the folder itself, only the fallback goes by
    // the old path, and the old path opens no folder any more.
    ASSERT_TRUE(plat::renameFile(dir / "Day", dir / "Moved"));
    const struct {
        const plat::Folder* folder;
        const char* name;
        const char* read;
    } moved[] = {
        {&day, "600000.day", "six"},
        {&day, "later.day", "later"},
        {&asked, "600000.day", "six"},
        {&day, "MIXED.DAY", nullptr},
    };
    for (const auto& c : moved) {
        SCOPED_TRACE(std::string("moved ") + c.name);
        std::vector<std::uint8_t> bytes(4, 0xEE);
        EXPECT_EQ(File::readWhole(*c.folder, c.name, bytes, 100), c.read != nullptr);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.read ? c.read : "");
    }
    plat::Folder old;
    EXPECT_FALSE(old.open(dir / "Day"));
}
