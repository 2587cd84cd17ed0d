#include "platform/system/Process.h"

#include <cerrno>
#include <climits>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plat {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDeletedSuffix = " (deleted)";
constexpr int kKillWaitMs = 2000;

std::string readLink(const std::string& path)
{
    // One system call: the library's read_symlink asks the link's size first, a second call for
    // each of the hundreds of processes a start's look for another copy walks. A link's target
    // is shorter than PATH_MAX.
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (n < 0 || std::size_t(n) >= sizeof buffer)
        return {};
    std::string s(buffer, std::size_t(n));
    // An executable replaced on disk (an update) still runs from its old path.
    if (s.size() > kDeletedSuffix.size() && s.ends_with(kDeletedSuffix))
        s.resize(s.size() - kDeletedSuffix.size());
    return s;
}

std::string readComm(ProcessId pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// The parent from /proc/<pid>/stat (the field after the state); 0 when it can't be read.
ProcessId procParent(ProcessId pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return 0;
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 4 >= line.size())
        return 0;
    return ProcessId(std::atoi(line.c_str() + close + 4));
}

// State letter from /proc/<pid>/stat; 0 when the process is not there.
char procState(ProcessId pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return 0;
    // The name in parentheses may itself hold blanks and parentheses: the state follows the last ')'.
    size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return 0;
    return line[close + 2];
}

int exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

bool existsNotZombie(ProcessId pid)
{
    if (::kill(pid, 0) != 0 && errno != EPERM)
        return false;
    char state = procState(pid);
    return state != 0 && state != 'Z' && state != 'X';
}

void setError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

// Calls visit(pid, "<pid>") for each process folder under /proc.
template <typename Visit>
void forEachProcessFolder(Visit visit)
{
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        visit(ProcessId(std::stoi(name)), name);
    }
}

}  // namespace

std::optional<ProcessId> startProcess(const std::string& program, const std::vector<std::string>& args,
                                      const std::string& workingDir, std::string* error)
{
    if (program.empty()) {
        setError(error, "no program given");
        return std::nullopt;
    }
    // Resolve against our own folder now: the child changes folder before it runs the program.
    std::error_code ec;
    std::string path = fs::absolute(program, ec).string();
    if (ec)
        path = program;

    std::vector<std::string> argvStore;
    argvStore.reserve(args.size() + 1);
    argvStore.push_back(path);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());

    // The child starts with no blocked signals and default handlers, whatever we changed.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        setError(error, "cannot start " + path + ": " + std::strerror(rc));
        return std::nullopt;
    }
    return pid;
}

