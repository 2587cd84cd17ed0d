// The program's own services of the main menu's commands.
#include "frame/commands/MenuCommandServices.h"

#include "frame/ChildFrames.h"
#include "host/FrameAppHost.h"
#include "common/settings/CommSettingsRecords.h"
#include "common/settings/KtConfigBase.h"
#include "dialogs/accounts/DlgChangePassword.h"
#include "frame/KtChildFrame.h"
#include "frame/KtChildFrameMap.h"
#include "host/DialogOpeners.h"
#include "host/CommandIds.h"
#include "info/InfoBrowser.h"
#include "view/ViewCutPage.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "data/comm/CommDataManager.h"
#include "common/instruments/BourseRegistry.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/MdiFrame.h"
#include "platform/system/Process.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

MenuCommandServices*& installedMenuServices()
{
    static MenuCommandServices* services = nullptr;
    return services;
}

} // namespace

int MenuCommandServices::RunDialog(const std::string& dialogClass, plat::Window* owner)
{
    return OpenDialog(dialogClass, owner, true);
}

int MenuCommandServices::RunGoToTimeDialog(plat::Window* owner, int* date)
{
    if (date)
        *date = 0;
    // The dialog answers the chosen moment in the minute form.
    std::string answer;
    const int result = OpenDialog("CDlgGoToScheduleTime", owner, true, &answer);
    if (date && result == plat::IDOK)
        *date = int(std::strtoul(answer.c_str(), nullptr, 10));
    return result;
}

void MenuCommandServices::ShowWindow(const std::string& windowClass, plat::Window* owner)
{
    OpenDialog(windowClass, owner, false);
}

int MenuCommandServices::RunChangePassword(PasswordBlock& block, plat::Window* owner)
{
    static_assert(CDlgChangePassword::kRecordSize == kPasswordBlockSize);
    CDlgChangePassword dialog(owner);
    const auto* name = reinterpret_cast<const char*>(block.data());
    dialog.SetUserName(std::string(name, strnlen(name, CDlgChangePassword::kFieldSize)));
    const int result = dialog.DoModal();
    if (result == plat::IDOK)
        std::copy(dialog.Record().begin(), dialog.Record().end(), block.begin());
    return result;
}

int MenuCommandServices::RunDataDownload(plat::Window* owner, int)
{
    return RunDialog("CDataDownloadTempl", owner);
}

void MenuCommandServices::PostAppThreadMessage(plat::MsgId msg)
{
    // The main window stands for the application thread's message queue.
    if (plat::MdiFrame* main = GetMainFrameWindow()) main->post(msg, 0, 0);
}

bool MenuCommandServices::OpenUrl(const std::string& url) { return plat::openUrl(url); }

bool MenuCommandServices::StartProgram(const std::string& program, std::string* error)
{
    return plat::startDetachedProcess(program, {}, {}, error).has_value();
}

std::string MenuCommandServices::FindProgram(const std::vector<std::string>& names)
{
    return plat::findFirstProgram(names, GetProgramDir());
}

int MenuCommandServices::StockSessionState()
{
    constexpr int kStockConnectionKind = 1;
    CommConnection* connection = GetCommDataManager().GetConnection(kStockConnectionKind);
    if (!connection) return -1;
    return connection->IsConnected() ? 1 : 0;
}

void MenuCommandServices::RunStockBatch()
{
    // The batched requests go out with the connection's next send; nothing is held back here.
    WriteRunLog("stock connection: batched requests handed on");
}

// The tables are dropped, not deleted: the shown pages and the quote table keep their records
// until they are filled from the new tables, and their timers run on during the download.
void MenuCommandServices::ClearBourseTable() { ForgetAllBourses(); }

int MenuCommandServices::RunCommSettings()
{
    CCommDataManager& manager = GetCommDataManager();
    CommConnection* connection = manager.GetConnection(CountEnabledMarkets());
    if (!connection) return -1;
    constexpr int kSettingsDialogFlags = 2;
    manager.SetAutoTimerFlag(0);
    const int changed = connection->SetCommOptions(kSettingsDialogFlags, 0, 0);
    manager.SetAutoTimerFlag(1);
    return changed != 0 ? 1 : 0;
}

void OpenCommSettings(CKtChildFrame& frame)
{
    constexpr int kDownloadAfterConnect = 1;
    MenuCommandServices& services = GetMenuCommandServices();
    CommSiteInfo& site = CommSiteRecord();
    const CommSiteInfo before = site;
    const int changed = services.RunCommSettings();
    if (changed < 0) return;
    CKtConfigBase config;
    config.ReadSiteInfo(site, CommIniPath());
    if (changed == 0 || before.bytes == site.bytes) return;
    plat::Window* main = mainWindowOf(frame);
    if (!main) return;
    main->send(plat::WM_COMMAND, kCmdConnect, 0);
    services.ClearBourseTable();
    services.RunDataDownload(main, kDownloadAfterConnect);
    main->send(plat::WM_COMMAND, kCmdReinitialise, 0);
}

CViewCutPage* OpenStockInNewFrame(CKtChildFrame& frame, CViewCutPage* page)
{
    constexpr std::uint16_t kDefaultPage = 0xFFFF;  // -1: the default page of the instrument
    if (!page) page = frame.GetActivePage();
    StockUserInfo* stock = page ? page->GetCurrentStock() : nullptr;
    CKtChildFrame* opened = OpenChildFrame(kDefaultPage, nullptr, 1);
    CViewCutPage* newPage = opened ? opened->GetActivePage() : nullptr;
    if (!newPage) return nullptr;
    if (stock) newPage->SetCurrentStock(stock);
    return newPage;
}

MenuCommandServices& GetMenuCommandServices()
{
    static MenuCommandServices program;
    MenuCommandServices* installed = installedMenuServices();
    return installed ? *installed : program;
}

void SetMenuCommandServicesForTests(MenuCommandServices* services) { installedMenuServices() = services; }

void MenuCommandServices::RefreshCurrentTechChart()
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
    if (page && page->ShownFigures().tech) page->InvalidateObject(page->ShownFigures().tech);
}

void MenuCommandServices::OpenInfoBrowser(plat::Window* owner, const std::string& title,
                                          const std::vector<InfoIndexRecord>& records, int kind)
{
    OpenInfoRecordsBrowser(owner, title, records, kind);
}

void MenuCommandServices::RunMenuAction(const std::string& action) { WriteRunLog("menu action: " + action); }
