// The child frame's download messages, data tasks, downloaded formulas and upgrade commands.
#include "frame/KtChildFrame.h"

#include "frame/ChildFrames.h"
#include "host/FrameAppHost.h"
#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "common/blocks/BlockMarket.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "data/files/DownloadProgress.h"
#include "common/instruments/BourseLoader.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/KtBourseInfo.h"
#include "dialogs/ProgressDlg.h"
#include "dialogs/trading/RadarEvent.h"
#include "frame/download/DataTask.h"
#include "frame/download/DownloadMessages.h"
#include "frame/download/HttpDownload.h"
#include "frame/download/UpgradeCheck.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "platform/base/Text.h"
#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/MdiFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr const char* kProgressPrepareText = "准备...";
constexpr const char* kProgressRunningText = "进行中...";
constexpr const char* kProgressTerminateText = "终止...";
constexpr const char* kDataTaskStopQuestion = "当前正在处理...，是否终止？";
constexpr const char* kDataTaskStopCaption = "提示：";
constexpr const char* kDownloadedFormulaName = "fun.fun";
constexpr const char* kHisFinanceTaskFile = "hisfinance.dat";
// The markets whose instruments tell that the stock list is loaded.
constexpr int kDownloadStockMarkets[] = {0x1100, 0x1200};

std::unique_ptr<CProgressDlg> g_progressDlg;
DataTask g_hisFinanceTask;
DataTaskBlock g_hisFinanceBlock;

std::mutex g_downloadHooksMutex;
FormulaImportRunner g_formulaImport;

bool DownloadFrameHasStocks()
{
    for (int market : kDownloadStockMarkets)
        if (const CKtBourseInfo* b = FindBourseOfMarket(market); b && b->GetStockCount() > 0)
            return true;
    return false;
}

plat::WindowId DownloadMainWindow(const plat::Window* frame)
{
    if (plat::MdiFrame* main = GetMainFrameWindow(); main && main->exists())
        return main->id();
    return frame ? frame->id() : 0;
}

// Hands a formula-file import to the formula library; its answer, 0 without a library.
std::intptr_t RunFormulaImport(const std::string& path, std::int32_t flags, std::int32_t value)
{
    ExpressRequest request;
    request.text = path.c_str();
    request.kind = kFormulaImportRequest;
    request.value = flags;
    request.reserved[0] = value;
    FormulaImportRunner hook;
    {
        std::lock_guard lock(g_downloadHooksMutex);
        hook = g_formulaImport;
    }
    if (hook)
        return hook(request);
    CApiCompile* api = ApiCompileInstance();
    return api ? api->OpenExpressIfBound(0, &request) : 0;
}

}  // namespace

void SetFormulaImportRunnerForTests(FormulaImportRunner runner)
{
    std::lock_guard lock(g_downloadHooksMutex);
    g_formulaImport = std::move(runner);
}

CProgressDlg* GetDataTaskProgressDlg() { return g_progressDlg.get(); }

void ReleaseDataTaskProgressDlg() { g_progressDlg.reset(); }

void SetDataTaskProgressDlg(std::unique_ptr<CProgressDlg> dialog)
{
    g_progressDlg.reset();
    g_progressDlg = std::move(dialog);
}