std::optional<ProcessId> startDetachedProcess(const std::string& program,
                                              const std::vector<std::string>& args,
                                              const std::string& workingDir, std::string* error)
{
    auto pid = startProcess(program, args, workingDir, error);
    if (pid) {
        const pid_t child = *pid;
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    return pid;
}

std::string findProgram(const std::string& name, const std::string& firstFolder)
{
    if (name.empty())
        return {};
    auto runnable = [](const fs::path& path) {
        std::error_code ec;
        return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
    };
    const fs::path given(name);
    if (name.find('/') != std::string::npos) {
        const fs::path path = given.is_absolute() || firstFolder.empty() ? given : fs::path(firstFolder) / given;
        return runnable(path) ? path.lexically_normal().string() : std::string();
    }
    std::vector<std::string> folders;
    if (!firstFolder.empty())
        folders.push_back(firstFolder);
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (true) {
            const std::size_t colon = rest.find(':');
            const std::string folder(rest.substr(0, colon));
            // An empty or relative entry would look in whatever folder we stand in.
            if (!folder.empty() && folder.front() == '/')
                folders.push_back(folder);
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const std::string& folder : folders) {
        const fs::path path = fs::path(folder) / given;
        if (runnable(path))
            return path.lexically_normal().string();
    }
    return {};
}

std::string findFirstProgram(const std::vector<std::string>& names, const std::string& firstFolder)
{
    for (const std::string& name : names)
        if (std::string path = findProgram(name, firstFolder); !path.empty())
            return path;
    return {};
}

const std::vector<std::string>& desktopCalculators()
{
    // GNOME's, KDE's, then the ones of the smaller desktops; xcalc comes with most X installs.
    static const std::vector<std::string> names{"gnome-calculator", "kcalc", "qalculate-gtk",
                                                "galculator", "mate-calc", "xcalc"};
    return names;
}

std::vector<std::string> splitCommandLine(std::string_view line)
{
    std::vector<std::string> out;
    std::string cur;
    bool inArg = false;
    bool inQuotes = false;
    const size_t n = line.size();
    size_t i = 0;
    while (i < n) {
        char c = line[i];
        if (!inQuotes && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (inArg) {
                out.push_back(std::move(cur));
                cur.clear();
                inArg = false;
            }
            ++i;
            continue;
        }
        inArg = true;
        if (c == '\\') {
            size_t k = 0;
            while (i + k < n && line[i + k] == '\\')
                ++k;
            if (i + k < n && line[i + k] == '"') {
                cur.append(k / 2, '\\');
                if (k % 2) {
                    cur += '"';
                    i += k + 1;
                } else {
                    i += k;  // the quote acts on the next round
                }
            } else {
                cur.append(k, '\\');
                i += k;
            }
            continue;
        }
        if (c == '"') {
            if (inQuotes && i + 1 < n && line[i + 1] == '"') {
                cur += '"';
                i += 2;
            } else {
                inQuotes = !inQuotes;
                ++i;
            }
            continue;
        }
        cur += c;
        ++i;
    }
    if (inArg)
        out.push_back(std::move(cur));
    return out;
}

std::vector<ProcessInfo> listProcesses()
{
    std::vector<ProcessInfo> out;
    forEachProcessFolder([&](ProcessId pid, const std::string& name) {
        ProcessInfo info;
        info.pid = pid;
        info.exePath = readLink("/proc/" + name + "/exe");
        info.name = info.exePath.empty() ? readComm(info.pid) : fs::path(info.exePath).filename().string();
        if (info.name.empty() && info.exePath.empty())
            return;  // gone while we looked
        info.parent = procParent(info.pid);
        out.push_back(std::move(info));
    });
    return out;
}

std::vector<ProcessPath> listProcessPaths()
{
    std::vector<ProcessPath> out;
    forEachProcessFolder([&](ProcessId pid, const std::string& name) {
        out.push_back(ProcessPath{pid, readLink("/proc/" + name + "/exe")});
    });
    return out;
}

std::vector<ProcessInfo> childProcesses(ProcessId parent)
{
    std::vector<ProcessInfo> out;
    for (ProcessInfo& p : listProcesses())
        if (p.parent == parent) out.push_back(std::move(p));
    return out;
}

std::vector<ProcessId> findProcessesByPath(const std::string& exePath)
{
    std::vector<ProcessId> out;
    if (exePath.empty())
        return out;
    std::error_code ec;
    fs::path target = fs::weakly_canonical(fs::absolute(exePath, ec), ec);
    const std::string targetText = ec ? fs::path(exePath).lexically_normal().string() : target.string();
    struct stat targetStat{};
    const bool haveStat = ::stat(targetText.c_str(), &targetStat) == 0;

    for (const ProcessPath& p : listProcessPaths()) {
        if (p.exePath.empty())
            continue;
        bool same = p.exePath == targetText;
        if (!same && haveStat) {
            // Same file under another name (hard link, bind mount).
            struct stat st{};
            std::string link = "/proc/" + std::to_string(p.pid) + "/exe";
            same = ::stat(link.c_str(), &st) == 0 && st.st_dev == targetStat.st_dev && st.st_ino == targetStat.st_ino;
        }
        if (same)
            out.push_back(p.pid);
    }
    return out;
}

WaitResult waitProcess(ProcessId pid, int timeoutMs)
{
    if (pid <= 0)
        return {true, -1};
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto step = std::chrono::milliseconds(1);
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return {true, exitCodeOf(status)};
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && !existsNotZombie(pid))
            return {true, -1};  // not our child, and gone (or never there)

        auto elapsed = Clock::now() - start;
        if (timeoutMs >= 0 && elapsed >= std::chrono::milliseconds(timeoutMs))
            return {false, -1};
        auto pause = step;
        if (timeoutMs >= 0)
            pause = std::min(pause, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::milliseconds(timeoutMs) - elapsed) + std::chrono::milliseconds(1));
        std::this_thread::sleep_for(pause);
        step = std::min(step * 2, std::chrono::milliseconds(20));
    }
}

bool isProcessAlive(ProcessId pid)
{
    if (pid <= 0)
        return false;
    siginfo_t info{};
    // Look without reaping, so a later waitProcess still gets the exit code.
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0)
        return info.si_pid == 0;
    return existsNotZombie(pid);
}

ProcessId parentProcessId()
{
    return ProcessId(::getppid());
}

bool endWithParent(ProcessId parent)
{
    if (parent <= 0 || ::getppid() != parent)
        return false;
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
        return false;
    // The parent may have ended between the look and the tie: then nobody sends the signal.
    if (::getppid() != parent)
        ::raise(SIGTERM);
    return true;
}

EndResult endProcess(ProcessId pid, int graceMs)
{
    if (pid <= 0)
        return EndResult::NotFound;
    if (!isProcessAlive(pid)) {
        // An ended child of ours still waits to be reaped.
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return EndResult::Ended;
        return EndResult::NotFound;
    }
    if (::kill(pid, SIGTERM) != 0)
        return errno == EPERM ? EndResult::NotPermitted : EndResult::NotFound;
    if (waitProcess(pid, std::max(graceMs, 0)).exited)
        return EndResult::Ended;
    if (::kill(pid, SIGKILL) != 0 && errno != ESRCH)
        return errno == EPERM ? EndResult::NotPermitted : EndResult::StillRunning;
    return waitProcess(pid, kKillWaitMs).exited ? EndResult::Ended : EndResult::StillRunning;
}

std::string currentExecutablePath()
{
    return readLink("/proc/self/exe");
}

}  // namespace plat
