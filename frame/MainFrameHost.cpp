#include "frame/MainFrameHost.h"

#include "common/instruments/CodeInfo.h"
#include "host/IndexStripCodes.h"

namespace {

MainFrameHost* g_host = nullptr;

} // namespace

MainFrameHost* GetMainFrameHost() { return g_host; }
void SetMainFrameHost(MainFrameHost* host)
{
    g_host = host;
    // The pages' requests carry the strip's instruments along.
    SetIndexStripCodesSource(host ? IndexStripCodesSource(&MainIndexStripCodes) : IndexStripCodesSource());
}

plat::MdiFrame* ProgramMainFrame() { return g_host ? g_host->MainFrame() : nullptr; }
plat::MdiFrame* AsProgramMainFrame(plat::Window* window) { return g_host ? g_host->AsMainFrame(window) : nullptr; }
MainFrameHost::CompileDataFn MainCompileDataCallbackOf() { return g_host ? g_host->CompileDataCallback() : nullptr; }
std::string MainFrameVersionName() { return g_host ? g_host->VersionName() : std::string(); }

plat::ControlBar* MainFrameFindBar(plat::Window* main, std::uint16_t key)
{
    return g_host ? g_host->FindBar(main, key) : nullptr;
}

MainFrameHost::BarMap* MainFrameBarMap(plat::Window* main) { return g_host ? g_host->GetBarMap(main) : nullptr; }

plat::ControlBar* MainFrameCreateInfoTreeBar(plat::Window* main)
{
    return g_host ? g_host->CreateInfoTreeBar(main) : nullptr;
}

void MainFrameSelectInfoTreePage(plat::ControlBar& bar, int page)
{
    if (g_host) g_host->SelectInfoTreeBarPage(bar, page);
}

void MainFrameUpdateTitle(plat::Window* main, bool addToTitle)
{
    if (g_host) g_host->OnUpdateFrameTitle(main, addToTitle);
}

bool MainFrameRebuildMarketMenus(plat::Window* main) { return g_host && g_host->RebuildMarketMenus(main); }

void MainFrameSetMode(plat::Window* main, std::uint16_t mode)
{
    if (g_host) g_host->SetFrameMode(main, mode);
}

plat::TrayIcon* MainFrameTrayIcon(plat::Window* main) { return g_host ? g_host->GetTrayIcon(main) : nullptr; }

void MainFrameUpdateExternalProgramMenu(plat::Window* main, plat::CmdUi& ui)
{
    if (g_host) g_host->UpdateExternalProgramMenu(main, ui);
}

void MainFrameUpdateStyleTemplateMenu(plat::Window* main, plat::CmdUi& ui, std::uint32_t id)
{
    if (g_host) g_host->UpdateStyleTemplateMenu(main, ui, id);
}

int MainFrameEditPageTabAttributes(plat::Window* main, COstCoolTab& strip)
{
    return g_host ? g_host->EditPageTabAttributes(main, strip) : 0;
}

bool MainFramePageTabStripShown(plat::Window* main) { return g_host && g_host->IsPageTabStripShown(main); }

COstCoolTab* MainFramePageBarTabs(plat::Window* main) { return g_host ? g_host->GetPageBarTabs(main) : nullptr; }

void MainFrameUpdateTabManager(plat::Window* main, bool apply)
{
    if (g_host) g_host->UpdateTabManager(main, apply);
}

bool MainFrameToggleMainToolBar(plat::Window* main) { return g_host && g_host->ToggleMainToolBar(main); }

plat::ControlBar* MainFrameMainToolBarStrip(plat::Window* main)
{
    return g_host ? g_host->GetMainToolBarStrip(main) : nullptr;
}

bool MainFrameToggleDrawToolBar(plat::Window* main) { return g_host && g_host->ToggleDrawToolBar(main); }

plat::ToolBarCtrl* MainFrameDrawToolBar(plat::Window* main) { return g_host ? g_host->GetDrawToolBar(main) : nullptr; }

void MainFrameSetExitFromTray(plat::Window* main, bool on)
{
    if (g_host) g_host->SetExitFromTray(main, on);
}

void MainFrameClose(plat::Window* main)
{
    if (g_host) g_host->OnClose(main);
}

plat::ControlBar* MainFrameCreateStatusStripBar(plat::MdiFrame& frame)
{
    return g_host ? g_host->CreateStatusStripBar(frame) : nullptr;
}

FrameStatusWindow* MainStatusWindow() { return g_host ? g_host->StatusWindow() : nullptr; }

std::vector<CodeInfo> MainIndexStripCodes() { return g_host ? g_host->IndexStripCodes() : std::vector<CodeInfo>(); }

int MainIndexStripAnswer(const std::uint8_t* answer, std::size_t length)
{
    return g_host ? g_host->OnIndexStripAnswer(answer, length) : -1;
}

void MainFrameAlarmTextAnswer(plat::Window* main, const std::uint8_t* answer, std::size_t length)
{
    if (g_host) g_host->OnAlarmTextAnswer(main, answer, length);
}
