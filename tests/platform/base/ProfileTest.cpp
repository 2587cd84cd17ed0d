#include "platform/base/Profile.h"

#include "platform/base/DamagedFiles.h"
#include "platform/base/File.h"
#include "platform/base/FileStamp.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "TempDir.h"
#include "tests/common/WriteAccessTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace profile = plat::profile;
using plattest::readAll;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void write(const std::string& text) { ASSERT_TRUE(plat::writeFileAtomic(file, text)); }

    plattest::TempDir dir;
    std::string file = dir / "test.ini";
};

TEST_F(ProfileTest, NamesMatchWithoutCaseAndFirstDuplicateWins)
{
    write("; comment=1\r\n"
          "top=ignored\r\n"
          "[Main]\r\n"
          "  Name  =  first value  \r\n"
          "name=second\r\n"
          "[main]\r\n"
          "Name=other section\r\n"
          "Only=in second\r\n");
    EXPECT_EQ(profile::readString("MAIN", "NAME", "d", file), "first value");
    EXPECT_EQ(profile::readString("main", "name", "d", file), "first value");
    EXPECT_EQ(profile::readString(" Main ", " name ", "d", file), "first value");
    // Only the first section of a name is looked at.
    EXPECT_EQ(profile::readString("Main", "Only", "d", file), "d");
    EXPECT_EQ(profile::readString("Main", "top", "d", file), "d");
    EXPECT_EQ(profile::readString("Main", "; comment", "d", file), "d");
    EXPECT_EQ(profile::readString("Nope", "name", "d", file), "d");
    EXPECT_EQ(profile::readString("Main", "name", "d", dir / "missing.ini"), "d");
    EXPECT_TRUE(profile::hasSection("MAIN", file));
    EXPECT_TRUE(profile::hasKey("main", "NAME", file));
    EXPECT_FALSE(profile::hasKey("main", "nope", file));
}

TEST_F(ProfileTest, ValuesTrimmedUnquotedAndTruncated)
{
    write("[s]\nq=\"  quoted  \"\nsq='x'\nhalf=\"open\nempty=\nnoequals\n[ spaced ]\nk=v\n[open\nk=w\n");
    EXPECT_EQ(profile::readString("s", "q", "d", file), "  quoted  ");
    EXPECT_EQ(profile::readString("s", "sq", "d", file), "x");
    EXPECT_EQ(profile::readString("s", "half", "d", file), "\"open");
    EXPECT_EQ(profile::readString("s", "empty", "d", file), "");
    EXPECT_EQ(profile::readString("s", "noequals", "d", file), "");
    EXPECT_EQ(profile::readString("spaced", "k", "d", file), "v");
    EXPECT_EQ(profile::readString("open", "k", "d", file), "w");

    write("[s]\nk=上证指数\n");
    EXPECT_EQ(profile::readString("s", "k", "", file, 4), "上");  // 3 bytes fit, never half a character
    EXPECT_EQ(profile::readString("s", "k", "", file, 13), "上证指数");
    EXPECT_EQ(profile::readString("s", "k", "", file, 1), "");
    EXPECT_EQ(profile::readString("s", "k", "", file, 0), "");
    EXPECT_EQ(profile::readString("s", "none", "default", file, 4), "def");
}

TEST_F(ProfileTest, IntegerReading)
{
    write("[n]\n"
          "a=12abc\nb=abc\nc=-5\nd= 42 \ne=+7\nf=0\ng=\nh=2147483648\ni=-2147483648\nj=4294967297\n"
          "k=1.9\nl=0x10\nm=--3\n");
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        {"a", 12}, {"b", 0}, {"c", -5}, {"d", 42}, {"e", 7}, {"f", 0},
        {"g", 99},                  // empty value: the default
        {"h", -2147483647 - 1},     // wraps as 32 bits
        {"i", -2147483647 - 1},
        {"j", 1},
        {"k", 1}, {"l", 16}, {"m", 0},
        {"missing", 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile::readInt("n", c.key, 99, file), c.expected) << c.key;
    EXPECT_EQ(profile::readInt("n", "a", 99, dir / "missing.ini"), 99);
}

