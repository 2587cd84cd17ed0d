#include "common/bindings/ProcessManager.h"

#include "common/RunLog.h"
#include "common/bindings/TimedLog.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/system/ExitProcess.h"
#include "platform/system/Process.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// A process that was told to end gets this long before it is killed.
constexpr int kEndGraceMs = 2000;
// After a successful end the caller waits this long, so the files it held are released.
constexpr int kAfterKillWaitMs = 500;

thread_local int t_lastError = 0;

std::mutex g_logLock;
std::string g_processLogPath;

void copyBounded(char* target, size_t size, const std::string& text) {
  const std::string_view cut = plat::utf8Cut(text, size - 1);
  std::memcpy(target, cut.data(), cut.size());
  target[cut.size()] = 0;
}

void writeProcessLog(const std::string& line) {
  const std::string path = GetProcessLogPath();
  WriteTimedLog(line.c_str(), static_cast<int>(line.size()), path.empty() ? nullptr : path.c_str());
}

}  // namespace

CProcessManager::CProcessManager() = default;

CProcessManager::~CProcessManager() {
  Free();
}

bool CProcessManager::InitPSAPI() {
  // The process list comes from the system's process table, which needs no library.
  m_bound = true;
  return true;
}

void CProcessManager::Free() {
  m_bound = false;
}

bool CProcessManager::EnumProcesses(ProcessEntry* entries, int capacity, int& count) {
  if (!entries && capacity != 0) return false;
  // Paths only: the names come from them, and the parents are not asked for.
  std::vector<plat::ProcessPath> list;
  try {
    list = plat::listProcessPaths();
  } catch (const std::bad_alloc&) {
    t_lastError = ENOMEM;
    return false;
  }
  const int total = static_cast<int>(list.size());
  if (!entries) {
    count = total;
    return true;
  }
  const int n = capacity < total ? std::max(capacity, 0) : total;
  for (int k = 0; k < n; ++k) {
    const plat::ProcessPath& p = list[static_cast<size_t>(k)];
    ProcessEntry& e = entries[k];
    e.dwProcessId = static_cast<uint32_t>(p.pid);
    e.szPath[0] = 0;
    e.szName[0] = 0;
    if (p.exePath.empty()) continue;
    copyBounded(e.szPath, sizeof e.szPath, p.exePath);
    copyBounded(e.szName, sizeof e.szName, plat::fileName(p.exePath));
  }
  count = n;
  return true;
}

uint32_t CProcessManager::FindOtherProcess(const std::string& programPath) {
  // One look at the process table: counting it first and filling after would read every
  // process's program link twice, a few milliseconds of each start.
  std::vector<plat::ProcessPath> list;
  try {
    list = plat::listProcessPaths();
  } catch (const std::bad_alloc&) {
    t_lastError = ENOMEM;
    return 0;
  }
  const auto self = static_cast<uint32_t>(plat::currentProcessId());
  char path[kProcessPathSize];
  for (const plat::ProcessPath& p : list) {
    if (static_cast<uint32_t>(p.pid) == self || p.exePath.empty()) continue;
    copyBounded(path, sizeof path, p.exePath);  // compared as the listed entries hold it
    if (plat::equalsNoCase(path, programPath)) return static_cast<uint32_t>(p.pid);
  }
  return 0;
}

int CProcessManager::KillProcess(uint32_t processId) {
  // Ids beyond the signed range would name process groups; they name no process here.
  if (processId == 0 || processId > static_cast<uint32_t>(INT32_MAX)) {
    t_lastError = ESRCH;
    return 0;
  }
  switch (plat::endProcess(static_cast<plat::ProcessId>(processId), kEndGraceMs)) {
  case plat::EndResult::Ended: return 1;
  case plat::EndResult::NotFound: t_lastError = ESRCH; return 0;
  case plat::EndResult::NotPermitted: t_lastError = EPERM; return 0;
  case plat::EndResult::StillRunning: t_lastError = EBUSY; return 0;
  }
  return 0;
}

int GetLastProcessError() {
  return t_lastError;
}

int ForceExitProcess(uint32_t processId) {
  CProcessManager manager;
  char line[256];
  if (!manager.InitPSAPI()) {
    std::snprintf(line, sizeof line, "manager.InitPSAPI()错误号:%i,nProcess:%i",
                  GetLastProcessError(), static_cast<int>(processId));
    writeProcessLog(line);
    return 0;
  }
  if (processId == 0) processId = manager.FindOtherProcess(plat::currentExecutablePath());
  // The own process ends with status 0, as a terminated process does; a signal to itself
  // would report a failure to whoever waits for it.
  if (processId != 0 && processId == plat::currentProcessId()) {
    CloseRunLog();
    plat::exitProcess(0);
    return 0;
  }
  int result = 0;
  if (manager.KillProcess(processId)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kAfterKillWaitMs));
    std::snprintf(line, sizeof line, "成功关闭 nProcess:%i", static_cast<int>(processId));
    result = 1;
  } else {
    std::snprintf(line, sizeof line, "ForceExit错误号:%i,nProcess:%i", GetLastProcessError(),
                  static_cast<int>(processId));
  }
  writeProcessLog(line);
  return result;
}

void SetProcessLogPath(const std::string& path) {
  std::lock_guard<std::mutex> guard(g_logLock);
  g_processLogPath = path;
}

std::string GetProcessLogPath() {
  std::lock_guard<std::mutex> guard(g_logLock);
  return g_processLogPath;
}
