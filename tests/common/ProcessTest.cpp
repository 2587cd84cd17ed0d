#include "common/ProcessSearch.h"
#include "common/bindings/ExternalProgram.h"
#include "common/bindings/ProcessManager.h"

#include "TempProgramDir.h"
#include "platform/base/Text.h"
#include "platform/system/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <regex>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Copies a system program under a name of our own, so no other process shares its path.
std::string copyProgram(const std::string& from, const std::string& to) {
  fs::create_directories(fs::path(to).parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::permissions(to, fs::perms::owner_all);
  return to;
}

std::string sleepProgram() {
  return fs::exists("/bin/sleep") ? "/bin/sleep" : "/usr/bin/sleep";
}

// Ends a test child that is still running.
struct ChildGuard {
  int pid = -1;
  ~ChildGuard() {
    if (pid > 0) plat::endProcess(pid, 100);
  }
};

bool listed(uint32_t pid, std::string* path = nullptr) {
  CProcessManager manager;
  EXPECT_TRUE(manager.InitPSAPI());
  int total = 0;
  EXPECT_TRUE(manager.EnumProcesses(nullptr, 0, total));
  std::vector<ProcessEntry> entries(static_cast<size_t>(total) + 16);
  int filled = 0;
  EXPECT_TRUE(manager.EnumProcesses(entries.data(), static_cast<int>(entries.size()), filled));
  for (int k = 0; k < filled; ++k) {
    if (entries[static_cast<size_t>(k)].dwProcessId != pid) continue;
    if (path) *path = entries[static_cast<size_t>(k)].szPath;
    return true;
  }
  return false;
}

}  // namespace

TEST(ProcessManager, EnumerateQueryFillAndCapacity) {
  CProcessManager manager;
  ASSERT_TRUE(manager.InitPSAPI());
  int total = 0;
  ASSERT_TRUE(manager.EnumProcesses(nullptr, 0, total));
  EXPECT_GT(total, 0);
  int count = -1;
  EXPECT_FALSE(manager.EnumProcesses(nullptr, 5, count));

  std::vector<ProcessEntry> three(3);
  ASSERT_TRUE(manager.EnumProcesses(three.data(), 3, count));
  EXPECT_EQ(count, std::min(3, total));

  std::string path;
  ASSERT_TRUE(listed(static_cast<uint32_t>(plat::currentProcessId()), &path));
  EXPECT_EQ(path, plat::currentExecutablePath());
}

