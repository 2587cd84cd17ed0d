#include "common/ProcessSearch.h"

#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "common/bindings/ExternalProgram.h"
#include "common/bindings/ProcessManager.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/system/Process.h"
#include "platform/ui/Ipc.h"

#include <new>

namespace {

constexpr const char* kTollandFile = "Tolland.exe";
constexpr const char* kTollandMissing = "Tolland.exe 程序不存在，请和软件供应商联系获取。";

}  // namespace

std::string BuildTollandFileRecord(const std::string& filePath, uint32_t window) {
  std::string record(kTollandRecordSize, '\0');
  // {int32 0; int32 window; char path[128]} little-endian; the path in the tool's code page.
  for (int k = 0; k < 4; ++k) record[4 + k] = static_cast<char>((window >> (8 * k)) & 0xFF);
  const std::string gbk = plat::toGbk(filePath);
  const std::string_view cut = plat::gbkCut(gbk, kTollandPathBytes - 1);
  record.replace(8, cut.size(), cut.data(), cut.size());
  return record;
}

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
    ShowErrorBox(kTollandMissing, false);
    return;
  }
  const uint32_t pid = CExternalProgram::FindProcessByPath(kTollandFile, false);
  if (const ProgramWindow found = pid ? CExternalProgram::FindTopWindow(pid, 0, nullptr) : 0) {
    const std::string record = BuildTollandFileRecord(filePath, window);
    plat::LParam answer = 0;
    plat::Ipc::sendCopyData(plat::RemoteWindow::fromHandle(found), window, kTollandCopyDataKind,
                            record.data(), record.size(), &answer);
    return;
  }
  // Two arguments, never a command line: the path may hold blanks.
  plat::startDetachedProcess(plat::resolvePath(tool),
                     {"/file:" + filePath, "/HWND:" + std::to_string(static_cast<int>(window))});
}