TEST_F(ProfileTest, IntegersWithABasePrefixReadAsTheOriginalReadsThem)
{
    write("[n]\n"
          "a=0x1F\nb=0x1f\nc=-0x10\nd=0xFFFFFFFF\ne=0x100000001\nf=0x\ng=0xg\nh=0o17\ni=0o8\n"
          "j=0b101\nk=0b2\nl=0X1F\nm=010\nn=0\no=+0x7fffffff\np=0x1Fz\n");
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        {"a", 31}, {"b", 31}, {"c", -16},
        {"d", -1},                 // all 32 bits
        {"e", 1},                  // wraps as 32 bits
        {"f", 0}, {"g", 0},        // a prefix without digits
        {"h", 15}, {"i", 0}, {"j", 5}, {"k", 0},
        {"l", 0},                  // the prefix is lower case only
        {"m", 10},                 // a leading zero alone is still decimal
        {"n", 0}, {"o", 2147483647}, {"p", 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile::readInt("n", c.key, 99, file), c.expected) << c.key;
}

TEST_F(ProfileTest, WriteCreatesFileAndSectionKeepingOrderAndComments)
{
    EXPECT_TRUE(profile::writeString("First", "k1", "v1", file));
    EXPECT_TRUE(profile::writeString("Second", "k2", "上证", file));
    EXPECT_TRUE(profile::writeString("first", "k3", "v3", file));
    EXPECT_TRUE(profile::writeInt("FIRST", "K1", -12, file)); // replaces in place, file's spelling
    EXPECT_EQ(readAll(file), "[First]\r\nk1=-12\r\nk3=v3\r\n[Second]\r\nk2=上证\r\n");

    write("; head comment\n[A]\nx=1\n; keep me\n\n[B]\ny=2\n");
    EXPECT_TRUE(profile::writeString("A", "z", "3", file));
    EXPECT_TRUE(profile::writeString("B", "y", "two", file));
    // LF files stay LF; the new key goes before the blank line that parts the sections.
    EXPECT_EQ(readAll(file), "; head comment\n[A]\nx=1\n; keep me\nz=3\n\n[B]\ny=two\n");

    EXPECT_FALSE(profile::writeString("A", "k", "v", dir / "nofolder/x.ini"));
}

// A write of the value a key already holds is no change: the file is not replaced (start-up
// writes many such keys, each a full rewrite and sync before); a changed spelling still is.
TEST_F(ProfileTest, TheSameValueAgainLeavesTheFileAlone)
{
    write("[A]\nx = 1\ny=2\n");
    EXPECT_TRUE(profile::writeString("A", "y", "2", file));
    EXPECT_TRUE(profile::writeString("a", "Y", "2", file));
    const auto sameInode = [this](ino_t inode) {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 && st.st_ino == inode;
    };
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    EXPECT_TRUE(profile::writeString("A", "y", "2", file));
    EXPECT_TRUE(sameInode(before.st_ino)) << "an atomic rewrite replaces the file";
    EXPECT_EQ(readAll(file), "[A]\nx = 1\ny=2\n");
    // "x = 1" is written back as "x=1": a different line, so the file is rewritten.
    EXPECT_TRUE(profile::writeString("A", "x", "1", file));
    EXPECT_EQ(readAll(file), "[A]\nx=1\ny=2\n");

    profile::Document doc;
    ASSERT_TRUE(doc.load(file));
    EXPECT_TRUE(doc.writeString("A", "y", "2"));
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    EXPECT_TRUE(doc.save());
    EXPECT_TRUE(sameInode(before.st_ino)) << "an unchanged document is not saved";
}

TEST_F(ProfileTest, NullKeyDeletesSectionNullValueDeletesKey)
{
    write("[A]\r\nx=1\r\ny=2\r\n[B]\r\nx=3\r\n[a]\r\nx=4\r\n");
    EXPECT_TRUE(profile::writeString("A", "x", std::nullopt, file));
    EXPECT_EQ(profile::readString("A", "x", "gone", file), "gone");
    EXPECT_EQ(profile::readString("A", "y", "", file), "2");
    EXPECT_EQ(profile::readString("B", "x", "", file), "3");
    EXPECT_EQ(readAll(file), "[A]\r\ny=2\r\n[B]\r\nx=3\r\n[a]\r\n");

    EXPECT_TRUE(profile::writeString("a", std::nullopt, std::nullopt, file));
    EXPECT_FALSE(profile::hasSection("A", file));
    EXPECT_EQ(profile::sectionNames(file), std::vector<std::string>{"B"});
    EXPECT_TRUE(profile::deleteKey("B", "x", file));
    EXPECT_TRUE(profile::keyNames("B", file).empty());
    EXPECT_TRUE(profile::deleteSection("B", file));
    EXPECT_EQ(readAll(file), "");

    // Deleting from a missing file creates nothing.
    std::string missing = dir / "missing.ini";
    EXPECT_TRUE(profile::deleteSection("A", missing));
    EXPECT_TRUE(profile::deleteKey("A", "x", missing));
    EXPECT_FALSE(plat::pathExists(missing));
}

