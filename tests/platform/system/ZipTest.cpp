#include "platform/system/Zip.h"

#include "platform/base/Text.h"
#include "platform/system/TempDir.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

using namespace plat;
using plat_test::TempDir;
namespace fs = std::filesystem;

namespace {

struct FixtureEntry {
    std::string name;
    std::string data;
    unsigned unixMode = 0;     // with S_IFMT bits; 0: no Unix attributes
    long declaredSize = -1;    // >= 0: store raw deflate data and declare this size instead
    bool badCrc = false;
};

std::string rawDeflate(const std::string& data)
{
    z_stream zs{};
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, data.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Builds an archive with minizip's writer, names stored exactly as given.
void writeZip(const std::string& path, const std::vector<FixtureEntry>& entries)
{
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    for (const FixtureEntry& e : entries) {
        zip_fileinfo info{};
        uLong madeBy = 20;
        if (e.unixMode) {
            info.external_fa = static_cast<uLong>(e.unixMode) << 16;
            madeBy = (3 << 8) | 20;
        }
        const bool raw = e.declaredSize >= 0 || e.badCrc;
        ASSERT_EQ(zipOpenNewFileInZip4(z, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION, raw ? 1 : 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                       nullptr, 0, madeBy, 0),
                  ZIP_OK);
        if (raw) {
            const std::string packed = rawDeflate(e.data);
            zipWriteInFileInZip(z, packed.data(), static_cast<unsigned>(packed.size()));
            uLong crc = crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()));
            if (e.badCrc)
                crc ^= 1;
            const long size = e.declaredSize >= 0 ? e.declaredSize : static_cast<long>(e.data.size());
            zipCloseFileInZipRaw(z, static_cast<uLong>(size), crc);
        } else {
            if (!e.data.empty())
                zipWriteInFileInZip(z, e.data.data(), static_cast<unsigned>(e.data.size()));
            zipCloseFileInZip(z);
        }
    }
    zipClose(z, nullptr);
}

