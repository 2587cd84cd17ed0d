// Process manager: list running processes with their program paths, find another copy of a
// program, end a process; ForceExitProcess logs what it did.
#pragma once

#include <cstdint>
#include <string>

constexpr int kProcessPathSize = 260;
constexpr int kProcessNameSize = 256;

// One listed process (520 bytes, as the callers size their tables).
struct ProcessEntry {
  uint32_t dwProcessId;
  char szPath[kProcessPathSize];  // main program file, zero-ended; empty when it can't be read
  char szName[kProcessNameSize];  // file name of szPath, zero-ended
};
static_assert(sizeof(ProcessEntry) == 520);

class CProcessManager {
public:
  CProcessManager();
  ~CProcessManager();
  CProcessManager(const CProcessManager&) = delete;
  CProcessManager& operator=(const CProcessManager&) = delete;

  // Binds the process-status facility; the process list of the system is always there.
  bool InitPSAPI();
  void Free();

  // Query form (entries null, capacity 0): count = number of running processes, true.
  // Fill form: count = min(processes, capacity) records filled, true. Entries null with a
  // capacity: false.
  bool EnumProcesses(ProcessEntry* entries, int capacity, int& count);

  // Id of a running process other than this one whose program path equals programPath
  // without regard to letter case; 0 when none.
  uint32_t FindOtherProcess(const std::string& programPath);

  // 1 when the process was ended, 0 when it could not be (see GetLastProcessError).
  int KillProcess(uint32_t processId);

private:
  bool m_bound = false;
};

// Error code of the last failed operation of the process manager on this thread (errno values).
int GetLastProcessError();

// Ends a process (0: another running copy of this program file) and writes the outcome to the
// process log with WriteTimedLog. 1 when a process was ended. Does not return for the own id.
int ForceExitProcess(uint32_t processId);

// The log file of ForceExitProcess; empty at start, so nothing is written until it is set.
void SetProcessLogPath(const std::string& path);
std::string GetProcessLogPath();
