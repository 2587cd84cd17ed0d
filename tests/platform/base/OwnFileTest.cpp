#include "platform/base/OwnFile.h"

#include "platform/base/FileStamp.h"
#include "platform/base/Path.h"

#include "RenamesInto.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using plattest::readAll;
using plattest::TempDir;

namespace {

using Put = plat::OwnFile::Put;

struct Mode {
    const char* name;
    bool swaps;
    bool leases;
};

void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

// The file systems a put meets: names swapped and spares leased, no leases, no swaps.
constexpr Mode kModes[] = {{"swaps and leases", true, true}, {"no leases", true, false}, {"no swaps", false, true}};

class OwnFileTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override { plat::limitOwnFilesForTests(GetParam().swaps, GetParam().leases); }
    void TearDown() override { plat::limitOwnFilesForTests(true, true); }
};

INSTANTIATE_TEST_SUITE_P(Modes, OwnFileTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// Picture n: its number at both ends around a body of a letter of its own, a few bytes to
// some 48 KB long, so that a part, a mix of two or an old tail left behind shows.
std::string picture(int n)
{
    const std::size_t body = std::size_t((n * 7919) % 49000);
    const std::string mark = std::to_string(n);
    return mark + ':' + std::string(body, char('a' + n % 26)) + ':' + mark + '\n';
}

// The picture's number, or -1 when the text is no whole picture.
int pictureNumber(const std::string& text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0)
        return -1;
    const int n = std::atoi(text.substr(0, colon).c_str());
    return text == picture(n) ? n : -1;
}

std::string readFd(int fd)
{
    std::string text;
    char buf[8192];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, std::size_t(n));
    return text;
}

// A file by its number and its birth (a number a removed file had is soon another's).
struct FileId {
    unsigned long long inode = 0;
    long long born = 0;
    unsigned bornNs = 0;
    bool operator==(const FileId&) const = default;
};

FileId fileIdOf(int dirFd, const char* name, int flags)
{
    struct statx st = {};
    if (::statx(dirFd, name, flags, STATX_INO | STATX_BTIME, &st) != 0 || !(st.stx_mask & STATX_BTIME))
        return {};
    return {st.stx_ino, st.stx_btime.tv_sec, st.stx_btime.tv_nsec};
}