plat::LParam CKtChildFrame::OnDownloadDataMessage(plat::WParam w, plat::LParam l)
{
    switch (w) {
    case kDownloadProgressParam: {
        const auto* notice = reinterpret_cast<const DownloadProgress*>(l);
        if (!notice)
            return 0;
        switch (notice->kind) {
        case kNoticePrepare:
            if (!g_progressDlg || !g_progressDlg->exists()) {
                g_progressDlg.reset();
                auto dlg = std::make_unique<CProgressDlg>(nullptr, nullptr);
                if (dlg->Create())
                    g_progressDlg = std::move(dlg);
            }
            if (g_progressDlg) {
                g_progressDlg->SetStatusText(kProgressPrepareText);
                g_progressDlg->cancelKind = CProgressDlg::kModeDataTask;
                g_progressDlg->m_pTaskFlag = &DataTaskBusyFlag();
            }
            DataTaskBusyFlag() = 1;
            return reinterpret_cast<plat::LParam>(&DataTaskBusyFlag());
        case kNoticeRunning:
            if (g_progressDlg)
                g_progressDlg->SetStatusText(kProgressRunningText);
            return 0;
        case kNoticeTerminate:
            if (g_progressDlg) {
                g_progressDlg->SetStatusText(kProgressTerminateText);
                g_progressDlg.reset();
            }
            return 0;
        case kNoticeProgress:
        case kNoticeProgressToo:
            if (g_progressDlg) {
                const auto done = static_cast<std::uint32_t>(notice->position);
                const auto total = static_cast<std::uint32_t>(notice->total);
                // A total of 0 (nothing announced yet) shows an empty bar, not a division by 0.
                const double fraction = total ? static_cast<double>(done) / total : 0.0;
                if (!g_progressDlg->isVisible())
                    g_progressDlg->show(plat::SW_SHOW);
                char text[64];
                std::snprintf(text, sizeof text, "进行中: %i / %i", notice->position, notice->total);
                g_progressDlg->SetStatusText(text);
                g_progressDlg->SetProgressPos(fraction);
            }
            return 0;
        case kNoticeInstaller:
            StartDownloadedInstaller(*this);
            return 0;
        default:
            return 0;
        }
    }
    case kDataTaskStart:
    case kDataTaskStartToo:
        Downloads().StartDataTask(reinterpret_cast<DataTask*>(l));
        return 0;
    case kDataTaskNotice:
        if (const auto* notice = reinterpret_cast<const DataTaskNotice*>(l))
            ShowFrameNotice(notice->strText, 0);
        return 0;
    case kClientVersionArrived:
        send(plat::WM_COMMAND, ID_UPGRADE_AUTOMATIC, 0);
        return 1;
    case kDataTaskFiles:
        if (auto* task = reinterpret_cast<DataTask*>(l)) {
            task->wFlags = kDataTaskFileList;
            if (task->hWnd == 0)
                task->hWnd = id();
            Downloads().StartDataTask(task);
        }
        return 0;
    default:
        return 0;
    }
}

void FrameDownloads::StartDataTask(DataTask* task)
{
    if (!task)
        return;
    if (DataTaskBusyFlag().load() != 0) {
        const int answer = plat::messageBox(DownloadMainWindow(&m_frame), kDataTaskStopQuestion, kDataTaskStopCaption,
                                            plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2);
        if (answer == plat::IDYES)
            DataTaskBusyFlag() = 0;  // the running task stops at its next look
        return;
    }
    // The worker gets its own copy: the sender's record may go as soon as the message returns.
    DataTask copy = *task;
    task->wFlags &= static_cast<std::uint16_t>(~kDataTaskPending);
    copy.wFlags &= static_cast<std::uint16_t>(~kDataTaskPending);
    if (!plat::isWindow(copy.hWnd))
        copy.hWnd = m_frame.id();
    try {
        std::thread(DataTaskThread, std::move(copy)).detach();
    } catch (const std::system_error&) {
    }
}

plat::LParam CKtChildFrame::OnDownloadMessage(plat::WParam w, plat::LParam l)
{
    switch (w) {
    case kReloadFinance:
        if (DownloadFrameHasStocks())
            LoadCurFinance({});
        return 0;
    case kReloadExRights:
        if (DownloadFrameHasStocks())
            LoadExRightData({});
        return 0;
    case kBlocksChanged:
        BuildBlockMarket(true);
        SaveBourseInitFileOfMarket(kBlockInitMarket);
        return 0;
    case kImportFormulaFile:
        if (const auto* path = reinterpret_cast<const char*>(l))
            RunFormulaImport(path, 0, 0);
        return 0;
    case kFormerNamesChanged:
        LoadFormerNames(false);
        SaveBourseInitFileOfMarket(kBlockInitMarket);
        return 0;
    case kAskDataManager:
        return 0;  // the local store's data manager is not reachable from the frame yet
    case kAskHisFinanceTask:
        g_hisFinanceTask = DataTask{};
        g_hisFinanceTask.wFlags = kDataTaskHisFinance | kDataTaskOneFile;
        g_hisFinanceTask.hWnd = static_cast<plat::WindowId>(l);
        g_hisFinanceTask.strPath = GetUserDataPath(kFolderSetting) + kHisFinanceTaskFile;
        g_hisFinanceTask.cOptions[0] = 3;
        g_hisFinanceBlock = {DataTaskThread, &g_hisFinanceTask};
        return reinterpret_cast<plat::LParam>(&g_hisFinanceBlock);
    case kExpandPacked:
        return ExpandPackedDownload(reinterpret_cast<const PackedDownload*>(l));
    case kImportDownloadedFormula:
        Downloads().ImportDownloadedFormula(w, reinterpret_cast<const HttpResult*>(l));
        return 0;
    case kImportExpressFormula: {
        const int result = Downloads().ImportDownloadedFormula(w, reinterpret_cast<const HttpResult*>(l));
        if (result != 0) {
            const plat::WindowId main = DownloadMainWindow(this);
            const plat::MsgId drag = plat::registerMessage(kMsgCompileDragData);
            plat::sendMessage(main, drag, kDragFormulaImported, 0);
            plat::sendMessage(main, drag, kDragFormulaResult, result);
        }
        return 0;
    }
    default:
        return 0;
    }
}