TEST(ProcessManager, LaunchedProgramIsFoundAndEnded) {
  TempProgramDir dir;
  const std::string program = copyProgram(sleepProgram(), dir / "my tools/orvex-sleeper");
  ChildGuard child;
  child.pid = CExternalProgram::Launch(program, "30", "");
  ASSERT_GT(child.pid, 0);
  const auto pid = static_cast<uint32_t>(child.pid);

  std::string path;
  for (int k = 0; k < 200 && path.empty(); ++k) {
    listed(pid, &path);
    if (path.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(path, program);
  EXPECT_EQ(CExternalProgram::FindProcessByPath(program, true), pid);
  // Letter case does not count, and another process is "other" than this one.
  CProcessManager manager;
  ASSERT_TRUE(manager.InitPSAPI());
  EXPECT_EQ(manager.FindOtherProcess(plat::toUpperAscii(program)), pid);
  // Without the exact flag the file name alone finds it from another folder.
  EXPECT_EQ(CExternalProgram::FindProcessByPath(dir / "elsewhere/ORVEX-SLEEPER", false), pid);
  EXPECT_EQ(CExternalProgram::FindProcessByPath(dir / "elsewhere/orvex-sleeper", true), 0u);

  std::vector<std::string> paths;
  std::vector<uint32_t> ids;
  EXPECT_EQ(FindProcessesByName({"nothing-like-it", "my tools/orvex-sl"}, &paths, &ids), 1);
  EXPECT_EQ(paths, std::vector<std::string>{program});
  EXPECT_EQ(ids, std::vector<uint32_t>{pid});
  EXPECT_EQ(FindProcessesByName({"my tools/orvex-sl"}, nullptr, &ids), 0);

  EXPECT_EQ(manager.KillProcess(pid), 1);
  child.pid = -1;
  EXPECT_FALSE(plat::isProcessAlive(static_cast<int>(pid)));
  EXPECT_EQ(CExternalProgram::FindProcessByPath(program, true), 0u);
  EXPECT_EQ(manager.KillProcess(pid), 0);
  EXPECT_EQ(manager.KillProcess(0), 0);
}

TEST(ProcessManager, ForceExitLogsTheOutcome) {
  TempProgramDir dir;
  const std::string log = dir / "force.log";
  SetProcessLogPath(log);
  const std::string program = copyProgram(sleepProgram(), dir / "orvex-sleeper");
  const auto started = plat::startProcess(program, {"30"});
  ASSERT_TRUE(started.has_value());
  ChildGuard child{*started};

  EXPECT_EQ(ForceExitProcess(static_cast<uint32_t>(*started)), 1);
  child.pid = -1;
  EXPECT_EQ(ForceExitProcess(static_cast<uint32_t>(*started)), 0);
  SetProcessLogPath("");
  EXPECT_EQ(ForceExitProcess(static_cast<uint32_t>(*started)), 0);  // no log path: not written

  const std::string bytes = ReadTestFile(log);
  const std::string id = std::to_string(*started);
  const std::regex lines("\\[[-0-9 :]{19}\\] 成功关闭 nProcess:" + id +
                         "\r\n\\[[-0-9 :]{19}\\] ForceExit错误号:3,nProcess:" + id + "\r\n");
  EXPECT_TRUE(std::regex_match(bytes, lines)) << bytes;
}

TEST(ExternalProgram, LaunchSplitsParametersAndUsesTheWorkingFolder) {
  TempProgramDir dir;
  const std::string touch = fs::exists("/usr/bin/touch") ? "/usr/bin/touch" : "/bin/touch";
  const std::string program = copyProgram(touch, dir / "bin dir/toucher");
  fs::create_directories(dir / "work");
  const int pid = CExternalProgram::Launch(program, "\"a b.txt\" c.txt", dir / "work");
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(plat::waitProcess(pid, 5000).exited);
  EXPECT_TRUE(fs::exists(dir / "work/a b.txt"));
  EXPECT_TRUE(fs::exists(dir / "work/c.txt"));

  // A relative program is looked up in the working folder.
  copyProgram(touch, dir / "work/rel-toucher");
  const int rel = CExternalProgram::Launch("rel-toucher", "d.txt", dir / "work");
  ASSERT_GT(rel, 0);
  EXPECT_TRUE(plat::waitProcess(rel, 5000).exited);
  EXPECT_TRUE(fs::exists(dir / "work/d.txt"));
}

TEST(ExternalProgram, ShortcutsDocumentsAndMissingPrograms) {
  TempProgramDir dir;
  const std::string touch = fs::exists("/usr/bin/touch") ? "/usr/bin/touch" : "/bin/touch";
  const std::string program = copyProgram(touch, dir / "toucher");
  fs::create_symlink(program, dir / "link");
  std::string target;
  ASSERT_TRUE(CExternalProgram::ResolveShortcut(dir / "link", target));
  EXPECT_EQ(target, program);
  EXPECT_FALSE(CExternalProgram::ResolveShortcut(program, target));
  fs::create_symlink(dir / "gone", dir / "dangling");
  EXPECT_FALSE(CExternalProgram::ResolveShortcut(dir / "dangling", target));

  // A shortcut starts its target but gives no process id.
  EXPECT_EQ(CExternalProgram::Launch(dir / "link", dir / "via-link.txt", ""), -1);
  for (int k = 0; k < 400 && !fs::exists(dir / "via-link.txt"); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(fs::exists(dir / "via-link.txt"));

  WriteTestFile(dir / "note.txt", "text");
  EXPECT_EQ(CExternalProgram::Launch(dir / "note.txt", "", ""), -1);
  EXPECT_EQ(CExternalProgram::Launch(dir / "missing", "", ""), -1);
}

TEST(ExternalProgram, SystemErrorTexts) {
  std::string text;
  EXPECT_TRUE(FormatSystemError(2, text));
  EXPECT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n');
  EXPECT_FALSE(FormatSystemError(987654, text));
}

TEST(ProcessManager, ForceExitOfTheOwnProcessEndsItWithStatusZero) {
  EXPECT_EXIT(ForceExitProcess(plat::currentProcessId()), ::testing::ExitedWithCode(0), "");
}