bool present(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

// Readers open the path afresh while pictures are put back to back: each finds a whole picture,
// never one older than it found before, and after each put the path holds that one. A reader
// of the spare's name (a lookup of the path just before a swap opens what is then the spare)
// finds a whole picture too in any file that was at the path before.
TEST_P(OwnFileTest, AReaderPollingTheNamesOnlyEverFindsWholePictures)
{
    TempDir t;
    const std::string path = t / "state";
    plat::OwnFile file(path);
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    // Each put's file at the path, by the puts done.
    std::vector<FileId> atPath;
    struct Seen {
        FileId file;
        int putsBefore;
        int number;
    };
    std::vector<Seen> pathSeen, spareSeen;
    const auto poll = [&](const std::string& name, std::vector<Seen>& seen) {
        while (!stop) {
            const int before = done;
            const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            const FileId id = fileIdOf(fd, "", AT_EMPTY_PATH);
            const std::string text = readFd(fd);
            ::close(fd);
            seen.push_back({id, before, pictureNumber(text)});
        }
    };
    std::thread pathReader(poll, path, std::ref(pathSeen));
    std::thread spareReader(poll, path + ".writing", std::ref(spareSeen));
    const auto join = [&] {
        stop = true;
        if (pathReader.joinable()) pathReader.join();
        if (spareReader.joinable()) spareReader.join();
    };
    struct Joined {
        std::function<void()> join;
        ~Joined() { join(); }
    } joined{join};
    constexpr int kPuts = 1500;
    for (int n = 0; n < kPuts; ++n) {
        ASSERT_EQ(file.put(picture(n)), Put::written) << n;
        ASSERT_EQ(pictureNumber(readAll(path)), n);
        atPath.push_back(fileIdOf(AT_FDCWD, path.c_str(), 0));
        if (atPath.back() == FileId{})
            GTEST_SKIP() << "no birth times here to tell files apart";
        done = n + 1;
    }
    join();

    ASSERT_FALSE(pathSeen.empty());
    int last = -1;
    for (const Seen& s : pathSeen) {
        ASSERT_GE(s.number, 0) << "a part or a mix at the path, after " << s.putsBefore << " puts";
        ASSERT_GE(s.number, last) << "an older picture after a newer one";
        ASSERT_GE(s.number + 1, s.putsBefore) << "a picture older than the path held when opened";
        last = s.number;
    }
    int reused = 0;
    for (const Seen& s : spareSeen) {
        bool wasAtPath = false;
        for (int k = 0; k < s.putsBefore && !wasAtPath; ++k)
            wasAtPath = atPath[std::size_t(k)] == s.file;
        if (!wasAtPath)
            continue; // a new spare, only ever found by its own name
        ++reused;
        ASSERT_GE(s.number, 0) << "a part in a file that had been at the path, after " << s.putsBefore << " puts";
    }
    if (GetParam().swaps && GetParam().leases) {
        EXPECT_GT(reused, 0) << "the spare reader never met a file written again";
    }
}

// A reader that holds the file it opened keeps that picture whole, however many puts follow.
TEST_P(OwnFileTest, AReaderHoldingTheFileItOpenedKeepsThatPictureWhole)
{
    for (const int putsWhileHeld : {1, 2, 3, 5}) {
        SCOPED_TRACE(putsWhileHeld);
        TempDir t;
        const std::string path = t / "state";
        plat::OwnFile file(path);
        for (int n = 0; n < 3; ++n)
            ASSERT_EQ(file.put(picture(n)), Put::written);
        const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        for (int n = 3; n < 3 + putsWhileHeld; ++n) {
            ASSERT_EQ(file.put(picture(n)), Put::written);
            EXPECT_EQ(pictureNumber(readAll(path)), n);
        }
        EXPECT_EQ(readFd(held), picture(2));
        ::close(held);
    }
}

// A reader's removal of the file is told, not undone: the put makes nothing at the name (its
// writer stops there); a put after that makes the file again. Before the first put a missing
// folder is only a failure.
TEST_P(OwnFileTest, AFileItsReaderRemovedIsToldAndComesBackWithTheNextPut)
{
    for (const int putsBefore : {1, 2, 3, 6}) {
        SCOPED_TRACE(putsBefore);
        TempDir t;
        const std::string path = t / "state";
        plat::OwnFile file(path);
        EXPECT_FALSE(file.atPath());
        for (int n = 0; n < putsBefore; ++n)
            ASSERT_EQ(file.put(picture(n)), Put::written);
        EXPECT_TRUE(file.atPath());
        ASSERT_EQ(::unlink(path.c_str()), 0);
        EXPECT_FALSE(file.atPath()) << "the reader's removal is seen before the next put";
        EXPECT_EQ(file.put(picture(50)), Put::gone);
        EXPECT_FALSE(present(path));
        EXPECT_FALSE(present(path + ".writing")); // nothing of the writer's left in the folder
        EXPECT_EQ(file.put(picture(51)), Put::written);
        EXPECT_TRUE(file.atPath());
        EXPECT_EQ(readAll(path), picture(51));
        EXPECT_EQ(file.put(picture(52)), Put::written);
        EXPECT_EQ(readAll(path), picture(52));
    }
    TempDir t;
    plat::OwnFile file(t / "later/state");
    EXPECT_EQ(file.put(picture(1)), Put::failed);
    ASSERT_TRUE(plat::makeDir(t / "later"));
    EXPECT_EQ(file.put(picture(2)), Put::written);
    EXPECT_EQ(readAll(t / "later/state"), picture(2));
}

// Another file put at the name, or a link someone made to the file, is never written into:
// the next put puts its own picture at the path and the other file keeps what it had.
TEST_P(OwnFileTest, AnotherFileAtTheNameOrALinkToItIsNeverWrittenInto)
{
    struct Case {
        const char* name;
        bool linkElsewhere;
    };
    for (const Case c : {Case{"another file renamed over it", false}, Case{"a link to it elsewhere", true}}) {
        SCOPED_TRACE(c.name);
        TempDir t;
        const std::string path = t / "state";
        const std::string other = t / "other";
        plat::OwnFile file(path);
        for (int n = 0; n < 3; ++n)
            ASSERT_EQ(file.put(picture(n)), Put::written);
        std::string kept;
        if (c.linkElsewhere) {
            ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
            kept = picture(2);
        } else {
            kept = "someone else's file\n";
            const int fd = ::open(other.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, kept.data(), kept.size()), ssize_t(kept.size()));
            ::close(fd);
            ASSERT_EQ(::link(other.c_str(), (t / "other-at-path").c_str()), 0);
            ASSERT_EQ(::rename((t / "other-at-path").c_str(), path.c_str()), 0);
        }
        for (int n = 3; n < 8; ++n) {
            ASSERT_EQ(file.put(picture(n)), Put::written);
            EXPECT_EQ(pictureNumber(readAll(path)), n);
            EXPECT_EQ(readAll(other), kept);
        }
    }
}

