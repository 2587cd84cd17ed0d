#include "platform/base/Path.h"

#include "platform/base/CacheFile.h"
#include "platform/base/FileStamp.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using plattest::readAll;
using plattest::TempDir;

namespace {

void put(const std::string& path, const std::string& data)
{
    ASSERT_TRUE(plat::writeFileAtomic(path, data)) << path;
}

// Waits (at most 5 s) until the kernel's coarse clock, which times a folder's changes, is past
// the folder's last change: from then on any change there moves its times.
bool tickedPast(const std::string& folder)
{
    const auto ns = [](const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; };
    for (int i = 0; i < 5000; ++i) {
        struct stat st;
        struct timespec now = {};
        if (::stat(folder.c_str(), &st) != 0 || ::syscall(SYS_clock_gettime, CLOCK_REALTIME_COARSE, &now) != 0)
            return false;
        if (ns(now) > std::max(ns(st.st_mtim), ns(st.st_ctim)))
            return true;
        ::usleep(1000);
    }
    return false;
}

TEST(ProgramDir, IsFolderOfRunningProgramAndOverridable)
{
    std::string dir = plat::programDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    char* real = ::realpath(ORVEX_BINARY_DIR "/tests", nullptr); // the build folder may be a link
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(dir, std::string(real) + "/");
    std::free(real);

    plat::setProgramDirForTests("/tmp/somewhere");
    EXPECT_EQ(plat::programDir(), "/tmp/somewhere/");
    plat::setProgramDirForTests("/tmp/other/");
    EXPECT_EQ(plat::programDir(), "/tmp/other/");
    plat::setProgramDirForTests("");
    EXPECT_EQ(plat::programDir(), dir);
}

TEST(UserSettingsDir, FromXdgConfigHomeElseTheHomeFolder)
{
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    EXPECT_EQ(plat::userSettingsDir(), "/x/conf/orvex");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    setenv("HOME", "/h/me", 1);
    EXPECT_EQ(plat::userSettingsDir(), "/h/me/.config/orvex");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(plat::userSettingsDir(), "/h/me/.config/orvex");
    if (oldXdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

TEST(PathText, SeparatorsAndParts)
{
    EXPECT_EQ(plat::nativePath("Setting\\Brannock.ini"), "Setting/Brannock.ini");
    EXPECT_EQ(plat::withSlash("/a\\b"), "/a/b/");
    EXPECT_EQ(plat::withSlash("/a/b//"), "/a/b/");
    EXPECT_EQ(plat::withSlash(""), "/");
    EXPECT_EQ(plat::fileName("a\\b/c.txt"), "c.txt");
    EXPECT_EQ(plat::fileName("a/b/"), "");
    EXPECT_EQ(plat::fileName("c.txt"), "c.txt");
    EXPECT_EQ(plat::folderOf("a\\b/c.txt"), "a/b/");
    EXPECT_EQ(plat::folderOf("c.txt"), "");
    EXPECT_EQ(plat::extensionOf("a.b/c.TXT"), ".TXT");
    EXPECT_EQ(plat::extensionOf("a.b/c"), "");
}

TEST(ResolvePath, FindsExistingSpellingLevelByLevel)
{
    TempDir t;
    ASSERT_TRUE(plat::makeDirs(t / "Setting/Sub"));
    put(t / "Setting/Brannock.ini", "x");

    EXPECT_EQ(plat::resolvePath(t / "setting\\BRANNOCK.INI"), t / "Setting/Brannock.ini");
    EXPECT_EQ(plat::resolvePath(t / "SETTING/sub/"), t / "Setting/Sub/");
    // Levels that exist are corrected, the missing rest is kept as given.
    EXPECT_EQ(plat::resolvePath(t / "SETTING/New/x.ini"), t / "Setting/New/x.ini");
    EXPECT_EQ(plat::resolvePath(t / "Setting/Brannock.ini"), t / "Setting/Brannock.ini");
    // A leading part that exists as given is kept; only the levels after it are looked up.
    const struct {
        const char* given;
        const char* resolved;
    } cases[] = {
        {"Setting/missing.ini", "Setting/missing.ini"},
        {"Setting/SUB/missing.ini", "Setting/Sub/missing.ini"},
        {"Setting/Sub/BRANNOCK.INI", "Setting/Sub/BRANNOCK.INI"},
        {"Setting/Sub/../brannock.ini", "Setting/Sub/../Brannock.ini"},
        {"Setting//sub/x.ini", "Setting/Sub/x.ini"},
        {"Setting/Sub/New/x.ini", "Setting/Sub/New/x.ini"},
        {"setting/Sub/New/x.ini", "Setting/Sub/New/x.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::resolvePath(t / c.given), t / c.resolved) << c.given;

    EXPECT_TRUE(plat::fileExists(t / "SETTING\\brannock.ini"));
    EXPECT_TRUE(plat::dirExists(t / "setting"));
    EXPECT_FALSE(plat::fileExists(t / "setting"));
    EXPECT_FALSE(plat::dirExists(t / "setting/brannock.ini"));
    EXPECT_FALSE(plat::pathExists(t / "nothing"));
    EXPECT_EQ(readAll(t / "setting/brannock.INI"), "x");
}

TEST(MakeDirs, AllLevelsAndFailures)
{
    TempDir t;
    EXPECT_TRUE(plat::makeDirs(t / "a\\b\\c\\"));
    EXPECT_TRUE(plat::dirExists(t / "a/b/c"));
    EXPECT_TRUE(plat::makeDirs(t / "a/b/c")); // exists already

    EXPECT_FALSE(plat::makeDir(t / "x/y")); // one level only: x is missing
    EXPECT_FALSE(plat::pathExists(t / "x"));
    EXPECT_TRUE(plat::makeDir(t / "x"));

    put(t / "file", "1");
    EXPECT_FALSE(plat::makeDirs(t / "file/sub"));

    // An existing level in another spelling is used, not doubled.
    ASSERT_TRUE(plat::makeDirs(t / "Setting"));
    EXPECT_TRUE(plat::makeDirs(t / "SETTING/Sub"));
    EXPECT_TRUE(plat::dirExists(t / "Setting/Sub"));
    EXPECT_EQ(plat::listDir(t.path(), "setting").size(), 1u);

    EXPECT_TRUE(plat::makeFileDirs(t / "p/q/r.txt"));
    EXPECT_TRUE(plat::dirExists(t / "p/q"));
    EXPECT_FALSE(plat::pathExists(t / "p/q/r.txt"));
}

TEST(RemoveTree, DeletesTreeButNotWhatLinksPointAt)
{
    TempDir t;
    ASSERT_TRUE(plat::makeDirs(t / "tree/sub/deeper"));
    ASSERT_TRUE(plat::makeDirs(t / "outside"));
    put(t / "outside/keep.txt", "keep");
    put(t / "tree/a.txt", "a");
    put(t / "tree/sub/deeper/b.txt", "b");
    ASSERT_EQ(::symlink((t / "outside").c_str(), (t / "tree/sub/link").c_str()), 0);
    ASSERT_EQ(::symlink((t / "outside/keep.txt").c_str(), (t / "tree/filelink").c_str()), 0);

    EXPECT_TRUE(plat::removeTree(t / "tree///"));
    EXPECT_FALSE(plat::pathExists(t / "tree"));
    EXPECT_EQ(readAll(t / "outside/keep.txt"), "keep");

    // A link given as the top path goes itself; its target stays.
    ASSERT_EQ(::symlink((t / "outside").c_str(), (t / "toplink").c_str()), 0);
    EXPECT_TRUE(plat::removeTree(t / "toplink"));
    EXPECT_TRUE(plat::fileExists(t / "outside/keep.txt"));

    EXPECT_TRUE(plat::removeTree(t / "missing"));
    EXPECT_FALSE(plat::removeTree(""));
    EXPECT_FALSE(plat::removeTree(t / "outside/keep.txt")); // a file is no folder
}

TEST(Wildcard, MatchTable)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "", true},
        {"*", "anything.txt", true},
        {"*.*", "noext", true},
        {"*.tmp", "a.TMP", true},
        {"*.tmp", "a.tmp.bak", false},
        {"*.klg", "klg", false},
        {"A?C", "abc", true},
        {"a?c", "a上c", true}, // '?' is one character, not one byte
        {"a?c", "ac", false},
        {"*a*b", "xaxxb", true},
        {"*a*b", "xaxxbc", false},
        {"上*", "上证指数", true},
        {"*指数", "上证指数", true},
        {"*.blk", "自选.blk", true},
        {"", "", true},
        {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(ListDir, PatternTypesAndOrder)
{
    TempDir t;
    put(t / "b.TMP", "12345");
    put(t / "a.tmp", "1");
    put(t / "c.txt", "1");
    ASSERT_TRUE(plat::makeDir(t / "d.tmp"));

    auto all = plat::listDir(t.path());
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].name, "a.tmp");
    EXPECT_EQ(all[3].name, "d.tmp");

    auto tmp = plat::listDir(t.path(), "*.tmp");
    ASSERT_EQ(tmp.size(), 3u);
    EXPECT_EQ(tmp[1].name, "b.TMP");
    EXPECT_EQ(tmp[1].size, 5u);
    EXPECT_FALSE(tmp[1].isDir);
    EXPECT_TRUE(tmp[2].isDir);
    EXPECT_TRUE(plat::listDir(t / "missing").empty());
}

// The queries stat the path as given first and look further only on a miss: links count as what
// they name, a dangling link as nothing, and a name in another case still finds the file.
TEST(ResolvePath, QueriesSeeLinksAsWhatTheyName)
{
    TempDir t;
    ASSERT_TRUE(plat::makeDirs(t / "Data"));
    put(t / "Data/Quote.dat", "12345");
    ASSERT_EQ(::symlink((t / "Data/Quote.dat").c_str(), (t / "Data/Link.dat").c_str()), 0);
    ASSERT_EQ(::symlink((t / "Data/Gone.dat").c_str(), (t / "Data/Dangling.dat").c_str()), 0);
    ASSERT_EQ(::symlink((t / "Data").c_str(), (t / "Folder").c_str()), 0);
    const struct {
        const char* path;
        bool file, dir;
        std::int64_t size;
        const char* text;  // nullptr: no read
    } cases[] = {
        {"Data/Quote.dat", true, false, 5, "12345"},
        {"data/QUOTE.DAT", true, false, 5, "12345"},
        {"Data/Link.dat", true, false, 5, "12345"},
        {"DATA/link.DAT", true, false, 5, "12345"},
        {"Data/Dangling.dat", false, false, -1, nullptr},
        {"data/dangling.dat", false, false, -1, nullptr},
        {"Folder", false, true, -1, nullptr},
        {"FOLDER/quote.dat", true, false, 5, "12345"},
        {"Data/Missing.dat", false, false, -1, nullptr},
    };
    for (const auto& c : cases) {
        const std::string path = t / c.path;
        EXPECT_EQ(plat::fileExists(path), c.file) << c.path;
        EXPECT_EQ(plat::dirExists(path), c.dir) << c.path;
        EXPECT_EQ(plat::pathExists(path), c.file || c.dir) << c.path;
        EXPECT_EQ(plat::fileSize(path), c.size) << c.path;
        EXPECT_EQ(plat::fileInfo(path).has_value(), c.file || c.dir) << c.path;
        std::string text;
        EXPECT_EQ(plat::readFile(path, text), c.text != nullptr) << c.path;
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.path;
        }
    }
}

TEST(FileInfo, SizeAndTimes)
{
    TempDir t;
    put(t / "f", "hello");
    EXPECT_EQ(plat::fileSize(t / "F"), 5);
    EXPECT_EQ(plat::fileSize(t / "missing"), -1);
    EXPECT_EQ(plat::fileSize(t.path()), -1);

    ASSERT_TRUE(plat::setFileTime(t / "f", 1700000000));
    auto info = plat::fileInfo(t / "f");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->modified, 1700000000);
    EXPECT_EQ(info->size, 5u);
    EXPECT_FALSE(info->isDir);
    EXPECT_TRUE(plat::fileInfo(t.path())->isDir);
    EXPECT_FALSE(plat::fileInfo(t / "missing").has_value());
}

TEST(ReadFile, LimitsAndMissing)
{
    TempDir t;
    put(t / "f", "0123456789");
    std::string s = "junk";
    EXPECT_TRUE(plat::readFile(t / "f", s));
    EXPECT_EQ(s, "0123456789");
    EXPECT_FALSE(plat::readFile(t / "f", s, 9));
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(plat::readFile(t / "f", s, 10));
    EXPECT_FALSE(plat::readFile(t / "missing", s));
    EXPECT_FALSE(plat::readFile(t.path(), s));
}

TEST(AtomicWrite, ReplacesWholeFileAndKeepsMode)
{
    TempDir t;
    put(t / "f", "old content that is longer");
    ASSERT_EQ(::chmod((t / "f").c_str(), 0640), 0);
    EXPECT_TRUE(plat::writeFileAtomic(t / "F", "new")); // other spelling: same file
    EXPECT_EQ(readAll(t / "f"), "new");
    struct stat st;
    ASSERT_EQ(::stat((t / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(plat::listDir(t.path()).size(), 1u); // no temporary file left

    // Writing through a link keeps the link.
    ASSERT_EQ(::symlink((t / "f").c_str(), (t / "link").c_str()), 0);
    EXPECT_TRUE(plat::writeFileAtomic(t / "link", "via link"));
    EXPECT_EQ(readAll(t / "f"), "via link");
    ASSERT_EQ(::lstat((t / "link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    EXPECT_TRUE(plat::copyFile(t / "f", t / "g"));
    EXPECT_EQ(readAll(t / "g"), "via link");
}

// Modes of the files created in a folder while fn runs, as a watcher sees them.
template <typename Fn>
std::vector<unsigned> modesOfCreatedFiles(const std::string& dir, Fn&& fn)
{
    std::vector<unsigned> seen;
    std::mutex mutex;
    const int in = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (in < 0 || ::inotify_add_watch(in, dir.c_str(), IN_CREATE) < 0)
        return seen;
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        alignas(inotify_event) char buf[4096];
        while (!done) {
            pollfd p{in, POLLIN, 0};
            if (::poll(&p, 1, 5) <= 0)
                continue;
            const ssize_t n = ::read(in, buf, sizeof buf);
            for (ssize_t off = 0; off < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
                struct stat st;
                if (e->len && ::stat((dir + "/" + e->name).c_str(), &st) == 0) {
                    std::lock_guard lock(mutex);
                    seen.push_back(st.st_mode & 0777);
                }
                off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    });
    fn();
    done = true;
    watcher.join();
    ::close(in);
    return seen;
}

TEST(AtomicWrite, NewContentIsNeverReadableByMoreThanTheOldFile)
{
    TempDir t;
    put(t / "secret", "old");
    ASSERT_EQ(::chmod((t / "secret").c_str(), 0600), 0);
    const mode_t oldMask = ::umask(022);
    std::string big(64 << 20, 's'); // long enough for the watcher to see the temporary file
    std::vector<unsigned> modes;
    for (int attempt = 0; attempt < 5 && modes.empty(); ++attempt) {
        big.back() = static_cast<char>('a' + attempt); // other bytes each time: the same ones aren't written
        modes = modesOfCreatedFiles(t.path(), [&] { EXPECT_TRUE(plat::writeFileAtomic(t / "secret", big)); });
    }
    ::umask(oldMask);
    ASSERT_FALSE(modes.empty());
    for (unsigned m : modes)
        EXPECT_EQ(m, 0600u);
    struct stat st;
    ASSERT_EQ(::stat((t / "secret").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, static_cast<off_t>(big.size()));
}

TEST(AtomicWrite, TheSameBytesAgainLeaveTheFileAsItIs)
{
    TempDir t;
    const auto inode = [&](const std::string& name) {
        struct stat st;
        return ::stat((t / name).c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    put(t / "f", "same");
    const ino_t first = inode("f");
    ASSERT_NE(first, ino_t(0));
    // Unchanged bytes: no new file takes its place (a rewrite is a rename of a fresh one).
    EXPECT_TRUE(plat::writeFileAtomic(t / "F", "same"));
    EXPECT_EQ(inode("f"), first);
    // Bytes that differ, of the same length or another, replace it.
    struct Case {
        const char* data;
    } cases[] = {{"sane"}, {"longer text"}, {""}, {"same"}};
    ino_t last = first;
    for (const Case& c : cases) {
        EXPECT_TRUE(plat::writeFileAtomic(t / "f", c.data)) << c.data;
        EXPECT_EQ(readAll(t / "f"), c.data);
        EXPECT_NE(inode("f"), last) << c.data;
        last = inode("f");
    }
    EXPECT_EQ(plat::listDir(t.path()).size(), 1u);

    // Bytes the caller says changed are written without the compare, the same bytes included,
    // and keep the file's permission bits.
    ASSERT_EQ(::chmod((t / "f").c_str(), 0640), 0);
    for (const Case& c : cases) {
        EXPECT_TRUE(plat::writeChangedFileAtomic(t / "f", c.data)) << c.data;
        EXPECT_EQ(readAll(t / "f"), c.data);
        EXPECT_NE(inode("f"), last) << c.data;
        last = inode("f");
        struct stat st;
        ASSERT_EQ(::stat((t / "f").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << c.data;
    }
    EXPECT_EQ(plat::listDir(t.path()).size(), 1u);
}

// A cache file goes to the disk as a settings file does, whole, in place of the old one and
// only when its bytes changed; it just doesn't wait for the disk.
TEST(AtomicWrite, ACacheFileIsWrittenTheSameWayWithoutTheSyncs)
{
    TempDir t;
    const auto inode = [&](const std::string& name) {
        struct stat st;
        return ::stat((t / name).c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    ASSERT_TRUE(plat::writeCacheFileAtomic(t / "day", "bars"));
    EXPECT_EQ(readAll(t / "day"), "bars");
    const ino_t first = inode("day");
    EXPECT_TRUE(plat::writeCacheFileAtomic(t / "DAY", "bars"));
    EXPECT_EQ(inode("day"), first);
    EXPECT_TRUE(plat::writeCacheFileAtomic(t / "day", "more bars"));
    EXPECT_EQ(readAll(t / "day"), "more bars");
    EXPECT_NE(inode("day"), first);
    EXPECT_TRUE(plat::writeCacheFileAtomic(t / "day", ""));
    EXPECT_EQ(readAll(t / "day"), "");
    EXPECT_EQ(plat::listDir(t.path()).size(), 1u);
    EXPECT_FALSE(plat::writeCacheFileAtomic(t / "missing/day", "x"));
}

// A name looked up without regard to case follows the folder as entries come and go, though a
// folder's names are kept between lookups.
TEST(ResolvePath, LookupsFollowTheFolderAsItChanges)
{
    TempDir t;
    ASSERT_TRUE(plat::makeDir(t / "Setting"));
    EXPECT_EQ(plat::resolvePath(t / "setting/Quill.ini"), t / "Setting/Quill.ini");
    EXPECT_FALSE(plat::fileExists(t / "setting/QUILL.INI"));
    put(t / "Setting/quill.INI", "a");
    EXPECT_EQ(plat::resolvePath(t / "setting/QUILL.INI"), t / "Setting/quill.INI");
    // (renameFile would find the old spelling for the new name.)
    ASSERT_EQ(::rename((t / "Setting/quill.INI").c_str(), (t / "Setting/Quill.ini").c_str()), 0);
    EXPECT_EQ(plat::resolvePath(t / "SETTING/quill.ini"), t / "Setting/Quill.ini");
    ASSERT_TRUE(plat::removeFile(t / "Setting/Quill.ini"));
    EXPECT_FALSE(plat::fileExists(t / "setting/quill.ini"));
    // A folder put in place of another of that name is listed anew.
    ASSERT_TRUE(plat::removeTree(t / "Setting"));
    ASSERT_TRUE(plat::makeDir(t / "SETTING"));
    put(t / "SETTING/Other.ini", "b");
    EXPECT_EQ(plat::resolvePath(t / "setting/other.INI"), t / "SETTING/Other.ini");

    // A folder unchanged for a while answers from the names kept: the second lookup of a name it
    // lacks lists nothing.
    const std::string old = "/usr/";
    plat::resolvePath(old + "No-Such-Name.orvex");
    const std::size_t listed = plat::folderListingsForTests();
    EXPECT_EQ(plat::resolvePath(old + "No-Such-Name.orvex"), old + "No-Such-Name.orvex");
    EXPECT_EQ(plat::folderListingsForTests(), listed);
}

// A folder changed a moment ago keeps its names between lookups once the clock that times its
// changes has moved on, and still follows every change another program makes there at once.
TEST(ResolvePath, AFolderJustChangedKeepsItsNamesAndFollowsChangesFromOutside)
{
    TempDir t;
    ASSERT_TRUE(plat::makeDir(t / "Setting"));
    const std::string dir = t / "Setting/";
    const auto make = [&](const char* name) {
        const int fd = ::open((dir + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << name;
        ::close(fd);
    };
    struct Step {
        const char* what;
        std::function<void()> change; // made without the platform's calls, as another program would
        const char* asked;
        const char* found; // the name resolved in Setting/
        bool exists;
    };
    const std::vector<Step> steps = {
        {"made in other letters", [&] { make("Quill.INI"); }, "SETTING/quill.ini", "Quill.INI", true},
        {"a second file made", [&] { make("New.dat"); }, "setting/NEW.DAT", "New.dat", true},
        {"the first still found", [] {}, "Setting/QUILL.ini", "Quill.INI", true},
        {"removed", [&] { ASSERT_EQ(::unlink((dir + "New.dat").c_str()), 0); }, "setting/new.dat", "new.dat", false},
        {"renamed to other letters",
         [&] { ASSERT_EQ(::rename((dir + "Quill.INI").c_str(), (dir + "quill.ini").c_str()), 0); }, "Setting/QUILL.INI",
         "quill.ini", true},
        {"made again", [&] { make("NEW.dat"); }, "setting/new.DAT", "NEW.dat", true},
    };
    for (const Step& s : steps) {
        // Both folders listed for the lookup: the parent changed when Setting/ was made.
        ASSERT_TRUE(tickedPast(t.path()) && tickedPast(dir)) << s.what;
        plat::resolvePath(t / "setting/Missing.ini");
        const std::size_t listed = plat::folderListingsForTests();
        EXPECT_EQ(plat::resolvePath(t / "setting/Missing.ini"), dir + "Missing.ini") << s.what;
        EXPECT_EQ(plat::folderListingsForTests(), listed) << s.what;
        s.change();
        EXPECT_EQ(plat::resolvePath(t / s.asked), dir + s.found) << s.what;
        EXPECT_EQ(plat::fileExists(t / s.asked), s.exists) << s.what;
    }
    // Changed within the clock's tick, a folder's listing is not kept: a second change in that
    // tick could keep its times. Tried until one round falls within one tick.
    const auto coarse = [] {
        struct timespec now = {};
        ::syscall(SYS_clock_gettime, CLOCK_REALTIME_COARSE, &now);
        return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
    };
    bool within = false;
    for (int round = 0; round < 200 && !within; ++round) {
        const std::string name = "Tick" + std::to_string(round) + ".dat";
        const long long before = coarse();
        make(name.c_str());
        const std::size_t listed = plat::folderListingsForTests();
        plat::resolvePath(t / "setting/Missing.ini");
        plat::resolvePath(t / "setting/Missing.ini");
        const std::size_t lists = plat::folderListingsForTests() - listed;
        if (coarse() != before)
            continue;
        within = true;
        EXPECT_GE(lists, 2u) << "a folder changed in this tick answered from a listing kept";
    }
    EXPECT_TRUE(within);
}

// A settings file that isn't there, asked for again and again, is looked up once while its
// folder stays as it is; whatever another program puts there under that name, in any letters,
// is found at the next ask, and a link whose target may come later is looked up every time.
TEST(ResolvePath, AMissingFileAskedAgainIsLookedUpOnceWhileItsFolderStays)
{
    TempDir t;
    ASSERT_TRUE(plat::makeDir(t / "Setting"));
    ASSERT_TRUE(plat::makeDir(t / "Elsewhere"));
    const std::string dir = t / "Setting/";
    const auto make = [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << path;
        ::close(fd);
    };
    struct Case {
        const char* asked;
        std::function<void()> change; // made without the platform's calls, as another program would
    };
    const std::vector<Case> cases = {
        {"AdvanceFile.cfg", [&] { make(dir + "AdvanceFile.cfg"); }},
        {"UserSeting.ini", [&] { make(dir + "USERSETING.INI"); }},
        {"FilterMenu.cfg",
         [&] { ASSERT_EQ(::rename((t / "Elsewhere").c_str(), (dir + "filtermenu.cfg").c_str()), 0); }},
        {"Dangling.cfg",
         [&] {
             ASSERT_EQ(::symlink((t / "Target.cfg").c_str(), (dir + "Dangling.cfg").c_str()), 0);
             ASSERT_TRUE(tickedPast(dir));
             EXPECT_FALSE(plat::fileExists(dir + "Dangling.cfg"));
             const std::size_t looked = plat::missingPathLookupsForTests();
             EXPECT_FALSE(plat::fileExists(dir + "Dangling.cfg"));
             EXPECT_GT(plat::missingPathLookupsForTests(), looked) << "a dangling link's answer was kept";
             make(t / "Target.cfg"); // Setting/ doesn't change
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        ASSERT_TRUE(tickedPast(dir));
        const std::string path = dir + c.asked;
        EXPECT_FALSE(plat::pathExists(path));
        const std::size_t looked = plat::missingPathLookupsForTests();
        for (int i = 0; i < 20; ++i) {
            EXPECT_FALSE(plat::pathExists(path));
            EXPECT_FALSE(plat::fileExists(path));
            EXPECT_FALSE(plat::dirExists(path));
        }
        EXPECT_EQ(plat::missingPathLookupsForTests(), looked) << "looked up again with nothing changed";
        c.change();
        EXPECT_TRUE(plat::pathExists(path));
    }
    EXPECT_TRUE(plat::fileExists(dir + "UserSeting.ini"));
    EXPECT_TRUE(plat::dirExists(dir + "FilterMenu.cfg"));
    EXPECT_TRUE(plat::fileExists(dir + "Dangling.cfg"));
}

// The existence check asked at every write of the state file follows the file as it comes and
// goes, and a folder unchanged for a while answers without a lookup.
TEST(FileExistsCheck, FollowsTheFolderAndKeepsASettledAnswer)
{
    TempDir t;
    ASSERT_TRUE(plat::makeDir(t / "Setting"));
    plat::FileExistsCheck check(t / "Setting/clientversion.ini");
    EXPECT_FALSE(check.exists());
    put(t / "Setting/ClientVersion.INI", "a"); // found without regard to case, as fileExists
    EXPECT_TRUE(check.exists());
    ASSERT_TRUE(plat::removeFile(t / "Setting/ClientVersion.INI"));
    // A folder just changed could keep its stamp through the next change: looked up each time.
    // Its time is put ahead of the kernel's clock, so it stays just changed however slow the
    // machine is.
    struct timespec ahead = {};
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &ahead), 0);
    ahead.tv_sec += 600;
    const struct timespec times[2] = {ahead, ahead};
    ASSERT_EQ(::utimensat(AT_FDCWD, (t / "Setting").c_str(), times, 0), 0);
    EXPECT_FALSE(check.exists());
    const std::size_t lookups = check.lookupsForTests();
    EXPECT_FALSE(check.exists());
    EXPECT_EQ(check.lookupsForTests(), lookups + 1);
    // A missing folder is no answer kept either.
    plat::FileExistsCheck gone(t / "Missing/clientversion.ini");
    EXPECT_FALSE(gone.exists());
    EXPECT_FALSE(gone.exists());
    EXPECT_EQ(gone.lookupsForTests(), 2u);

    plat::FileExistsCheck settled("/usr/No-Such-Name.orvex");
    EXPECT_FALSE(settled.exists());
    EXPECT_FALSE(settled.exists());
    EXPECT_EQ(settled.lookupsForTests(), 1u);
}

TEST(AtomicWrite, ReportsFailure)
{
    TempDir t;
    EXPECT_FALSE(plat::writeFileAtomic(t / "missing/f", "x"));
    ASSERT_TRUE(plat::makeDir(t / "dir"));
    EXPECT_FALSE(plat::writeFileAtomic(t / "dir", "x"));
    EXPECT_TRUE(plat::dirExists(t / "dir"));
    EXPECT_FALSE(plat::writeFileAtomic("", "x"));
}

TEST(AtomicWrite, ReadOnlyFolderLeavesOldFile)
{
    TempDir t;
    ASSERT_TRUE(plat::makeDir(t / "ro"));
    put(t / "ro/f", "old");
    ASSERT_EQ(::chmod(t.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((t / "ro").c_str(), 0555), 0);
    ASSERT_EQ(::chmod((t / "ro/f").c_str(), 0666), 0);

    // Root ignores folder permissions, so the attempt runs in a child without privileges.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        ::_exit(plat::writeFileAtomic(t / "ro/f", "new") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) {
        ::chmod((t / "ro").c_str(), 0755);
        GTEST_SKIP() << "cannot drop root privileges here, so folder permissions do not apply";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "write into a read-only folder was reported as success";
    EXPECT_EQ(readAll(t / "ro/f"), "old");
    EXPECT_EQ(plat::listDir(t / "ro").size(), 1u);
    ::chmod((t / "ro").c_str(), 0755);
}

TEST(SafeFileName, OnlySingleComponents)
{
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {"600000.day", true},
        {"上证", true},
        {"自选板块.blk", true},
        {"...", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {"../x", false},
        {"/etc", false},
        {"a\nb", false},
        {std::string("a\0b", 3), false},
        {"tab\there", false},
        {"del\x7F", false},
        {std::string(255, 'x'), true},
        {std::string(256, 'x'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::isSafeFileName(c.name), c.ok) << c.name;
}

} // namespace

TEST(CopyFile, NewProgramsGetExecuteBitsAndFailuresNameTheirCode)
{
    TempDir t;
    const mode_t mask = ::umask(022);
    put(t / "prog", std::string("\x7F" "ELF\2\1", 6));
    put(t / "text", "plain");
    put(t / "old", "old");
    ASSERT_EQ(::chmod((t / "old").c_str(), 0600), 0);

    struct stat st;
    EXPECT_TRUE(plat::copyFile(t / "prog", t / "prog2"));
    ASSERT_EQ(::stat((t / "prog2").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_TRUE(plat::copyFile(t / "text", t / "text2"));
    ASSERT_EQ(::stat((t / "text2").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // An existing target keeps its bits, also when an ELF file replaces it.
    EXPECT_TRUE(plat::copyFile(t / "prog", t / "old"));
    ASSERT_EQ(::stat((t / "old").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::umask(mask);

    int error = 0;
    EXPECT_FALSE(plat::copyFile(t / "missing", t / "x", &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(plat::copyFile(t / "text", t / "no/such/folder/x", &error));
    EXPECT_EQ(error, ENOENT);

    // The test hook fails a copy with its code and leaves the target alone.
    std::vector<std::string> asked;
    plat::setCopyFileHookForTests([&](std::string_view to) {
        asked.emplace_back(to);
        return ETXTBSY;
    });
    EXPECT_FALSE(plat::copyFile(t / "text", t / "old", &error));
    plat::setCopyFileHookForTests(nullptr);
    EXPECT_EQ(error, ETXTBSY);
    EXPECT_EQ(asked, std::vector<std::string>{t / "old"});
    EXPECT_EQ(readAll(t / "old"), std::string("\x7F" "ELF\2\1", 6));
}

TEST(PathTest, PrivateTempFilesAreTheUsersAloneAndNeverReused)
{
    const std::string a = plat::writePrivateTempFile("attach", ".pdf", std::string("%PDF\0x", 6));
    const std::string b = plat::writePrivateTempFile("attach", ".pdf", "2");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(plat::fileName(a).rfind("attach", 0), 0u);
    EXPECT_EQ(a.substr(a.size() - 4), ".pdf");
    struct stat st {};
    ASSERT_EQ(::stat(a.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string data;
    ASSERT_TRUE(plat::readFile(a, data));
    EXPECT_EQ(data, std::string("%PDF\0x", 6));
    EXPECT_TRUE(plat::writePrivateTempFile("a/b", "", "x").empty());
    ::unlink(a.c_str());
    ::unlink(b.c_str());
}

TEST(RestrictToOwner, LeavesOnlyTheUsersBitsAndLaterRewritesKeepThem)
{
    TempDir t;
    put(t / "f", "secret");
    ASSERT_EQ(::chmod((t / "f").c_str(), 0664), 0);
    EXPECT_TRUE(plat::restrictToOwner(t / "F"));  // looked up as any path
    struct stat st;
    ASSERT_EQ(::stat((t / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(plat::writeFileAtomic(t / "f", "rewritten"));
    ASSERT_EQ(::stat((t / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(plat::restrictToOwner(t / "missing"));
}
