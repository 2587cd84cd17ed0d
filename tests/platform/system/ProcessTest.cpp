#include "platform/system/Process.h"

#include "platform/system/TempDir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace plat;
using plat_test::TempDir;

namespace {

const std::string kHelper = ORVEX_TEST_HELPER;

std::vector<std::string> splitNul(const std::string& bytes)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0') {
            out.push_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// Runs the helper to the end and returns its exit code.
int runHelper(const std::vector<std::string>& args, const std::string& cwd = {})
{
    auto pid = startProcess(kHelper, args, cwd);
    if (!pid)
        return -100;
    WaitResult w = waitProcess(*pid, 10000);
    return w.exited ? w.exitCode : -101;
}

}  // namespace

TEST(Process, ArgumentsArriveIntactWithoutAShell)
{
    TempDir tmp;
    const std::string out = tmp / "args.bin";
    const std::vector<std::string> sent = {
        "two words", "say \"hi\"", "it's", "", "back\\slash\\", "$HOME", "a;b|c&d", "*", "中文 参数", "--flag=x y",
    };
    std::vector<std::string> args = {"args", out};
    args.insert(args.end(), sent.begin(), sent.end());
    ASSERT_EQ(runHelper(args), 0);
    EXPECT_EQ(splitNul(plat_test::readFileText(out)), sent);
}

TEST(Process, WorkingFolderAndExitCode)
{
    TempDir tmp;
    const std::string out = tmp / "cwd.txt";
    ASSERT_EQ(runHelper({"cwd", out}, tmp.path()), 0);
    EXPECT_EQ(std::filesystem::canonical(splitNul(plat_test::readFileText(out)).at(0)),
              std::filesystem::canonical(tmp.path()));
    EXPECT_EQ(runHelper({"exit", "7"}), 7);
}

TEST(Process, StartFailuresAreReported)
{
    TempDir tmp;
    std::string error;
    EXPECT_FALSE(startProcess(tmp / "no-such-program", {}, {}, &error));
    EXPECT_NE(error.find("no-such-program"), std::string::npos) << error;

    error.clear();
    plat_test::writeFileText(tmp / "not-exec", "#!/bin/sh\n");
    EXPECT_FALSE(startProcess(tmp / "not-exec", {}, {}, &error));
    EXPECT_FALSE(error.empty());

    EXPECT_FALSE(startProcess("", {}, {}, &error));
    EXPECT_FALSE(startProcess(kHelper, {"exit", "0"}, tmp / "missing-folder", &error));
}

TEST(Process, WaitTimesOutOnASleepingChildThenEndEndsIt)
{
    auto pid = startProcess(kHelper, {"sleep", "20000"});
    ASSERT_TRUE(pid);
    const auto start = std::chrono::steady_clock::now();
    WaitResult w = waitProcess(*pid, 150);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(w.exited);
    EXPECT_GE(took, std::chrono::milliseconds(150));
    EXPECT_LT(took, std::chrono::milliseconds(2000));
    EXPECT_TRUE(isProcessAlive(*pid));

    EXPECT_EQ(endProcess(*pid, 2000), EndResult::Ended);
    EXPECT_FALSE(isProcessAlive(*pid));
    EXPECT_EQ(endProcess(*pid, 100), EndResult::NotFound);
}

