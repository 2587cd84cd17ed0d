// The main frame's shut-down: the close prompts, the programs told or ended, the saved state,
// and the end of the process.
#include "app/mainframe/MainFrame.h"

#include "frame/ChildFrames.h"
#include "app/KtControlApp.h"
#include "app/ReceiveDataQueue.h"
#include "common/settings/FilterMenuPath.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ProcessManager.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "data/comm/CommDataManager.h"
#include "dialogs/DlgClose.h"
#include "dialogs/settings/DlgCloseNote.h"
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"
#include "frame/KtChildFrame.h"
#include "frame/NewsTicker.h"
#include "frame/bars/DialogBarRegistry.h"
#include "info/dialogs/NalStockYjbg.h"
#include "info/news/ScollNewsCtrl.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/ControlBar.h"
#include "platform/frame/HotKey.h"
#include "platform/system/Process.h"
#include "platform/ui/Ipc.h"
#include "view/containers/ViewExternExePage.h"
#include "view/core/ContentItem.h"


namespace {

constexpr const char* kCloseNoteSection = "关闭程序提示设置";
constexpr const char* kCloseNoteKey = "Note";
constexpr const char* kFrameChatSection = "QQ选项";
constexpr const char* kFrameChatQuitKey = "随客户端同步退出";
constexpr const char* kFrameStateFileName = "Brannock.UIstate";
constexpr const char* kSelfFunTempSuffix = ".tmp";
constexpr const char* kProgramLogSuffix = ".klg";
constexpr int kSelfFunSourcesFolder = 46;
// Other programs get a moment to take the notice; the close does not wait for them longer.
constexpr int kCloseNoticeTimeoutMs = 2000;
constexpr int kFrameChatEndGraceMs = 1000;

int closeNoteSetting()
{
    CKtControlApp* app = GetKtControlApp();
    return app ? app->GetProfileInt(kCloseNoteSection, kCloseNoteKey, 0) : 0;
}

// The chat program: told that the main program closes, then ended (only this user's).
void closeChatProgram(plat::WindowId from)
{
    CPublicData* data = GetPublicData();
    UserRightsRecord* rights = data ? data->GetUserRights() : nullptr;
    if (!rights) return;
    const std::uint64_t handle = rights->chatWindow;
    rights->chatWindow = 0;
    if (handle == 0) return;
    const plat::RemoteWindow chat = plat::RemoteWindow::fromHandle(handle);
    if (!chat.valid()) return;
    plat::Ipc::sendCopyData(chat, from, kCopyDataChatClosing, nullptr, 0, nullptr,
                            kCloseNoticeTimeoutMs);
    if (chat.pid != static_cast<std::int64_t>(plat::currentProcessId()))
        plat::endProcess(static_cast<plat::ProcessId>(chat.pid), kFrameChatEndGraceMs);
}

} // namespace

std::string CMainFrame::GetStateFile() const
{
    CKtControlApp* app = GetKtControlApp();
    if (app && !app->m_strStateFile.empty()) return app->m_strStateFile;
    return GetUserDataPath(kFolderSetting) + kFrameStateFileName;
}

void CMainFrame::onClose() { OnClose(); }

void CMainFrame::OnClose()
{
    if (g_bAskOnClose) {
        if (!m_bExitFromTray) {
            if (closeNoteSetting() != 0) {
                CDlgCloseNote note(this);
                if (note.doModal() == plat::IDCANCEL) return;
            }
            // Hidden into the notification area only where there is one to bring it back from.
            if (GetPublicData()->GetOptionInt(kOptionHideOnClose) != 0 && plat::TrayIcon::isAvailable()) {
                show(plat::SW_HIDE);
                return;
            }
        }
        if (GetPublicData()->GetOptionInt(kOptionAskOnClose) != 0) {
            CDlgClose ask(this);
            if (ask.doModal() == plat::IDCANCEL) return;
        }
    }

    plat::RemoteWindow browser;
    if (plat::Ipc::findWindow("", kSiblingBrowserTitle, &browser))
        plat::Ipc::sendCopyData(browser, id(), kCopyDataBrowserClosing, nullptr, 0, nullptr,
                                kCloseNoticeTimeoutMs);
    // The page-tab manager comes with the page framework; none is made yet.
    if (CKtChildFrame* child = GetCurrentChildFrame()) child->EndWebLogin();

    g_bClosing = true;
    m_bClosing = true;
    SaveBarState();
    SaveDrawToolBarPos();
    CloseLinkedPrograms();
    m_trayIcon.remove();
    // The research windows' workers end before the process does.
    CloseResearchReportWindows();
    ForceExitProcess(plat::currentProcessId());

    // Only when the process could not end itself: the framework's own close path.
    show(plat::SW_HIDE);
    if (CScollNewsCtrl* ticker = GetNewsTicker(); ticker && ticker->exists()) ticker->show(plat::SW_HIDE);
    GetCommDataManager().CloseAllConnections();
    for (auto& [key, bar] : m_mapBars)
        if (bar && bar->exists()) bar->destroy();
    m_mapBars.clear();
    GetCommDataManager().CloseAllConnections();
    GetReceiveDataQueue().Stop();
    ReleaseInsertContentMenus();
    plat::unregisterHotKey(id(), kHotKeyBoss);
    plat::MdiFrame::onClose();
}

bool CMainFrame::SaveBarState()
{
    const std::string path = GetStateFile();
    if (saveBarState(path)) return true;
    WriteRunLog("界面状态保存失败: " + path);
    return false;
}

bool CMainFrame::RestoreBarState()
{
    const std::string path = GetStateFile();
    if (!plat::fileExists(path)) return false;
    if (!GetMainToolBarStrip())
        if (plat::ControlBar* bar = CreateDialogBar(&m_mapBars, this, nullptr, kBarTypeMainBar))
            showControlBar(*bar, false);
    if (!loadBarState(path)) {
        WriteRunLog("界面状态读取失败: " + path);
        return false;
    }
    recalcLayout();
    return true;
}

void CMainFrame::CloseLinkedPrograms()
{
    if (IniGetIntDef(kFrameChatSection, kFrameChatQuitKey, 1, GetFilterMenuCfgPath()) != 0)
        closeChatProgram(id());
    CloseTradingClient();
    // Only a library the session loaded hears of the end; loading it now would only end the
    // program with the missing library's status when it is not there.
    if (ApiCompileInstance() && ApiCompileInstance()->IsLoaded()) SendExpressRequest(kExpressClosing, true);
    // The programs the external-program pages started end with the program.
    CViewExternExePage::KillAllExternalPrograms();
    DeleteFilesByPattern(GetUserDataPath(kSelfFunSourcesFolder), kSelfFunTempSuffix);
    DeleteFilesByPattern(GetProgramDir(), kProgramLogSuffix);
}

void CMainFrame::CloseTradingClient()
{
    if (auto* order = dynamic_cast<CDlgToolBarInfoXiaDan*>(FindBar(kOrderEntryBarKey)))
        order->CloseClient();
}

bool CMainFrame::CloseOtherFrames(plat::Window* keep)
{
    plat::Window* main = GetKtControlApp() ? GetKtControlApp()->GetMainWnd() : nullptr;
    for (CKtChildFrame* frame : GetChildFrameList()) {
        if (!frame || !frame->exists() || frame == keep || frame == main) continue;
        plat::sendMessage(frame->id(), plat::WM_CLOSE, 0, 0);
    }
    return true;
}
