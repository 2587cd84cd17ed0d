#include "common/bindings/ExternalProgram.h"

#include "common/UiHelpers.h"
#include "common/RunLog.h"
#include "platform/base/Path.h"
#include "platform/frame/ForeignWindow.h"
#include "platform/base/Text.h"
#include "platform/system/Process.h"
#include "platform/ui/Ipc.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool isExecutableFile(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::is_regular_file(st)) return false;
  const fs::perms p = st.permissions();
  return (p & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
         fs::perms::none;
}

// A relative path is looked up in the working folder when one is given.
std::string locate(const std::string& path, const std::string& workingDir) {
  std::string p = plat::nativePath(path);
  if (!p.empty() && p.front() != '/' && !workingDir.empty()) p = plat::withSlash(workingDir) + p;
  return plat::resolvePath(p);
}

int start(const std::string& program, const std::string& parameters,
          const std::string& workingDir) {
  const std::vector<std::string> args = plat::splitCommandLine(parameters);
  const auto pid = plat::startDetachedProcess(program, args, workingDir);
  return pid ? static_cast<int>(*pid) : -1;
}

}  // namespace

CExternalProgram::CExternalProgram() = default;
CExternalProgram::~CExternalProgram() = default;

void CExternalProgram::ShowSystemError(int errorCode, const std::string& context) {
  std::string text;
  if (!FormatSystemError(errorCode, text)) text = "Unknown error.";
  ShowErrorBox(context + "\r\n" + text);
}

bool CExternalProgram::ResolveShortcut(const std::string& path, std::string& target) {
  if (path.empty()) return false;
  const std::string link = plat::resolvePath(path);
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(link, ec)) || ec) return false;
  fs::path to = fs::read_symlink(link, ec);
  if (ec) return false;
  if (to.is_relative()) to = fs::path(link).parent_path() / to;
  to = fs::weakly_canonical(to, ec);
  if (ec || !fs::exists(to, ec)) return false;
  target = to.string();
  return true;
}

int CExternalProgram::Launch(const std::string& path, const std::string& parameters,
                             const std::string& workingDir) {
  const std::string program = locate(path, workingDir);
  std::string target;
  if (ResolveShortcut(program, target)) {
    // The original opens the shortcut itself and learns no process id.
    if (isExecutableFile(target)) start(target, parameters, workingDir);
    return -1;
  }
  // Only programs start; documents have no associated program here.
  if (!isExecutableFile(program)) return -1;
  return start(program, parameters, workingDir);
}

uint32_t CExternalProgram::FindProcessByPath(const std::string& programPath, bool exact) {
  std::string p = plat::nativePath(programPath);
  std::string target;
  if (ResolveShortcut(p, target)) p = target;
  const std::string wanted = plat::toUpperAscii(p);
  const std::string wantedName = plat::fileName(wanted);
  for (const plat::ProcessInfo& proc : plat::listProcesses()) {
    if (proc.exePath.empty()) continue;
    const std::string path = plat::toUpperAscii(proc.exePath);
    if (path == wanted) return static_cast<uint32_t>(proc.pid);
    if (!exact && !wantedName.empty() && plat::fileName(path) == wantedName)
      return static_cast<uint32_t>(proc.pid);
  }
  return 0;
}

namespace {

constexpr const char* kShareMessage = "AllProgramShareMsg";

// The published top-level windows of one process, in the order the window index lists them.
std::vector<plat::RemoteWindow> windowsOf(uint32_t processId) {
  std::vector<plat::RemoteWindow> mine;
  if (processId == 0) return mine;
  for (const plat::RemoteWindow& w : plat::Ipc::findWindows("", ""))
    if (w.valid() && static_cast<uint32_t>(w.pid) == processId) mine.push_back(w);
  return mine;
}

}  // namespace

ProgramWindow CExternalProgram::FindTopWindow(uint32_t processId, int flags,
                                              const char* className) {
  for (const plat::RemoteWindow& w : windowsOf(processId)) {
    if (className) {
      if (!plat::equalsNoCase(w.className, className)) continue;
    } else if (!(flags & kAllowEmptyTitle) && w.title.empty()) {
      continue;
    }
    if (!(flags & kNoShareMessageTest)) {
      plat::LParam answer = 0;
      if (!plat::Ipc::send(w, kShareMessage, 1, 0, &answer) || answer == 0) continue;
    }
    return w.handle();
  }
  return 0;
}

// The window index finds the window; the display brings it to the front (X11 only).
ProgramWindow CExternalProgram::ActivateWindowByTitle(uint32_t processId) {
  for (const plat::RemoteWindow& w : windowsOf(processId))
    if (!w.title.empty()) return w.handle();
  return 0;
}

bool CExternalProgram::ActivateWindowByTitleEx(uint32_t processId) {
  std::string why;
  if (plat::raiseTopWindowOf(std::int64_t(processId), &why)) return true;
  if (processId != 0) WriteRunLog("window not brought forward: " + why);
  return false;
}

bool FormatSystemError(int errorCode, std::string& text) {
  const char* msg = std::strerror(errorCode);
  if (!msg || !*msg || std::strncmp(msg, "Unknown error", 13) == 0) return false;
  text = msg;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return true;
}