int FrameDownloads::ImportDownloadedFormula(plat::WParam /*w*/, const HttpResult* result)
{
    if (!result)
        return 0;
    const std::vector<std::uint8_t> answer = BuildFileAnswer(kDownloadedFormulaName, result->body);
    std::intptr_t out = 0;
    if (!SaveServerPlugin(answer.data(), answer.size(), result->nReserved, &out, kFormulaImportFlags))
        return 0;
    return static_cast<int>(out);
}

bool FrameDownloads::SaveServerPlugin(const std::uint8_t* answer, std::size_t length, std::int32_t value,
                                     std::intptr_t* out, std::uint32_t flags)
{
    std::string name;
    std::string data;
    if (!ReadFileAnswer(answer, length, name, data))
        return false;
    // The name comes from a server: one plain file name inside the plug-in folder.
    if (!plat::isSafeFileName(name))
        return false;
    const std::string path = GetUserDataPath(kFolderExternDll) + name;
    const bool formula = name.size() >= 4 && plat::equalsNoCase(std::string_view(name).substr(name.size() - 4), ".fun");
    if (!formula) {
        // A plug-in: the marked header with the answer's first bytes, then its data.
        PluginFileHeader header;
        InitPluginFileHeader(header);
        std::memcpy(header.data() + kPluginMarkerSize, answer, std::min(length, kPluginRecordSize));
        std::string file(reinterpret_cast<const char*>(header.data()), header.size());
        file += data;
        return plat::writeFileAtomic(path, file);
    }
    if (!plat::writeFileAtomic(path, data))
        return false;
    const std::intptr_t imported = RunFormulaImport(path, static_cast<std::int32_t>(flags | kFormulaImportFlagBits), value);
    if (out)
        *out = imported;
    plat::removeFile(path);
    return true;
}

int FrameDownloads::CheckUpgrade(int mode) { return RunUpgradeCheck(mode, &m_frame); }

void FrameDownloads::OnMakeVersionFile()
{
    std::vector<OstFileVersion> list;
    WriteVersionFile(list, 1, &m_frame);
}

bool FrameDownloads::OnServerManager()
{
    if (!IsServerMode())
        return false;
    return OpenServerManager(&m_frame);
}

bool IsDownloadCommand(std::uint32_t id)
{
    return id == ID_UPGRADE_AUTOMATIC || id == ID_UPGRADE_FROM_MENU || id == kCmdMakeVersionFile ||
           id == kCmdServerManager;
}

bool FrameDownloads::RouteDownloadCommand(std::uint32_t id)
{
    switch (id) {
    case ID_UPGRADE_AUTOMATIC:
        CheckUpgrade(kUpgradeAutomatic);
        return true;
    case ID_UPGRADE_FROM_MENU:
        CheckUpgrade(kUpgradeFromMenu);
        return true;
    case kCmdMakeVersionFile:
        OnMakeVersionFile();
        return true;
    case kCmdServerManager:
        OnServerManager();
        return true;
    default:
        return false;
    }
}
