// Starting other programs and finding their running processes and top-level windows.
#pragma once

#include <cstdint>
#include <string>

// A top-level window of any program of this user: the process id in the high 32 bits and the
// program's own window id in the low ones (0: no window).
using ProgramWindow = uint64_t;

// Lives on the stack around one operation.
class CExternalProgram {
public:
  CExternalProgram();
  virtual ~CExternalProgram();
  CExternalProgram(const CExternalProgram&) = delete;
  CExternalProgram& operator=(const CExternalProgram&) = delete;

  // Shows context + "\r\n" + the system's text of the error code in an error message box.
  virtual void ShowSystemError(int errorCode, const std::string& context);

  // Shortcuts are symbolic links here: TRUE and the target path when path is one whose
  // target exists.
  static bool ResolveShortcut(const std::string& path, std::string& target);

  // Starts a program with the parameters split into arguments (never through a shell), in
  // the working folder when one is given. The new process id, or -1 (also for a shortcut,
  // whose target is started without a known id, and for a document, which has no program).
  static int Launch(const std::string& path, const std::string& parameters,
                    const std::string& workingDir);

  // Id of a running process of that program (exact: the whole path must match; otherwise
  // the file name alone does), compared without regard to letter case; 0 when none.
  static uint32_t FindProcessByPath(const std::string& programPath, bool exact);

  // Flag bits of FindTopWindow.
  static constexpr int kNoShareMessageTest = 1;  // skip the "AllProgramShareMsg" answer test
  static constexpr int kAllowEmptyTitle = 2;     // without a class name, untitled windows count

  // The first matching parentless top-level window of the process, or 0.
  static ProgramWindow FindTopWindow(uint32_t processId, int flags, const char* className);
  // The first titled top-level window of the process in the window index; 0 when none.
  static ProgramWindow ActivateWindowByTitle(uint32_t processId);
  // TRUE when a visible titled top-level window of the process was brought to the front (the
  // display must be X11; elsewhere FALSE, with the reason in the run log).
  static bool ActivateWindowByTitleEx(uint32_t processId);

private:
  std::string m_separators = " \t";
  uint32_t m_reserved[3] = {0, 0, 0};
};

// The system's text of an error code without a trailing line break; FALSE when it has none.
bool FormatSystemError(int errorCode, std::string& text);
