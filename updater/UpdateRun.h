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
// The files an update never writes: the key in force, the signed manifest kept beside the
// list, the installed release and the install journal (`rel` as SafeRelativePath gives it).
bool IsReservedName(const std::string& rel);
// Code that runs once installed: an ELF file, a name ending in .so, .exe, .dll or .ocx (any
// case), or a file that replaces an installed one its owner may run.
bool IsCodeFile(const std::string& name, const std::string& stagedPath,
                const std::string& targetPath);

// The box of an update that installs nothing: "更新未安装：" and the reason, with the offer of
// the website.
void RefuseUpdate(CUpvaneDlg* dlg, const std::string& reason);
// The same for a disk without the room: no offer, an installer would need the room too.
void RefuseForDisk(CUpvaneDlg* dlg, const std::string& reason);
// A write that failed for want of room (the disk or the user's quota full).
bool IsDiskFullError(int error);
// The reason of a file that could not be written for want of room.
std::string DiskFullReason(const std::string& rel);
// The room a download of `bytes` needs on the program folder's disk: the staged copies, the
// prepared copies beside the installed files, and a margin for the lists.
std::uint64_t RoomNeeded(std::uint64_t bytes);
// "12.5 MB": a size as the boxes show it.
std::string MegabyteText(std::uint64_t bytes);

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