TEST_F(ProfileTest, ListsSectionsKeysAndWholeSection)
{
    write("[S1]\r\nb = 2\r\na=1\r\n; c=3\r\nq=\"x\"\r\n[S2]\r\n[S1]\r\nlate=1\r\n");
    EXPECT_EQ(profile::sectionNames(file), (std::vector<std::string>{"S1", "S2", "S1"}));
    EXPECT_EQ(profile::keyNames("s1", file), (std::vector<std::string>{"b", "a", "q"}));
    EXPECT_EQ(profile::readSection("S1", file), (std::vector<std::string>{"b=2", "a=1", "q=\"x\""}));
    auto entries = profile::sectionEntries("S1", file);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2], (std::pair<std::string, std::string>{"q", "x"}));
    EXPECT_TRUE(profile::keyNames("S2", file).empty());
    EXPECT_TRUE(profile::keyNames("none", file).empty());
    EXPECT_TRUE(profile::sectionNames(dir / "missing.ini").empty());
}

TEST_F(ProfileTest, GbkFileReadsAndIsRewrittenAsGbk)
{
    std::string utf8 = "[数据读取路径]\r\n当前缺省资讯数据路径=深发展Ａ\r\n; 注释\r\n";
    write(plat::toGbk(utf8));
    EXPECT_EQ(profile::readString("数据读取路径", "当前缺省资讯数据路径", "", file), "深发展Ａ");
    EXPECT_EQ(profile::keyNames("数据读取路径", file), std::vector<std::string>{"当前缺省资讯数据路径"});
    EXPECT_TRUE(profile::writeString("数据读取路径", "新", "值", file));
    EXPECT_EQ(readAll(file), plat::toGbk("[数据读取路径]\r\n当前缺省资讯数据路径=深发展Ａ\r\n; 注释\r\n新=值\r\n"));

    write("\xEF\xBB\xBF[bom]\nk=v\n");
    EXPECT_EQ(profile::readString("bom", "k", "", file), "v");
}

TEST_F(ProfileTest, EveryWriteKeepsTheEncodingTheFileWasReadIn)
{
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string before;
        const char *section, *key, *value;
        std::string after;
    } cases[] = {
        {"utf-8", "[行情]\r\n名称=上证\r\n", "行情", "代码", "深证", "[行情]\r\n名称=上证\r\n代码=深证\r\n"},
        {"gbk", plat::toGbk("[行情]\r\n名称=上证\r\n"), "行情", "代码", "深证",
         plat::toGbk("[行情]\r\n名称=上证\r\n代码=深证\r\n")},
        {"utf-8 marked", "\xEF\xBB\xBF[行情]\r\n名称=上证\r\n", "行情", "代码", "深证",
         "\xEF\xBB\xBF[行情]\r\n名称=上证\r\n代码=深证\r\n"},
        {"utf-16le", "\xFF\xFE[\0L\0]\0\r\0\n\0"s, "L", "代", "😀",
         "\xFF\xFE[\0L\0]\0\r\0\n\0\xE3\x4E=\0\x3D\xD8\x00\xDE\r\0\n\0"s},
        {"utf-16be", "\xFE\xFF\0[\0L\0]\0\r\0\n"s, "L", "代", "😀",
         "\xFE\xFF\0[\0L\0]\0\r\0\n\x4E\xE3\0=\xD8\x3D\xDE\x00\0\r\0\n"s},
    };
    for (const auto& c : cases) {
        write(c.before);
        EXPECT_TRUE(profile::writeString(c.section, c.key, c.value, file)) << c.name;
        EXPECT_EQ(readAll(file), c.after) << c.name;
        EXPECT_EQ(profile::readString(c.section, c.key, "", file), c.value) << c.name;
        // A document saves the same way.
        write(c.before);
        profile::Document doc;
        ASSERT_TRUE(doc.load(file)) << c.name;
        EXPECT_TRUE(doc.writeString(c.section, c.key, c.value)) << c.name;
        EXPECT_TRUE(doc.save()) << c.name;
        EXPECT_EQ(readAll(file), c.after) << c.name;
    }
}

