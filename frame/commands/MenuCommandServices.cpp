// The program's own services of the main menu's commands.
#include "frame/commands/MenuCommandServices.h"

#include "app/ChildFrames.h"
#include "common/RunLog.h"
#include "data/comm/CommDataManager.h"
#include "data/instruments/BourseRegistry.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/MdiFrame.h"
#include "platform/system/Process.h"
#include "platform/ui/Desktop.h"

namespace {

MenuCommandServices*& installedMenuServices()
{
    static MenuCommandServices* services = nullptr;
    return services;
}

} // namespace

int MenuCommandServices::RunDialog(const std::string& dialogClass, plat::Window*)
{
    WriteRunLog("dialog not available yet: " + dialogClass);
    return plat::IDCANCEL;
}

void MenuCommandServices::ShowWindow(const std::string& windowClass, plat::Window*)
{
    WriteRunLog("window not available yet: " + windowClass);
}

int MenuCommandServices::RunChangePassword(PasswordBlock&, plat::Window* owner)
{
    return RunDialog("CDlgChangePassword", owner);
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

void MenuCommandServices::ClearBourseTable() { ClearAllBourses(); }

MenuCommandServices& GetMenuCommandServices()
{
    static MenuCommandServices program;
    MenuCommandServices* installed = installedMenuServices();
    return installed ? *installed : program;
}

void SetMenuCommandServicesForTests(MenuCommandServices* services) { installedMenuServices() = services; }
