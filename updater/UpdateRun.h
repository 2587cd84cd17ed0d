// The update run: the worker that downloads the fetch list into the staging folder, installs
// it, records the new versions and restarts the main program; and its download helpers.
#pragma once

#include <cstdint>
#include <string>

class CUpvaneDlg;

// The worker's procedure; always 0.
unsigned UpdateThreadProc(CUpvaneDlg* dlg);
// True when every fetch-list entry was downloaded (and, for code, verified) or skipped.
bool DownloadFiles(CUpvaneDlg* dlg);
// Every byte from 0x80 of the UTF-8 URL as "%XX" (upper-case hex); the rest as it stands.
std::string EncodeUrl(const std::string& url);

// The two list files, which the run never downloads or installs (exact spelling).
bool IsListFileName(const std::string& name);
// The entry's name as a path below the program folder ("a\b" gives "a/b"), or empty when it
// is refused: absolute, with a colon, a component that is no safe file name, or a folder that
// resolves (through links) outside the program folder.
std::string SafeRelativePath(const std::string& programDir, const std::string& name);
// The files an update never writes: the key in force and the signed manifest kept beside the
// list (`rel` as SafeRelativePath gives it).
bool IsReservedName(const std::string& rel);
// Code that runs once installed: an ELF file, a name ending in .so, .exe, .dll or .ocx (any
// case), or a file that replaces an installed one its owner may run.
bool IsCodeFile(const std::string& name, const std::string& stagedPath,
                const std::string& targetPath);

// The download's progress report for one file.
class CBindCallback {
public:
    explicit CBindCallback(CUpvaneDlg* dlg) : m_pDlg(dlg) {}
    // Shows "已下载:%d%%" (percent of progress in maximum, truncated; 0 for a maximum of 0);
    // returns 0 (S_OK).
    int OnProgress(std::uint64_t progress, std::uint64_t progressMax, std::uint32_t statusCode,
                   const char* statusText);
    int m_nPercent = -1;  // the percent shown last; -1 before the first report

private:
    CUpvaneDlg* m_pDlg;
};