// Files that don't read whole, with the section that still reads from them; each as the first
// damage and as a later one beside an older copy.
struct DamagedCase {
    const char* name;
    std::string bytes;
    const char* section;
    std::string fresh;  // the file after writing [<section>] k=v, in the damaged file's encoding
};

std::vector<DamagedCase> damagedCases()
{
    using namespace std::string_literals;
    std::string utf8Damaged = "[自定义板块]\r\n自选板块=-\r\n我的=\r\n";
    utf8Damaged[utf8Damaged.find("我") + 1] = '\xFF';
    return {
        // Read as GBK it would be garble from the first character on; as UTF-8 it is one '?' off.
        {"utf-8 with a bad byte", utf8Damaged, "自定义板块", "[自定义板块]\r\nk=v\r\n"},
        {"gbk with a byte that is no character", plat::toGbk("[行情]\r\n名称=上证\r\n") + "\xFF\r\n", "行情",
         plat::toGbk("[行情]\r\nk=v\r\n")},
        {"gbk cut inside a character", plat::toGbk("[行情]\r\n名称=上证\r\n上").substr(0, 20), "行情",
         plat::toGbk("[行情]\r\nk=v\r\n")},
        {"utf-16 with an unpaired surrogate", "\xFF\xFE[\0L\0]\0\n\0\x00\xD8\n\0"s, "L",
         "\xFF\xFE[\0L\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0"s},
        {"utf-8 marked, then a bad byte", "\xEF\xBB\xBF[行情]\r\n名称=\xFF\r\n", "行情", "\xEF\xBB\xBF[行情]\r\nk=v\r\n"},
    };
}

TEST_F(ProfileTest, AFileThatDoesNotReadWholeIsSetAsideAndWrittenFresh)
{
    for (const DamagedCase& c : damagedCases()) {
        plat::resetDamagedFilesForTests();
        plat::removeFile(file + ".bad");
        plat::removeFile(file + ".bad2");
        write(c.bytes);
        EXPECT_FALSE(plat::decodeTextFile(c.bytes).whole) << c.name;
        // The first read finds it: the bytes go aside untouched, every reader sees defaults.
        EXPECT_FALSE(profile::hasSection(c.section, file)) << c.name;
        EXPECT_EQ(readAll(file + ".bad"), c.bytes) << c.name;
        EXPECT_FALSE(plat::fileExists(file)) << c.name;
        ASSERT_EQ(plat::damagedFiles().size(), 1u) << c.name;
        EXPECT_EQ(plat::damagedFiles()[0].path, file) << c.name;
        EXPECT_EQ(plat::damagedFiles()[0].keptAs, file + ".bad") << c.name;
        // What the user sets afterwards is saved, in a fresh file of the damaged one's encoding.
        EXPECT_TRUE(profile::writeString(c.section, "k", "v", file)) << c.name;
        EXPECT_EQ(readAll(file), c.fresh) << c.name;
        EXPECT_EQ(profile::readString(c.section, "k", "", file), "v") << c.name;

        // Damaged again: the older copy keeps its bytes, the new one lies beside it; a document
        // starts from the defaults too and saves.
        write(c.bytes + "\xFF");
        profile::Document doc;
        ASSERT_TRUE(doc.load(file)) << c.name;
        EXPECT_EQ(doc.readString(c.section, "k", "default"), "default") << c.name;
        EXPECT_TRUE(doc.writeString(c.section, "k", "v")) << c.name;
        EXPECT_TRUE(doc.save()) << c.name;
        EXPECT_EQ(readAll(file), c.fresh) << c.name;
        EXPECT_EQ(readAll(file + ".bad"), c.bytes) << c.name;
        EXPECT_EQ(readAll(file + ".bad2"), c.bytes + "\xFF") << c.name;
        // Named once, with its latest copy.
        ASSERT_EQ(plat::damagedFiles().size(), 1u) << c.name;
        EXPECT_EQ(plat::damagedFiles()[0].keptAs, file + ".bad2") << c.name;
    }
    plat::resetDamagedFilesForTests();
}