std::vector<std::string> filesBelow(const std::string& dir)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(fs::relative(it->path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(Zip, ListsAndExtractsInsideTheTarget)
{
    TempDir tmp;
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    const std::string zip = tmp / "good.zip";
    writeZip(zip, {
                      {"readme.txt", "hello"},
                      {"sub/dir/data.bin", binary},
                      {"empty/", ""},
                      {"win\\style\\path.txt", "backslashes are folders"},
                      {"./dot/./x.txt", "x"},
                      {"run.sh", "#!/bin/sh\n", S_IFREG | 0755},
                      {"private.txt", "p", S_IFREG | 0600},
                  });

    std::string error;
    auto list = listZipEntries(zip, &error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->size(), 7u);
    EXPECT_EQ((*list)[1].name, "sub/dir/data.bin");
    EXPECT_EQ((*list)[1].size, 256u);
    EXPECT_FALSE((*list)[1].isDirectory);
    EXPECT_TRUE((*list)[2].isDirectory);

    const std::string target = tmp / "out";
    plat_test::writeFileText(tmp / "keep.txt", "untouched");
    fs::create_directories(target);
    plat_test::writeFileText(target + "/readme.txt", "old content, replaced");

    ZipExtractResult r = extractZip(zip, target);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.refused.empty());
    EXPECT_EQ(r.totalBytes, 5u + 256 + 23 + 1 + 10 + 1);
    EXPECT_EQ(r.extracted.size(), 6u);
    EXPECT_EQ(plat_test::readFileText(target + "/readme.txt"), "hello");
    EXPECT_EQ(plat_test::readFileText(target + "/sub/dir/data.bin"), binary);
    EXPECT_EQ(plat_test::readFileText(target + "/win/style/path.txt"), "backslashes are folders");
    EXPECT_EQ(plat_test::readFileText(target + "/dot/x.txt"), "x");
    EXPECT_TRUE(fs::is_directory(target + "/empty"));
    struct stat st{};
    ASSERT_EQ(::stat((target + "/run.sh").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    // Exactly the archive's files: no temporary files left over.
    EXPECT_EQ(filesBelow(target), (std::vector<std::string>{"dot", "dot/x.txt", "empty", "private.txt", "readme.txt",
                                                            "run.sh", "sub", "sub/dir", "sub/dir/data.bin", "win",
                                                            "win/style", "win/style/path.txt"}));
    EXPECT_EQ(plat_test::readFileText(tmp / "keep.txt"), "untouched");
}

// An archive fetched again extracts over its own files: a file holding the entry's bytes and
// mode stays the same file (no rewrite); one that differs in bytes, size or mode is replaced.
TEST(Zip, AFileAlreadyHoldingTheEntryStaysInPlace)
{
    TempDir tmp;
    const std::string zip = tmp / "again.zip";
    writeZip(zip, {{"same.txt", "the same bytes"},
                   {"edited.txt", "as in the archive"},
                   {"shorter.txt", "long text of the archive"},
                   {"mode.sh", "#!/bin/sh\n", S_IFREG | 0755}});
    const std::string target = tmp / "out";
    ZipExtractResult first = extractZip(zip, target);
    ASSERT_TRUE(first.ok) << first.error;

    plat_test::writeFileText(target + "/edited.txt", "as in the archivE");
    plat_test::writeFileText(target + "/shorter.txt", "long text");
    ASSERT_EQ(::chmod((target + "/mode.sh").c_str(), 0644), 0);
    auto inode = [&](const char* name) {
        struct stat st{};
        EXPECT_EQ(::stat((target + "/" + name).c_str(), &st), 0) << name;
        return st.st_ino;
    };
    const auto sameBefore = inode("same.txt");
    const auto editedBefore = inode("edited.txt");
    const auto shorterBefore = inode("shorter.txt");
    const auto modeBefore = inode("mode.sh");

    ZipExtractResult again = extractZip(zip, target);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.extracted.size(), 4u);
    EXPECT_EQ(again.totalBytes, first.totalBytes);
    EXPECT_EQ(inode("same.txt"), sameBefore);
    EXPECT_NE(inode("edited.txt"), editedBefore);
    EXPECT_NE(inode("shorter.txt"), shorterBefore);
    EXPECT_NE(inode("mode.sh"), modeBefore);
    EXPECT_EQ(plat_test::readFileText(target + "/same.txt"), "the same bytes");
    EXPECT_EQ(plat_test::readFileText(target + "/edited.txt"), "as in the archive");
    EXPECT_EQ(plat_test::readFileText(target + "/shorter.txt"), "long text of the archive");
    struct stat st{};
    ASSERT_EQ(::stat((target + "/mode.sh").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    EXPECT_EQ(filesBelow(target), (std::vector<std::string>{"edited.txt", "mode.sh", "same.txt", "shorter.txt"}));
}

TEST(Zip, UnsafeEntriesRefuseTheWholeArchive)
{
    TempDir tmp;
    const std::string outsideAbs = tmp / "abs-x";
    const std::vector<FixtureEntry> bad = {
        {"../x", "escape"},
        {"a/../../x", "escape"},
        {"ok/../../x", "escape"},
        {"..\\x", "escape"},
        {"..", "escape"},
        {outsideAbs, "absolute"},
        {"\\x", "absolute"},
        {"C:/x", "drive"},
        {"c:\\x", "drive"},
        {"link", "/etc", S_IFLNK | 0777},
        {"ctl\x01name", "control"},
    };
    for (const FixtureEntry& entry : bad) {
        const std::string zip = tmp / "bad.zip";
        fs::remove(zip);
        writeZip(zip, {{"first.txt", "written before the bad one?"}, entry});
        const std::string target = tmp / "target/inner";
        ZipExtractResult r = extractZip(zip, target);
        EXPECT_FALSE(r.ok) << entry.name;
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.refused, std::vector<std::string>{entry.name});
        EXPECT_TRUE(r.extracted.empty());
        EXPECT_TRUE(filesBelow(target).empty()) << entry.name;
        EXPECT_FALSE(fs::exists(tmp / "x")) << entry.name;
        EXPECT_FALSE(fs::exists(tmp / "target/x")) << entry.name;
        EXPECT_FALSE(fs::exists(outsideAbs));
    }
}

TEST(Zip, SymbolicLinksInTheTargetAreNotFollowed)
{
    TempDir tmp;
    const std::string outside = tmp / "outside";
    const std::string target = tmp / "target";
    fs::create_directories(outside);
    fs::create_directories(target);
    plat_test::writeFileText(outside + "/victim.txt", "original");
    fs::create_directory_symlink(outside, target + "/through");
    fs::create_symlink(outside + "/victim.txt", target + "/victim.txt");

    for (const char* name : {"through/evil.txt", "through/deeper/evil.txt", "victim.txt"}) {
        const std::string zip = tmp / "link.zip";
        fs::remove(zip);
        writeZip(zip, {{name, "overwritten"}});
        ZipExtractResult r = extractZip(zip, target);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_EQ(r.refused, std::vector<std::string>{name});
        EXPECT_EQ(filesBelow(outside), std::vector<std::string>{"victim.txt"}) << name;
        EXPECT_EQ(plat_test::readFileText(outside + "/victim.txt"), "original");
    }
}

TEST(Zip, SizeCapsAndDamagedData)
{
    TempDir tmp;
    const std::string big(10000, 'b');
    const std::string target = tmp / "out";

    // Declared sizes over the cap: refused before anything is written.
    writeZip(tmp / "big.zip", {{"a.txt", big}, {"b.txt", big}});
    ZipExtractResult r = extractZip(tmp / "big.zip", target, 15000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(filesBelow(target).empty());
    EXPECT_TRUE(extractZip(tmp / "big.zip", target, 20000).ok);

    struct Case {
        const char* what;
        FixtureEntry entry;
    };
    const Case cases[] = {
        {"declares less than it holds", {"lie.txt", big, 0, 100}},
        {"declares more than it holds", {"lie.txt", "short", 0, 9000}},
        {"checksum mismatch", {"lie.txt", big, 0, -1, true}},
    };
    for (const Case& c : cases) {
        const std::string zip = tmp / "lie.zip";
        const std::string dir = tmp / "lie";
        fs::remove(zip);
        writeZip(zip, {c.entry});
        ZipExtractResult lie = extractZip(zip, dir, 1000000);
        EXPECT_FALSE(lie.ok) << c.what;
        EXPECT_FALSE(lie.error.empty()) << c.what;
        EXPECT_TRUE(filesBelow(dir).empty()) << c.what;  // no partial file, no temporary file
    }
}

TEST(Zip, DamagedArchiveIsAFailure)
{
    TempDir tmp;
    writeZip(tmp / "good.zip", {{"a.txt", std::string(5000, 'a')}, {"b.txt", "b"}});
    const std::string bytes = plat_test::readFileText(tmp / "good.zip");
    plat_test::writeFileText(tmp / "half.zip", bytes.substr(0, bytes.size() / 2));
    plat_test::writeFileText(tmp / "noise.zip", "PK\x03\x04 this is no archive at all");

    for (const char* name : {"half.zip", "noise.zip", "missing.zip"}) {
        std::string error;
        EXPECT_FALSE(listZipEntries(tmp / name, &error)) << name;
        EXPECT_FALSE(error.empty());
        ZipExtractResult r = extractZip(tmp / name, tmp / "out");
        EXPECT_FALSE(r.ok) << name;
        EXPECT_TRUE(filesBelow(tmp / "out").empty());
    }
}

TEST(Zip, GbkNamesBecomeUtf8)
{
    TempDir tmp;
    const std::string name = "行情/数据.txt";
    writeZip(tmp / "gbk.zip", {{toGbk(name), "data"}});
    auto list = listZipEntries(tmp / "gbk.zip");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().name, name);
    ZipExtractResult r = extractZip(tmp / "gbk.zip", tmp / "out");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(plat_test::readFileText(tmp / ("out/" + name)), "data");
}
