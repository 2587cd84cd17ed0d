#include "frame/NewsTicker.h"

#include "frame/StatusWindow.h"
#include "common/AppServices.h"
#include "host/TopWindows.h"
#include "frame/MainFrameHost.h"
#include "frame/requests/FormulaRequests.h"
#include "info/news/ScollNewsCtrl.h"
#include "platform/controls/CmdTarget.h"
#include "platform/frame/MdiFrame.h"
#include "view/OstCoolTab.h"

#include <algorithm>

namespace {

constexpr const char* kShowSection = "system";
constexpr const char* kShowEntry = "滚动条是否显示";
constexpr int kShowUnset = -1;
constexpr std::uint16_t kStatusBarType = 4099;

// The status strip draws its index cells into the floating ticker's caption.
void StatusStripPainter(plat::Dc* dc, plat::Rect* rect, int)
{
    FrameStatusWindow* status = MainStatusWindow();
    if (!dc || !rect || !status) return;
    status->DrawIndexBand(*dc, *rect);
}

bool StatusBarShown(plat::MdiFrame* main)
{
    plat::ControlBar* bar = main ? MainFrameFindBar(main, kStatusBarType) : nullptr;
    return bar && main->isControlBarVisible(*bar);
}

} // namespace

plat::Window* NewsTickerHost(plat::MdiFrame* main)
{
    if (main) {
        if (COstCoolTab* tabs = MainFramePageBarTabs(main); tabs && tabs->exists()) return tabs;
    }
    FrameStatusWindow* status = MainStatusWindow();
    plat::Window* window = status ? status->AsWindow() : nullptr;
    return window && window->exists() ? window : nullptr;
}

CScollNewsCtrl* CreateFrameNewsTicker(plat::MdiFrame* main)
{
    plat::Window* host = NewsTickerHost(main);
    if (!host) return nullptr;
    CScollNewsCtrl* ticker = CScollNewsCtrl::CreateNewsTicker(host, main ? main->id() : 0, "", &StatusStripPainter);
    if (!ticker) return nullptr;
    GetCompileWindows().newsTicker = ticker->id();
    AddTopWindow(ticker, [ticker](const CommEventRecord& record) { ticker->OnCommData(0, &record); });
    const AppServices* app = GetAppServices();
    const int show = app ? app->GetProfileInt(kShowSection, kShowEntry, kShowUnset) : kShowUnset;
    if (show != kShowUnset) ticker->show(show);
    if (FrameStatusWindow* status = MainStatusWindow(); status && host == status->AsWindow()) status->RecalcLayout();
    // The page-tab strip keeps the ticker in its free middle whenever it is sized.
    if (auto* tabs = dynamic_cast<COstCoolTab*>(host)) tabs->SetInnerWindow(ticker);
    return ticker;
}

CScollNewsCtrl* GetNewsTicker()
{
    const plat::WindowId id = GetCompileWindows().newsTicker;
    for (CScollNewsCtrl* t : CScollNewsCtrl::Instances())
        if (t->id() == id) return t;
    return nullptr;
}

bool ToggleNewsTicker(plat::MdiFrame* main)
{
    CScollNewsCtrl* ticker = GetNewsTicker();
    if (!ticker || !main) return false;
    const bool show = !ticker->isVisible();
    ticker->show(show ? plat::SW_SHOW : plat::SW_HIDE);
    main->recalcLayout();
    // The status window places a ticker of its own only when it lays itself out.
    if (FrameStatusWindow* status = MainStatusWindow(); status && ticker->parent() == status->AsWindow())
        status->RecalcLayout();
    if (AppServices* app = GetAppServices()) app->WriteProfileInt(kShowSection, kShowEntry, show ? plat::SW_SHOW : 0);
    return true;
}

void UpdateNewsTickerCommand(plat::MdiFrame* main, plat::CmdUi& ui)
{
    CScollNewsCtrl* ticker = GetNewsTicker();
    if (!ticker || !main) return;
    const bool bar = StatusBarShown(main);
    ui.setCheck(bar && ticker->isVisible() ? 1 : 0);
    ui.enable(bar);
}

void ReleaseNewsTickers()
{
    if (CScollNewsCtrl* ticker = GetNewsTicker()) RemoveTopWindow(ticker);
    GetCompileWindows().newsTicker = 0;
    CScollNewsCtrl::DestroyTickers(nullptr);
}