TEST_F(ProfileTest, ADamagedFileThatCannotBeMovedIsReadAsFarAsItGoesAndNeverRewritten)
{
    for (const DamagedCase& c : damagedCases()) {
        plat::resetDamagedFilesForTests();
        write(c.bytes);
        const int result = testsupport::RunWithoutWriteAccess(dir.path(), [&] {
            int faults = 0;
            faults += !profile::hasSection(c.section, file);
            faults += profile::writeString(c.section, "k", "v", file);
            faults += profile::deleteSection(c.section, file);
            faults += profile::replaceSection(c.section, {{"k", "v"}}, file);
            profile::Document doc;
            faults += !doc.load(file) || !doc.writeString(c.section, "k", "v") || doc.save();
            faults += plat::damagedFiles().size() != 1 || !plat::damagedFiles()[0].keptAs.empty();
            return faults;
        });
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(readAll(file), c.bytes) << c.name;
        EXPECT_FALSE(plat::pathExists(file + ".bad")) << c.name;
    }
    plat::resetDamagedFilesForTests();
}

TEST_F(ProfileTest, AFileOnlyTheProgramWritesIsDamagedWhenCutShort)
{
    const std::string whole = "[站点公共信息]\r\n站点公共信息=ABCDEFGH\r\n[行情-主站]\r\n行情-主站=ABCD\r\n";
    const struct {
        const char* name;
        std::string bytes;
        bool damaged;
    } cases[] = {
        {"whole", whole, false},
        {"cut inside a line", whole.substr(0, whole.size() - 5), true},
        {"cut after a CR", whole.substr(0, whole.size() - 1), true},
        {"emptied", "", true},
    };
    profile::expectWrittenWhole(file);
    for (const auto& c : cases) {
        plat::resetDamagedFilesForTests();
        plat::removeFile(file + ".bad");
        write(c.bytes);
        EXPECT_EQ(profile::hasSection("站点公共信息", file), !c.damaged) << c.name;
        EXPECT_EQ(plat::fileExists(file + ".bad"), c.damaged) << c.name;
        EXPECT_EQ(plat::damagedFiles().size(), c.damaged ? 1u : 0u) << c.name;
    }
    // A file without the mark may end without a line end, as an edited one does.
    const std::string other = dir / "edited.ini";
    ASSERT_TRUE(plat::writeFileAtomic(other, "[s]\r\nk=v"));
    EXPECT_EQ(profile::readString("s", "k", "", other), "v");
    EXPECT_TRUE(plat::fileExists(other));
    plat::resetDamagedFilesForTests();
}

// Each kind of file the program keeps, as it writes them, then flipped (an ASCII byte with its
// high bit set, which with the byte after it reads as a GBK character), cut and zero-filled.
TEST_F(ProfileTest, AFileOnlyTheProgramWritesIsDamagedWhenFlippedCutOrZeroFilled)
{
    const struct {
        const char* kind;
        std::string bytes;
    } kinds[] = {
        {"trading account", "[Account]\r\nMobile=13900000000\r\nNickName=demo\r\n"},
        {"page attributes", "[页面1]\r\nPageName=分时走势\r\nPageType=3\r\n"},
        {"info servers", "[IP]\nip=127.0.0.1:8933\n[F10]\nZS=/ZS/\n"},
        {"help lines, GBK", plat::toGbk("[快捷键]\r\nFile1=F1：成交明细\r\nFile2=Esc：返回\r\n")},
        {"comments", "; kept\r\n[s]\r\nk=\r\n\r\n"},
    };
    // The byte at a place gets its high bit set.
    const auto flipped = [](std::string b, std::size_t at) {
        b[at] = char(b[at] ^ 0x80);
        return b;
    };
    const struct {
        const char* damage;
        std::function<std::string(const std::string&)> make;
        bool damaged;
    } damages[] = {
        {"whole", [](const std::string& b) { return b; }, false},
        {"the second line's first byte flipped", [&](const std::string& b) { return flipped(b, b.find('\n') + 1); }, true},
        {"an equals sign flipped", [&](const std::string& b) { return flipped(b, b.find('=')); }, true},
        {"a line end flipped", [&](const std::string& b) { return flipped(b, b.find('\n')); }, true},
        {"cut inside a line", [](const std::string& b) { return b.substr(0, b.size() - 3); }, true},
        {"cut to half", [](const std::string& b) { return b.substr(0, b.size() / 2); }, true},
        {"zero-filled", [](const std::string& b) { return std::string(b.size(), '\0'); }, true},
        {"its end zero-filled",
         [](const std::string& b) { return b.substr(0, b.size() / 2) + std::string(b.size() - b.size() / 2 - 2, '\0') + "\r\n"; },
         true},
        {"a line that is no entry", [](const std::string& b) { return b + "stray text\r\n"; }, true},
    };
    profile::expectWrittenWhole(file);
    for (const auto& k : kinds)
        for (const auto& d : damages) {
            const std::string name = std::string(k.kind) + ", " + d.damage;
            plat::resetDamagedFilesForTests();
            plat::removeFile(file + ".bad");
            const std::string bytes = d.make(k.bytes);
            write(bytes);
            EXPECT_EQ(profile::sectionNames(file).empty(), d.damaged) << name;
            EXPECT_EQ(plat::fileExists(file + ".bad"), d.damaged) << name;
            EXPECT_EQ(plat::damagedFiles().size(), d.damaged ? 1u : 0u) << name;
            if (d.damaged) {
                // Kept as it was, and a write starts afresh instead of from what could be read.
                EXPECT_EQ(readAll(file + ".bad"), bytes) << name;
                EXPECT_TRUE(profile::writeString("n", "k", "v", file)) << name;
                EXPECT_EQ(profile::sectionNames(file), std::vector<std::string>{"n"}) << name;
            }
        }
    // What the program's own writes leave reads whole, in either encoding.
    for (const auto& k : kinds) {
        plat::resetDamagedFilesForTests();
        write(k.bytes);
        ASSERT_TRUE(profile::writeString("新节", "名称", "值 1", file)) << k.kind;
        ASSERT_TRUE(profile::deleteKey(profile::sectionNames(file).front(), "k", file)) << k.kind;
        profile::forgetReadTextsForTests(); // read from the disk again, not from what was written
        EXPECT_EQ(profile::readString("新节", "名称", "", file), "值 1") << k.kind;
        EXPECT_TRUE(plat::damagedFiles().empty()) << k.kind;
    }
    plat::resetDamagedFilesForTests();
}