// A put that can't write says so and leaves the path as it was, with nothing beside it.
TEST_P(OwnFileTest, APutThatCantWriteSaysSoAndLeavesThePathAsItWas)
{
    TempDir t;
    ASSERT_TRUE(plat::makeDir(t / "state.dir"));
    plat::OwnFile atDir(t / "state.dir");
    EXPECT_EQ(atDir.put("x"), Put::failed);
    EXPECT_TRUE(plat::dirExists(t / "state.dir"));
    EXPECT_FALSE(present(t / "state.dir.writing"));
    EXPECT_EQ(plat::OwnFile("").put("x"), Put::failed);
    EXPECT_EQ(plat::OwnFile(t.path()).put("x"), Put::failed);

    // A spare's name taken by a folder: no put can be made, and the path keeps its picture.
    const std::string path = t / "state";
    plat::OwnFile file(path);
    ASSERT_EQ(file.put(picture(1)), Put::written);
    ASSERT_EQ(file.put(picture(2)), Put::written);
    ::unlink((path + ".writing").c_str());
    ASSERT_TRUE(plat::makeDir(path + ".writing"));
    for (int n = 3; n < 6; ++n)
        EXPECT_EQ(file.put(picture(n)), Put::failed) << n;
    EXPECT_EQ(readAll(path), picture(2));
}

// Each put is one rename into the name, at exactly the name given: another spelling of it
// stays, no folder is listed, and where a spare can be leased the same two files take turns.
// The spare's name goes with the writer; a file an earlier run left there is not written into.
TEST_P(OwnFileTest, EachPutIsOneRenameAtExactlyTheNameAndTheSpareGoesWithTheWriter)
{
    TempDir t;
    const std::string path = t / "state";
    std::ofstream(t / "State") << "another file of that name in other letters";
    const std::string left = "an earlier run's spare\n";
    std::ofstream(path + ".writing") << left;
    const int heldLeft = ::open((path + ".writing").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(heldLeft, 0);
    // The folder just changed: a lookup without regard to case would list it at every put.
    struct timespec ahead = {};
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &ahead), 0);
    ahead.tv_sec += 600;
    const struct timespec times[2] = {ahead, ahead};
    ASSERT_EQ(::utimensat(AT_FDCWD, t.path().c_str(), times, 0), 0);
    const std::size_t listed = plat::folderListingsForTests();
    {
        plat::OwnFile file(path);
        std::size_t madeAfterTwo = 0;
        int n = 0;
        for (const std::string data : {"first picture", "a longer second picture", "short", "", "short",
                                       "a picture longer than all before it", "x"}) {
            const int renames = plattest::renamesInto(t.path(), "state", [&] {
                EXPECT_EQ(file.put(data), Put::written) << data;
            });
            EXPECT_EQ(renames, 1) << data;
            EXPECT_EQ(readAll(path), data);
            if (++n == 2)
                madeAfterTwo = file.filesMadeForTests();
        }
        if (GetParam().swaps && GetParam().leases) {
            EXPECT_EQ(file.filesMadeForTests(), madeAfterTwo) << "a new file after the second put";
        } else {
            EXPECT_EQ(file.filesMadeForTests(), 7u) << "a new file for each put";
        }
        EXPECT_EQ(readFd(heldLeft), left);
    }
    ::close(heldLeft);
    EXPECT_EQ(plat::folderListingsForTests(), listed);
    EXPECT_EQ(readAll(t / "State"), "another file of that name in other letters");
    EXPECT_FALSE(present(path + ".writing"));
    EXPECT_EQ(readAll(path), "x");
    EXPECT_EQ(plat::listDir(t.path()).size(), 2u);
}

