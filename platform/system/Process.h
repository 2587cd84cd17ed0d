// Processes: start by argument vector (never a shell), list, find, end and wait.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using ProcessId = int;

// Starts `program` (a path; no PATH search, no shell) with argv[0] = program and the given
// arguments. An empty workingDir keeps the caller's. Returns the new process id, or nothing
// with the reason in *error. The child stays ours until waitProcess or endProcess reaps it.
std::optional<ProcessId> startProcess(const std::string& program,
                                      const std::vector<std::string>& args,
                                      const std::string& workingDir = {},
                                      std::string* error = nullptr);

// Starts a program nobody waits for (an outside tool, a launched document viewer): a
// background waiter reaps it when it ends, so fire-and-forget starts leave no zombies.
// waitProcess on the returned id still tells when it has ended, with exit code -1.
std::optional<ProcessId> startDetachedProcess(const std::string& program,
                                              const std::vector<std::string>& args,
                                              const std::string& workingDir = {},
                                              std::string* error = nullptr);

// Where a program named in the settings is: a name with a folder in it (relative ones against
// firstFolder) is taken as it is; a bare name is looked for in firstFolder, then in each folder
// of PATH (a relative or empty one skipped). The first executable regular file; empty for none.
// Nothing runs: no shell, no lookup by a command interpreter.
std::string findProgram(const std::string& name, const std::string& firstFolder);
// The first of `names` that findProgram finds, as findProgram gives it; empty when none is.
std::string findFirstProgram(const std::vector<std::string>& names, const std::string& firstFolder);
// The desktops' usual calculators, the one to prefer first.
const std::vector<std::string>& desktopCalculators();

// Splits a command line read from settings into arguments. Blanks separate arguments;
// double quotes group (a doubled quote inside quotes is a literal quote); backslashes are
// literal except before a quote, where 2n backslashes give n and the quote acts, and 2n+1
// give n and a literal quote. So Windows-style paths like C:\dir\x.exe stay as written.
std::vector<std::string> splitCommandLine(std::string_view line);

struct ProcessInfo {
    ProcessId pid = 0;
    std::string name;     // file name of the executable, or the kernel's short name
    std::string exePath;  // resolved executable path; empty when it can't be read
    ProcessId parent = 0;
};

// Every process the kernel shows us; exePath is empty for processes of other users.
std::vector<ProcessInfo> listProcesses();

struct ProcessPath {
    ProcessId pid = 0;
    std::string exePath;  // resolved executable path; empty when it can't be read
};

// Every process the kernel shows us with only its executable's path (empty for kernel threads,
// processes of other users and those gone while we looked): listProcesses reads a file or two
// more per process for the name and the parent, some 12 ms for 250 processes.
std::vector<ProcessPath> listProcessPaths();

// The processes whose parent is `parent` now.
std::vector<ProcessInfo> childProcesses(ProcessId parent);

// Processes whose executable resolves to the same file as `exePath`.
std::vector<ProcessId> findProcessesByPath(const std::string& exePath);

enum class EndResult {
    Ended,         // the process is gone (it took SIGTERM, or SIGKILL after the grace period)
    NotFound,      // no such process
    NotPermitted,  // it belongs to someone else
    StillRunning,  // it survived even SIGKILL within the wait (stuck in the kernel)
};

// Asks the process to end (SIGTERM), and kills it (SIGKILL) when it is still there after
// graceMs. Our own children are reaped.
EndResult endProcess(ProcessId pid, int graceMs = 2000);

struct WaitResult {
    bool exited = false;   // false: timed out, still running
    int exitCode = -1;     // exit status, or 128 + signal; -1 when unknown (not our child)
};

// Waits up to timeoutMs (negative: no limit) for the process to end. Our own children are
// reaped and report their exit code; other processes only report that they ended. A process
// that doesn't exist counts as exited.
WaitResult waitProcess(ProcessId pid, int timeoutMs);

// True while the process exists and has not ended (a zombie counts as ended).
bool isProcessAlive(ProcessId pid);

// Ties the calling process to its parent: when `parent` ends, however it ends (killed hard
// too), the system sends this process SIGTERM. Nothing, and false, when `parent` is not the
// parent (another program's id, or the parent already ended). The parent is the thread that
// started this process: a process started from a worker thread ends with that thread.
bool endWithParent(ProcessId parent);

// The process that started this one (1 or a reaper once it ended).
ProcessId parentProcessId();

// Defined with the other thread and process ids in platform/base/Sync.cpp.
std::uint32_t currentProcessId();
std::string currentExecutablePath();

}  // namespace plat
