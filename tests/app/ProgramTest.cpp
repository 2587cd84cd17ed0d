// The terminal program itself, started offscreen from a temporary program folder with a
// temporary home, settings and runtime folder.
#include "AppTestSupport.h"
#include "platform/system/Process.h"
#include "platform/ui/Ipc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets environment variables for the programs the test starts and puts the old values back.
class ScopedEnvironment {
public:
    void Set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        apptest::EnsurePlatformApp();
        root = fs::temp_directory_path() /
               ("orvex-program-" + std::to_string(plat::currentProcessId()));
        fs::remove_all(root);
        for (const char* sub : {"prog", "home", "config", "run"}) fs::create_directories(root / sub);
        fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);

        // The program and, beside it, the shared libraries it finds through its run path.
        const fs::path built = ORVEX_PROGRAM;
        program = root / "prog" / "orvex";
        fs::copy_file(built, program);
        for (const auto& entry : fs::directory_iterator(built.parent_path()))
            if (entry.path().extension() == ".so")
                fs::create_symlink(entry.path(), root / "prog" / entry.path().filename());

        // The tip of the day switched off, as a user who has seen it does: it would wait at
        // start-up for a press.
        apptest::WriteFile(root / "prog" / "Setting" / "Brannock.ini", "[Tip]\nStartUp=1\n");

        env.Set("QT_QPA_PLATFORM", "offscreen");
        env.Set("HOME", (root / "home").string());
        env.Set("XDG_CONFIG_HOME", (root / "config").string());
        env.Set("XDG_RUNTIME_DIR", (root / "run").string());
        env.Set("ORVEX_RUNTIME_DIR", (root / "run").string());
    }
    void TearDown() override
    {
        for (plat::ProcessId pid : started)
            if (plat::isProcessAlive(pid)) plat::endProcess(pid, 500);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    plat::ProcessId Start(const std::vector<std::string>& args = {})
    {
        std::string error;
        const auto pid = plat::startProcess(program.string(), args, (root / "prog").string(), &error);
        EXPECT_TRUE(pid.has_value()) << error;
        if (!pid) return 0;
        started.push_back(*pid);
        return *pid;
    }
    // The main window of the program with that process id, when it is published in time.
    std::optional<plat::RemoteWindow> WaitForMainWindow(plat::ProcessId pid, int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            for (const plat::RemoteWindow& w : plat::Ipc::findWindows("CKtMainFrame", ""))
                if (w.pid == pid) return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

    fs::path root;
    fs::path program;
    ScopedEnvironment env;
    std::vector<plat::ProcessId> started;
};

} // namespace

TEST_F(ProgramTest, StartsAsOneInstanceShowsItsMainWindowAndEndsWithZero)
{
    // The quit timer runs from the start: on a loaded machine the window may take seconds,
    // and the second copy must still find the first one running.
    env.Set("ORVEX_QUIT_AFTER_MS", "20000");
    const plat::ProcessId first = Start();
    ASSERT_NE(first, 0);
    const auto window = WaitForMainWindow(first, 15000);
    ASSERT_TRUE(window.has_value()) << "no main window within 15 s";
    EXPECT_EQ(window->title, "Orvex行情分析终端");

    // A second copy ends at once, silently, without a window of its own.
    const plat::ProcessId second = Start({"-StartAutoConnect"});
    ASSERT_NE(second, 0);
    const plat::WaitResult secondEnd = plat::waitProcess(second, 15000);
    ASSERT_TRUE(secondEnd.exited);
    EXPECT_EQ(secondEnd.exitCode, 0);
    for (const plat::RemoteWindow& w : plat::Ipc::findWindows("CKtMainFrame", ""))
        EXPECT_EQ(w.pid, first);

    // The first one takes the exit command and ends with status 0.
    const plat::WaitResult firstEnd = plat::waitProcess(first, 30000);
    ASSERT_TRUE(firstEnd.exited);
    EXPECT_EQ(firstEnd.exitCode, 0);

    // What start-up left: the program path for other programs, the running client's values.
    const std::string settings = apptest::ReadFile(root / "config/orvex/UserSettings.ini");
    EXPECT_NE(settings.find("[software\\Quarrow\\KtHalden\\FilePath]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("FileFullPath=" + program.string()), std::string::npos) << settings;
    EXPECT_NE(settings.find("Title=Orvex行情分析终端"), std::string::npos) << settings;
    EXPECT_TRUE(fs::is_directory(root / "prog/Setting"));
}

TEST_F(ProgramTest, UpdateCommandLineStartsAndEndsToo)
{
    env.Set("ORVEX_QUIT_AFTER_MS", "500");
    // Without the update check the cache folders still go at start.
    apptest::WriteFile(root / "prog/data/quote.dat", "q");
    apptest::WriteFile(root / "prog/InitDat/init.dat", "i");
    const plat::ProcessId pid = Start({"uPDate"});
    ASSERT_NE(pid, 0);
    const plat::WaitResult end = plat::waitProcess(pid, 20000);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_FALSE(fs::exists(root / "prog/data/quote.dat"));
    EXPECT_FALSE(fs::exists(root / "prog/InitDat"));
}

TEST_F(ProgramTest, SigtermTakesTheExitCommandsWayWithoutAsking)
{
    // The exit command's end returns 0 and saves the window state; a program that leaves
    // SIGTERM to the system dies of it (143), and one whose orderly end is stuck of its bound.
    const plat::ProcessId pid = Start();
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(WaitForMainWindow(pid, 15000).has_value()) << "no main window within 15 s";
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    const plat::WaitResult end = plat::waitProcess(pid, 20000);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_TRUE(fs::exists(root / "prog/Setting/Brannock.UIstate")) << "the window state was not saved";
}

TEST(RunScript, EndsByExecutingTheProgram)
{
    const std::string script = apptest::ReadFile(fs::path(ORVEX_SOURCE_DIR) / "scripts/run");
    EXPECT_NE(script.find("/bin/orvex\""), std::string::npos) << script;
    const std::size_t exec = script.rfind("exec \"$program\"");
    ASSERT_NE(exec, std::string::npos) << script;
    EXPECT_EQ(script.find_first_not_of(" \t\r\n", script.find('\n', exec)), std::string::npos)
        << "nothing may follow the exec";
}