TEST_F(ProfileTest, PathSpellingAndSeparators)
{
    ASSERT_TRUE(plat::makeDir(dir / "Setting"));
    std::string real = dir / "Setting/Brannock.ini";
    ASSERT_TRUE(profile::writeString("s", "k", "v", real));
    EXPECT_EQ(profile::readString("s", "k", "", dir / "setting\\BRANNOCK.ini"), "v");
    EXPECT_TRUE(profile::writeString("s", "k", "w", dir / "SETTING\\brannock.INI"));
    EXPECT_EQ(plat::listDir(dir / "Setting").size(), 1u);
    EXPECT_EQ(profile::readString("s", "k", "", real), "w");
}

TEST_F(ProfileTest, RefusesTextThatWouldChangeTheFileStructure)
{
    write("[s]\nk=v\n");
    EXPECT_FALSE(profile::writeString("s", "k", "v\r\n[evil]\r\nx=1", file));
    EXPECT_FALSE(profile::writeString("s", "a=b", "v", file));
    EXPECT_FALSE(profile::writeString("s", "", "v", file));
    EXPECT_FALSE(profile::writeString("s]x", "k", "v", file));
    EXPECT_FALSE(profile::writeString("", "k", "v", file));
    // A key read back as a section line or a comment.
    EXPECT_FALSE(profile::writeString("s", "[evil]", "", file));
    EXPECT_FALSE(profile::writeString("s", " [evil", "v", file));
    EXPECT_FALSE(profile::writeString("s", ";k", "v", file));
    EXPECT_FALSE(profile::writeInt("s", "[x]", 1, file));
    EXPECT_EQ(readAll(file), "[s]\nk=v\n");
    EXPECT_EQ(profile::sectionNames(file), std::vector<std::string>{"s"});
    // Inside a key they change nothing.
    EXPECT_TRUE(profile::writeString("s", "a[1];b", "v", file));
    EXPECT_EQ(profile::readString("s", "a[1];b", "", file), "v");
}

TEST_F(ProfileTest, TextThatIsNotUtf8IsRefusedSoTheFileKeepsOneEncoding)
{
    write("[行情]\n名称=上证指数\n");
    const std::string gbk = plat::toGbk("深证");
    EXPECT_FALSE(profile::writeString("行情", "代码", gbk, file));
    EXPECT_FALSE(profile::writeString("行情", gbk, "v", file));
    EXPECT_FALSE(profile::writeString(gbk, "k", "v", file));
    EXPECT_FALSE(profile::writeString("行情", "k", std::string("\xFF\xFE", 2), file));
    EXPECT_FALSE(profile::writeString("行情", "k", std::string("\xE4\xB8", 2), file)); // cut character
    EXPECT_EQ(readAll(file), "[行情]\n名称=上证指数\n");
    EXPECT_EQ(profile::readString("行情", "名称", "", file), "上证指数");
    EXPECT_TRUE(profile::writeString("行情", "代码", "深证", file));
    EXPECT_EQ(profile::readString("行情", "名称", "", file), "上证指数");
}

