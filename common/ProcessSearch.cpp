#include "common/ProcessSearch.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/bindings/ExternalProgram.h"
#include "common/bindings/ProcessManager.h"
#include "platform/base/Path.h"
#include "platform/system/Process.h"

#include <new>

namespace {

constexpr const char* kTollandFile = "Tolland.exe";
constexpr const char* kTollandMissing = "Tolland.exe 程序不存在，请和软件供应商联系获取。";

}  // namespace

int FindProcessesByName(const std::vector<std::string>& names, std::vector<std::string>* paths,
                        std::vector<uint32_t>* processIds) {
  if (!paths || !processIds) return 0;
  CProcessManager manager;
  if (!manager.InitPSAPI()) return 0;
  int total = 0;
  if (!manager.EnumProcesses(nullptr, 0, total) || total <= 0) return static_cast<int>(paths->size());
  std::vector<ProcessEntry> entries;
  try {
    entries.resize(static_cast<size_t>(total));
  } catch (const std::bad_alloc&) {
    return static_cast<int>(paths->size());
  }
  int filled = 0;
  if (!manager.EnumProcesses(entries.data(), total, filled)) return static_cast<int>(paths->size());
  for (int k = 0; k < filled; ++k) {
    const ProcessEntry& e = entries[static_cast<size_t>(k)];
    const std::string path = e.szPath;
    if (path.empty()) continue;
    for (const std::string& name : names) {
      if (path.find(name) == std::string::npos) continue;
      paths->push_back(path);
      processIds->push_back(e.dwProcessId);
      break;
    }
  }
  return static_cast<int>(paths->size());
}

void StartTollandTool(const std::string& filePath, uint32_t window) {
  const std::string tool = GetProgramDir() + kTollandFile;
  if (!plat::fileExists(tool)) {
    // Shown in a message box once the window layer offers one here.
    WriteRunLog(kTollandMissing);
    return;
  }
  const uint32_t pid = CExternalProgram::FindProcessByPath(kTollandFile, false);
  if (pid && CExternalProgram::FindTopWindow(pid, 0, nullptr)) {
    // Handing the file to a running window needs the window layer's copy-data send.
    return;
  }
  // Two arguments, never a command line: the path may hold blanks.
  plat::startProcess(plat::resolvePath(tool),
                     {"/file:" + filePath, "/HWND:" + std::to_string(static_cast<int>(window))});
}
