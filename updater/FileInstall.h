// Installing the staged files over the installed ones, closing a main program that holds one,
// and the folder helpers of the run.
#pragma once

#include <string>

class CUpvaneDlg;

// Results of ControlProcess.
inline constexpr int kProcessListUnreadable = 0;
inline constexpr int kProcessRuns = 1;
inline constexpr int kProcessNoneHandled = 2;
inline constexpr int kProcessPathUnreadable = 3;
inline constexpr int kProcessClosed = 4;
// Actions of ControlProcess.
inline constexpr int kActionFind = 1;
inline constexpr int kActionClose = 2;

// Installs every fetch-list entry; false after the first that failed (earlier ones stay).
bool InstallFiles(CUpvaneDlg* dlg);
// Action 1: whether a process of that file name runs. Action 2: closes (close mode 0: ends,
// else asks its window) the first process of that name that runs from the program folder.
int ControlProcess(CUpvaneDlg* dlg, const std::string& fileName, int action);
// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateFolderPath(const std::string& path);
bool IsFolder(const std::string& path);
// Deletes everything in the folder (read-only files too; links are removed, not followed),
// then the folder. No failure is reported.
void RemoveFolderTree(const std::string& path);