TEST_F(ProfileTest, ReadersAndWritersFindTheSameSections)
{
    // Lines that start with a carriage return: a lone CR is white space around a section line.
    write("[a]\nx=1\n\r[Sec]\nk=old\n\r [b]\ny=2\n");
    EXPECT_EQ(profile::readString("Sec", "k", "d", file), "old");
    EXPECT_TRUE(profile::writeString("Sec", "k", "new", file));
    EXPECT_EQ(profile::readString("Sec", "k", "d", file), "new");
    EXPECT_TRUE(profile::writeString("Sec", "n", "1", file));
    EXPECT_EQ(profile::readString("Sec", "n", "d", file), "1");
    EXPECT_EQ(profile::keyNames("Sec", file), (std::vector<std::string>{"k", "n"}));
    EXPECT_EQ(profile::readString("b", "y", "d", file), "2");
    EXPECT_TRUE(profile::hasSection("b", file));
    EXPECT_TRUE(profile::writeString("b", "z", "3", file));
    EXPECT_EQ(profile::readSection("b", file), (std::vector<std::string>{"y=2", "z=3"}));
    EXPECT_EQ(profile::readString("a", "x", "d", file), "1");
    EXPECT_EQ(profile::sectionNames(file), (std::vector<std::string>{"a", "Sec", "b"}));

    // Other white-space controls around names and values: what a write reports done reads back.
    EXPECT_TRUE(profile::writeString("\vSec\f", "\v\vk2\v", "\fv\v", file));
    EXPECT_EQ(profile::readString("Sec", "k2", "d", file), "v");
    EXPECT_EQ(profile::readString("\vSec\f", "\v\vk2\v", "d", file), "v");
    EXPECT_EQ(profile::keyNames("Sec", file), (std::vector<std::string>{"k", "n", "k2"}));
}

// A file read many times is read from the disk once per version: the program's own writes are
// seen at once, and a change another writer makes on the disk is read again.
TEST_F(ProfileTest, ReadsFollowEveryChangeOfTheFile)
{
    ASSERT_TRUE(profile::writeString("Main", "Name", std::string_view("one"), file));
    const std::size_t reads = profile::fileReadsForTests();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(profile::readString("main", "name", "d", file), "one");
    EXPECT_EQ(profile::readInt("Main", "Count", 7, file), 7);
    EXPECT_EQ(profile::fileReadsForTests(), reads) << "the text just written is read again";

    // Each of the program's own kinds of write is what the next read finds.
    ASSERT_TRUE(profile::writeInt("Main", "Count", 2, file));
    EXPECT_EQ(profile::readInt("Main", "Count", 7, file), 2);
    ASSERT_TRUE(profile::replaceSection("Main", {{"Name", "two"}}, file));
    EXPECT_EQ(profile::readString("Main", "Name", "d", file), "two");
    EXPECT_EQ(profile::readInt("Main", "Count", 7, file), 7);
    profile::Document doc;
    ASSERT_TRUE(doc.load(file));
    ASSERT_TRUE(doc.writeString("Main", "Name", std::string_view("three")));
    ASSERT_TRUE(doc.save());
    EXPECT_EQ(profile::readString("Main", "Name", "d", file), "three");
    ASSERT_TRUE(profile::deleteKey("Main", "Name", file));
    EXPECT_FALSE(profile::hasKey("Main", "Name", file));

    // Changes made on the disk behind the profile's back: the file changed in place (another
    // size), a new file in its place, the file removed, and made again.
    {
        plat::File f;
        ASSERT_TRUE(f.open(file, plat::File::Mode::readWrite));
        ASSERT_TRUE(f.seekToEnd());
        const std::string more = "[More]\r\nKey=added\r\n";
        ASSERT_TRUE(f.write(more.data(), more.size()));
    }
    EXPECT_EQ(profile::readString("More", "Key", "d", file), "added");
    write("[Main]\r\nName=replaced\r\n");
    EXPECT_EQ(profile::readString("Main", "Name", "d", file), "replaced");
    EXPECT_FALSE(profile::hasSection("More", file));
    ASSERT_TRUE(plat::removeFile(file));
    EXPECT_EQ(profile::readString("Main", "Name", "d", file), "d");
    EXPECT_TRUE(profile::sectionNames(file).empty());
    write("[Main]\r\nName=back\r\n");
    EXPECT_EQ(profile::readString("Main", "Name", "d", file), "back");
    EXPECT_EQ(profile::keyNames("Main", file), std::vector<std::string>{"Name"});
}

