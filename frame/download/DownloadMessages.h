// The codes and records of "OST_DOWNLOADDATA_MSG" and "DOWNLOAD_KT_MESSAGE" at the child frame,
// and the helpers its handlers use.
#pragma once

#include <memory>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/Messages.h"
#include "common/bindings/ExpressRequest.h"
#include "data/files/DownloadProgress.h"
#include "platform/ui/Messages.h"

class CKtChildFrame;
class CProgressDlg;
struct DataTask;

inline constexpr const char* kDownloadKtMessage = kMsgDownload;

// "OST_DOWNLOADDATA_MSG" wParams (2 is a progress notice, kDownloadProgressParam).
inline constexpr plat::WParam kDataTaskStart = 4;
inline constexpr plat::WParam kDataTaskStartToo = 5;
inline constexpr plat::WParam kDataTaskNotice = kDownloadNoticeParam;
inline constexpr plat::WParam kClientVersionArrived = 9;
inline constexpr plat::WParam kDataTaskFiles = 10;
// Codes of a progress notice.
inline constexpr std::int32_t kNoticePrepare = 0;
inline constexpr std::int32_t kNoticeRunning = 1;
inline constexpr std::int32_t kNoticeTerminate = 2;
inline constexpr std::int32_t kNoticeProgress = 4;
inline constexpr std::int32_t kNoticeProgressToo = 5;
inline constexpr std::int32_t kNoticeInstaller = 9;

// The "DOWNLOAD_KT_MESSAGE" wParams are in host/Messages.h.

// "Compile Drag Data" codes after an express download: imported, then the import's result.
inline constexpr plat::WParam kDragFormulaImported = 0x100D;
inline constexpr plat::WParam kDragFormulaResult = 0x1005;
// The formula library's request that imports a formula file, and the flags of a download's.
inline constexpr std::int32_t kFormulaImportRequest = 0x0910;
inline constexpr std::uint32_t kFormulaImportFlags = 0x4000;
inline constexpr std::uint32_t kFormulaImportFlagBits = 0x11;
inline constexpr int kFolderExternDll = 23;
// The market whose init file is written after a block change.
inline constexpr int kBlockInitMarket = 0x1400;
// A packed download larger than this when expanded is refused.
inline constexpr std::int32_t kMaxExpandedDownload = 100 * 1024 * 1024;

// A packed download (wParam 1000): its lengths and its packed bytes.
struct PackedDownload {
    std::int32_t nReserved = 0;
    std::int32_t nPackedLength = 0;
    std::int32_t nExpandedLength = 0;
    const std::uint8_t* pData = nullptr;
};

// The history-finance task and the routine that runs it (wParam 6's answer).
struct DataTaskBlock {
    void (*pRoutine)(DataTask task) = nullptr;
    DataTask* pTask = nullptr;
};

// The file-answer record: name (256 bytes, GBK) at 24, length at 280, the data from 284.
inline constexpr std::size_t kFileAnswerNameOffset = 24;
inline constexpr std::size_t kFileAnswerNameSize = 256;
inline constexpr std::size_t kFileAnswerLengthOffset = 280;
inline constexpr std::size_t kFileAnswerDataOffset = 284;
std::vector<std::uint8_t> BuildFileAnswer(const std::string& name, const std::string& data);
// False when the record is shorter than its header or than the length it declares.
bool ReadFileAnswer(const std::uint8_t* answer, std::size_t length, std::string& name, std::string& data);

// Expands a packed download into the kept buffer and answers its address; 0 when the record
// or its lengths are missing (the kept buffer stays) or the bytes don't expand to the length.
plat::LParam ExpandPackedDownload(const PackedDownload* record);
const std::vector<std::uint8_t>& GetKeptExpansion();

// Asks, then starts the program folder's installer and leaves; a missing installer does nothing.
// True when the installer started.
bool StartDownloadedInstaller(CKtChildFrame& frame);
// The installer's path (its name a setting, "Setup" by default).
std::string GetInstallerPath();

// The server manager of the operator tools (made through its opener); false without one.
bool OpenServerManager(CKtChildFrame* frame);

// The formula library's import, replaced in tests.
using FormulaImportRunner = std::function<std::intptr_t(const ExpressRequest& request)>;
void SetFormulaImportRunnerForTests(FormulaImportRunner runner);

// The data tasks' progress dialog (null when none).
CProgressDlg* GetDataTaskProgressDlg();
// Destroys the data tasks' progress dialog when there is one, and forgets it.
void ReleaseDataTaskProgressDlg();
// Destroys the one there is and keeps this one as the process-wide progress window (the help
// download's), closed like the data tasks' when the download ends.
void SetDataTaskProgressDlg(std::unique_ptr<CProgressDlg> dialog);