TEST(Process, FoundByExecutablePathAndEnded)
{
    auto pid = startProcess(kHelper, {"sleep", "20000"});
    ASSERT_TRUE(pid);
    // The child's exe link appears once it runs the helper rather than our own image.
    std::vector<ProcessId> found;
    for (int i = 0; i < 200; ++i) {
        found = findProcessesByPath(kHelper);
        if (std::find(found.begin(), found.end(), *pid) != found.end())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(std::find(found.begin(), found.end(), *pid), found.end());

    // A path spelled another way names the same file.
    const std::filesystem::path helper(kHelper);
    const std::string roundabout = (helper.parent_path() / "." / ".." / helper.parent_path().filename() /
                                    helper.filename()).string();
    found = findProcessesByPath(roundabout);
    EXPECT_NE(std::find(found.begin(), found.end(), *pid), found.end());

    bool listed = false;
    for (const ProcessInfo& p : listProcesses()) {
        if (p.pid == *pid) {
            listed = true;
            EXPECT_EQ(p.exePath, std::filesystem::canonical(kHelper).string());
            EXPECT_EQ(p.name, helper.filename().string());
            EXPECT_EQ(p.parent, ProcessId(currentProcessId()));
        }
    }
    EXPECT_TRUE(listed);
    // The paths alone show it as the full list does, and our own process beside it.
    int pathListed = 0, selfListed = 0;
    for (const ProcessPath& p : listProcessPaths()) {
        if (p.pid == *pid) {
            ++pathListed;
            EXPECT_EQ(p.exePath, std::filesystem::canonical(kHelper).string());
        }
        if (p.pid == ProcessId(currentProcessId())) {
            ++selfListed;
            EXPECT_EQ(p.exePath, currentExecutablePath());
        }
    }
    EXPECT_EQ(pathListed, 1);
    EXPECT_EQ(selfListed, 1);
    // It is among our children, and our own process is not.
    bool child = false;
    for (const ProcessInfo& p : childProcesses(ProcessId(currentProcessId()))) {
        child = child || p.pid == *pid;
        EXPECT_NE(p.pid, ProcessId(currentProcessId()));
    }
    EXPECT_TRUE(child);

    EXPECT_EQ(endProcess(*pid), EndResult::Ended);
    found = findProcessesByPath(kHelper);
    EXPECT_EQ(std::find(found.begin(), found.end(), *pid), found.end());
    EXPECT_TRUE(findProcessesByPath("/no/such/program").empty());
}

// A program run from a long path and replaced on disk while it runs (an update) is listed by
// its whole old path, without the system's note that the file went.
TEST(Process, AProgramDeletedWhileItRunsIsListedByItsWholePath)
{
    const std::filesystem::path sleep = "/bin/sleep";  // a program that needs no library of ours
    if (!std::filesystem::exists(sleep))
        GTEST_SKIP() << "no /bin/sleep";
    TempDir tmp;
    std::filesystem::path folder = tmp.path();
    for (int i = 0; i < 6; ++i)
        folder /= std::string(40, char('a' + i));
    std::filesystem::create_directories(folder);
    const std::string copy = (folder / "sleep-copy").string();
    std::filesystem::copy_file(sleep, copy);
    auto pid = startProcess(copy, {"20"});
    ASSERT_TRUE(pid);
    const std::string expected = std::filesystem::canonical(copy).string();
    const auto listed = [&pid] {
        for (const ProcessPath& p : listProcessPaths())
            if (p.pid == *pid) return p.exePath;
        return std::string();
    };
    // The child's exe link names the copy once it runs it rather than our own image.
    for (int i = 0; i < 200 && listed() != expected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(listed(), expected);
    std::filesystem::remove(copy);
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(endProcess(*pid), EndResult::Ended);
}

TEST(Process, EndKillsAProcessThatIgnoresTerm)
{
    TempDir tmp;
    const std::string ready = tmp / "ready";
    auto pid = startProcess(kHelper, {"stubborn", "20000", ready});
    ASSERT_TRUE(pid);
    for (int i = 0; i < 1000 && !std::filesystem::exists(ready); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(std::filesystem::exists(ready));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(endProcess(*pid, 200), EndResult::Ended);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_FALSE(isProcessAlive(*pid));
}

TEST(Process, ExitedChildIsNotAliveAndKeepsItsExitCode)
{
    auto pid = startProcess(kHelper, {"exit", "3"});
    ASSERT_TRUE(pid);
    for (int i = 0; i < 400 && isProcessAlive(*pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(isProcessAlive(*pid));
    // Looking did not reap it: the wait still gets the code.
    WaitResult w = waitProcess(*pid, 1000);
    EXPECT_TRUE(w.exited);
    EXPECT_EQ(w.exitCode, 3);
}

TEST(Process, DetachedChildIsReapedWhenItEnds)
{
    auto pid = startDetachedProcess(kHelper, {"exit", "0"});
    ASSERT_TRUE(pid);
    // A zombie keeps its /proc entry; a reaped child loses it.
    const std::string entry = "/proc/" + std::to_string(*pid);
    for (int i = 0; i < 400 && std::filesystem::exists(entry); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(std::filesystem::exists(entry));
}

TEST(Process, CurrentProcess)
{
    EXPECT_EQ(currentProcessId(), static_cast<ProcessId>(::getpid()));
    EXPECT_TRUE(isProcessAlive(currentProcessId()));
    EXPECT_EQ(currentExecutablePath(), std::filesystem::canonical("/proc/self/exe").string());
    auto found = findProcessesByPath(currentExecutablePath());
    EXPECT_NE(std::find(found.begin(), found.end(), currentProcessId()), found.end());
    EXPECT_FALSE(isProcessAlive(0));
    EXPECT_FALSE(isProcessAlive(-1));
}

TEST(Process, SplitCommandLine)
{
    struct Case {
        const char* line;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"a b  c", {"a", "b", "c"}},
        {"\"C:\\Program Files\\x.exe\" -s", {"C:\\Program Files\\x.exe", "-s"}},
        {"C:\\dir\\x.exe", {"C:\\dir\\x.exe"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" x", {"", "x"}},
        {"say \"he said \"\"hi\"\"\"", {"say", "he said \"hi\""}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"dir\\\\\" next", {"dir\\", "next"}},
        {"\"unclosed quote", {"unclosed quote"}},
        {"中文 \"带 空格\"", {"中文", "带 空格"}},
        {"line1\r\nline2", {"line1", "line2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommandLine(c.line), c.args) << c.line;
}

namespace {

// A settings-named program: the program folder first, then PATH's absolute folders; only an
// executable regular file counts; a name with a folder is taken as given. No shell is asked.
TEST(FindProgram, TheProgramFolderThenThePathAndOnlyRunnableFiles)
{
    TempDir dir;
    namespace fs = std::filesystem;
    for (const char* folder : {"prog", "bin1", "bin2", "prog/tools", "rel"}) fs::create_directories(dir / folder);
    auto program = [&](const std::string& relative, bool runnable) {
        std::ofstream(dir / relative) << "#!/bin/sh\n";
        fs::permissions(dir / relative, runnable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    };
    program("prog/both", true);
    program("bin1/both", true);
    program("bin2/onpath", true);
    program("bin1/notrunnable", false);
    program("bin2/notrunnable", true);
    program("prog/tools/calc", true);
    fs::create_directories(dir / "bin1/afolder");
    program("bin2/afolder", true);
    program("rel/onlyrelative", true);
    program("incwd", true);

    const char* saved = std::getenv("PATH");
    const std::string keep = saved ? saved : "";
    // An empty and a relative entry are passed over: they name whatever folder we stand in.
    ::setenv("PATH", (":rel:" + (dir / "bin1") + ":" + (dir / "bin2")).c_str(), 1);
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    const std::string prog = dir / "prog";
    const struct {
        std::string name;
        std::string folder;
        std::string found;
    } cases[] = {
        {"both", prog, dir / "prog/both"},
        {"both", "", dir / "bin1/both"},
        {"onpath", prog, dir / "bin2/onpath"},
        {"notrunnable", prog, dir / "bin2/notrunnable"},
        {"afolder", prog, dir / "bin2/afolder"},
        {"tools/calc", prog, dir / "prog/tools/calc"},
        {dir / "bin2/onpath", prog, dir / "bin2/onpath"},
        {"tools/missing", prog, ""},
        {"bin1/notrunnable", dir.path(), ""},
        {"onlyrelative", "", ""},
        {"incwd", "", ""},
        {"missing", prog, ""},
        {"", prog, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(findProgram(c.name, c.folder), c.found) << c.name << " in " << c.folder;
    ::setenv("PATH", keep.c_str(), 1);
    fs::current_path(cwd);
}

// The calculator chooser: the first of the desktops' calculators a folder of PATH has as a
// runnable file wins, whatever folder it is in; a folder of that name or a file without the
// execute bit is passed over; none found gives an empty path.
TEST(FindFirstProgram, TheFirstCalculatorOfTheListThatIsThere)
{
    namespace fs = std::filesystem;
    const std::vector<std::string>& calculators = desktopCalculators();
    ASSERT_EQ(calculators, (std::vector<std::string>{"gnome-calculator", "kcalc", "qalculate-gtk", "galculator",
                                                     "mate-calc", "xcalc"}));
    const struct {
        const char* label;
        std::vector<std::string> stubs;  // folder/name; a trailing '-' leaves out the execute bit, '/' makes a folder
        std::string found;               // relative to the fake root; empty: none
    } cases[] = {
        {"none at all", {}, ""},
        {"only the last", {"b/xcalc"}, "b/xcalc"},
        {"the list's order beats PATH's", {"a/xcalc", "b/kcalc"}, "b/kcalc"},
        {"the first folder of PATH for one name", {"a/galculator", "b/galculator"}, "a/galculator"},
        {"the first choice", {"b/gnome-calculator", "a/kcalc", "a/xcalc"}, "b/gnome-calculator"},
        {"not runnable, then a folder", {"a/gnome-calculator-", "a/kcalc/", "b/mate-calc"}, "b/mate-calc"},
        {"nothing runnable", {"a/qalculate-gtk-", "b/xcalc/"}, ""},
    };
    const char* saved = std::getenv("PATH");
    const std::string keep = saved ? saved : "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        fs::create_directories(dir / "a");
        fs::create_directories(dir / "b");
        for (std::string stub : c.stubs) {
            if (stub.back() == '/') {
                fs::create_directories(dir / stub);
                continue;
            }
            const bool runnable = stub.back() != '-';
            if (!runnable) stub.pop_back();
            std::ofstream(dir / stub) << "#!/bin/sh\n";
            fs::permissions(dir / stub, runnable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
        }
        ::setenv("PATH", ((dir / "a") + ":" + (dir / "b")).c_str(), 1);
        EXPECT_EQ(findFirstProgram(calculators, ""), c.found.empty() ? std::string() : dir / c.found);
    }
    ::setenv("PATH", keep.c_str(), 1);
    EXPECT_EQ(findFirstProgram({}, ""), "");
}

}  // namespace