// Every reader that names a file the program writes whole marks it again: the text read stays
// kept. A file first marked after its text was kept by the looser rule is read again by the strict
// one, and a line that is no entry then sets it aside.
TEST_F(ProfileTest, MarkingAFileWrittenWholeAgainKeepsItsText)
{
    write("[Main]\r\nstray text\r\n");
    ASSERT_TRUE(profile::writeString("Main", "Name", std::string_view("one"), file));
    EXPECT_EQ(profile::readString("Main", "Name", "d", file), "one");
    profile::expectWrittenWhole(file);
    EXPECT_EQ(profile::readString("Main", "Name", "d", file), "d");
    EXPECT_TRUE(plat::fileExists(file + ".bad"));
    plat::resetDamagedFilesForTests();

    ASSERT_TRUE(profile::writeString("Main", "Name", std::string_view("two"), file));
    const std::size_t reads = profile::fileReadsForTests();
    for (int i = 0; i < 3; ++i) {
        profile::expectWrittenWhole(file);
        EXPECT_EQ(profile::readString("Main", "Name", "d", file), "two") << i;
    }
    EXPECT_EQ(profile::fileReadsForTests(), reads);
}

// The whole text for callers that walk its lines: the one the other readers see, read once per
// version of the file.
TEST_F(ProfileTest, FileTextIsTheTextTheReadersSee)
{
    EXPECT_EQ(profile::fileText(file), "");
    write("[A]\r\n;note\r\nk=\xB9\xC9\r\n"); // GBK
    EXPECT_EQ(profile::fileText(file), "[A]\r\n;note\r\nk=股\r\n");
    ASSERT_TRUE(profile::writeString("A", "n", std::string_view("1"), file));
    const std::size_t reads = profile::fileReadsForTests();
    EXPECT_EQ(profile::fileText(file), "[A]\r\n;note\r\nk=股\r\nn=1\r\n");
    EXPECT_EQ(profile::keyNames("A", file), (std::vector<std::string>{"k", "n"}));
    EXPECT_EQ(profile::fileText(file), "[A]\r\n;note\r\nk=股\r\nn=1\r\n");
    EXPECT_EQ(profile::fileReadsForTests(), reads);
    write("[B]\n");
    EXPECT_EQ(profile::fileText(file), "[B]\n");
    ASSERT_TRUE(plat::removeFile(file));
    EXPECT_EQ(profile::fileText(file), "");
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 25; ++i)
                profile::writeInt("T" + std::to_string(t), "k" + std::to_string(i), i, file);
        });
    }
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(profile::keyNames("T" + std::to_string(t), file).size(), 25u) << t;
    EXPECT_EQ(profile::readInt("T3", "k24", -1, file), 24);
}

} // namespace

// Two processes rewriting one shared file at once: every key of both is there afterwards.
TEST(ProfileSharedTest, TwoProcessesWritingAtOnceLoseNoKey)
{
    plattest::TempDir dir;
    const std::string file = dir / "Config.ini";
    ASSERT_TRUE(profile::writeString("Base", "k", std::string_view("v"), file));
    constexpr int kKeys = 100;
    pid_t children[2] = {};
    for (int c = 0; c < 2; ++c) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            profile::shareWithOtherProcesses(file);
            bool ok = true;
            for (int i = 0; i < kKeys; ++i)
                ok = profile::writeInt("Codes", "p" + std::to_string(c) + "_" + std::to_string(i), i, file) && ok;
            ::_exit(ok ? 0 : 1);
        }
        children[c] = pid;
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(profile::keyNames("Codes", file).size(), 2u * kKeys);
    EXPECT_EQ(profile::readInt("Codes", "p1_99", -1, file), 99);
    EXPECT_EQ(profile::readString("Base", "k", "", file), "v");
    EXPECT_TRUE(plat::fileExists(dir / ".Config.ini.lock"));
    // A file nobody marked gets no lock file.
    ASSERT_TRUE(profile::writeString("A", "b", std::string_view("c"), dir / "Other.ini"));
    EXPECT_FALSE(plat::fileExists(dir / ".Other.ini.lock"));
}