// A process that ends at once runs no destructor: the spare's name goes all the same, at an
// exit() the program did not ask for too, and a writer still alive then goes on putting whole
// pictures.
TEST_P(OwnFileTest, AnEndWithoutDestructorsLeavesNoSpare)
{
    TempDir t;
    const std::string path = t / "state";
    EXPECT_EXIT(
        {
            auto* left = new plat::OwnFile(t / "exited");
            for (int n = 0; n < 3; ++n)
                if (left->put(picture(n)) != Put::written) std::_Exit(2);
            // Where names are swapped the spare stands beside the file till the end.
            std::exit(!GetParam().swaps || present(t / "exited.writing") ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(present(t / "exited.writing"));
    EXPECT_EQ(readAll(t / "exited"), picture(2));
    plat::OwnFile file(path);
    for (int n = 0; n < 3; ++n)
        ASSERT_EQ(file.put(picture(n)), Put::written);
    plat::removeOwnFileSpares();
    EXPECT_FALSE(present(path + ".writing"));
    EXPECT_EQ(readAll(path), picture(2));
    for (int n = 3; n < 6; ++n) {
        ASSERT_EQ(file.put(picture(n)), Put::written);
        EXPECT_EQ(readAll(path), picture(n));
    }
}

namespace {

// The files of this process the kernel lists with a write lease, by their numbers.
std::vector<unsigned long long> writeLeasedInodes()
{
    std::vector<unsigned long long> inodes;
    std::ifstream locks("/proc/locks");
    const std::string self = std::to_string(::getpid());
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, kind, state, type, pid, device;
        words >> number >> kind >> state >> type >> pid >> device;
        const std::size_t colon = device.rfind(':');
        if (kind == "LEASE" && state == "ACTIVE" && type == "WRITE" && pid == self && colon != std::string::npos)
            inodes.push_back(std::stoull(device.substr(colon + 1)));
    }
    return inodes;
}

bool writeLeased(const std::string& name)
{
    struct stat st;
    if (::stat(name.c_str(), &st) != 0)
        return false;
    const std::vector<unsigned long long> leased = writeLeasedInodes();
    return std::find(leased.begin(), leased.end(), (unsigned long long)st.st_ino) != leased.end();
}

// How long an open of the name takes, and what it read.
std::string timedRead(const std::string& name, std::chrono::milliseconds& took)
{
    const auto from = std::chrono::steady_clock::now();
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from);
    if (fd < 0)
        return "(not opened)";
    std::string text = readFd(fd);
    ::close(fd);
    return text;
}

} // namespace

// Between puts the two files keep their leases, so a put sets and gives back none; a reader
// opening either meanwhile, from this thread, another or another program, is let in at once (a
// lease not given back would hold it for the kernel's 45 s) to the whole picture, and once it has
// gone the files are leased again.
TEST(OwnFileLeaseTest, LeasesAreKeptBetweenPutsAndAReaderOpeningMeanwhileIsLetInAtOnce)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "under ThreadSanitizer each put gives its lease back";
#endif
    TempDir t;
    const std::string path = t / "state";
    const std::string spare = path + ".writing";
    {
        const int probe = ::open((t / "probe").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        const bool leases = ::fcntl(probe, F_SETLEASE, F_WRLCK) == 0;
        ::close(probe);
        if (!leases)
            GTEST_SKIP() << "no leases on this file system";
    }
    plat::OwnFile file(path);
    // The first put makes the file, the second its spare; both are leased once written again.
    for (int n = 0; n < 4; ++n)
        ASSERT_EQ(file.put(picture(n)), Put::written);
    EXPECT_TRUE(writeLeased(path)) << "the file at the path";
    EXPECT_TRUE(writeLeased(spare)) << "the spare";

    struct Reader {
        const char* name;
        std::function<std::string(const std::string&, std::chrono::milliseconds&)> read;
    };
    const Reader readers[] = {
        {"this thread", timedRead},
        {"another thread",
         [](const std::string& name, std::chrono::milliseconds& took) {
             std::string text;
             std::thread([&] { text = timedRead(name, took); }).join();
             return text;
         }},
        {"another program",
         [&](const std::string& name, std::chrono::milliseconds& took) {
             // The child writes what it read to a file of the test's, and its open's time.
             const std::string out = t / "child-read";
             const pid_t child = ::fork();
             if (child == 0) {
                 std::chrono::milliseconds childTook{};
                 const std::string text = timedRead(name, childTook);
                 std::ofstream(out) << childTook.count() << '\n' << text;
                 std::_Exit(0);
             }
             int status = 0;
             while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
             }
             std::string text = readAll(out);
             const std::size_t line = text.find('\n');
             took = std::chrono::milliseconds(std::atoll(text.substr(0, line).c_str()));
             return line == std::string::npos ? text : text.substr(line + 1);
         }},
    };
    int n = 4;
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        for (const bool ofSpare : {false, true}) {
            SCOPED_TRACE(ofSpare ? "the spare's name" : "the path");
            ASSERT_EQ(file.put(picture(n)), Put::written);
            std::chrono::milliseconds took{};
            const std::string text = reader.read(ofSpare ? spare : path, took);
            EXPECT_LT(took.count(), 5000) << "the open waited for the lease to time out";
            if (ofSpare) {
                EXPECT_EQ(pictureNumber(text), n - 1) << "the picture before, whole";
            } else {
                EXPECT_EQ(text, picture(n));
            }
            // The next puts write whole pictures, and lease again what the reader let go.
            for (int k = 0; k < 2; ++k) {
                ASSERT_EQ(file.put(picture(++n)), Put::written);
                EXPECT_EQ(readAll(path), picture(n));
            }
            for (int k = 0; k < 2; ++k)
                ASSERT_EQ(file.put(picture(++n)), Put::written);
            EXPECT_TRUE(writeLeased(path));
            EXPECT_TRUE(writeLeased(spare));
            ++n;
        }
    }
}
