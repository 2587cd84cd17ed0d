#include "frame/TrayDataFlow.h"

#include "frame/StatusWindow.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/TrayIcon.h"
#include "data/comm/CommDataManager.h"
#include "platform/paint/Bitmap.h"

#include <array>

namespace {

float g_fLastFlowRate = 0.0f;
int g_nTrayAnimationStep = 0;
DataFlowHooks* g_pDataFlowHooks = nullptr;

constexpr int kTrayIconSize = 16;
constexpr TrayFlowIcon kAnimation[3] = {TrayFlowIcon::TrayIconIdle, TrayFlowIcon::TrayIconFlow2, TrayFlowIcon::TrayIconConnected};

DataFlowHooks& dataFlowHooks()
{
    static DataFlowHooks real;
    return g_pDataFlowHooks ? *g_pDataFlowHooks : real;
}

// A round lamp on a dark square: the colour tells the state; the flow steps light the rim.
plat::Icon drawTrayIcon(plat::Color lamp, plat::Color rim)
{
    plat::Bitmap bitmap(kTrayIconSize, kTrayIconSize);
    bitmap.fill(plat::rgb(32, 32, 32));
    const int centre = kTrayIconSize / 2;
    for (int y = 0; y < kTrayIconSize; ++y)
        for (int x = 0; x < kTrayIconSize; ++x) {
            const int dx = x - centre, dy = y - centre, d2 = dx * dx + dy * dy;
            if (d2 <= 25)
                bitmap.setPixel(x, y, lamp);
            else if (d2 <= 42)
                bitmap.setPixel(x, y, rim);
        }
    return plat::Icon(plat::Image(bitmap));
}

} // namespace

const plat::Icon& GetTrayFlowIcon(TrayFlowIcon icon)
{
    static const std::array<plat::Icon, 6> icons = {
        drawTrayIcon(plat::rgb(0, 128, 0), plat::rgb(32, 32, 32)),      // idle
        drawTrayIcon(plat::rgb(0, 200, 0), plat::rgb(255, 255, 0)),     // flowing
        drawTrayIcon(plat::rgb(0, 255, 0), plat::rgb(255, 255, 255)),   // connected
        drawTrayIcon(plat::rgb(255, 160, 0), plat::rgb(32, 32, 32)),    // partly connected
        drawTrayIcon(plat::rgb(220, 0, 0), plat::rgb(32, 32, 32)),      // down
        drawTrayIcon(plat::rgb(128, 128, 128), plat::rgb(32, 32, 32)),  // offline
    };
    return icons[std::size_t(icon)];
}

int DataFlowHooks::CountConnections(int* notConnected) { return GetCommDataManager().CountConnections(notConnected); }

void DataFlowHooks::SetTrayIcon(TrayFlowIcon icon)
{
    plat::TrayIcon* tray = MainFrameTrayIcon(ProgramMainFrame());
    if (!tray || !tray->isShown()) return;
    tray->setIcon(GetTrayFlowIcon(icon));
}

void SetDataFlowHooksForTests(DataFlowHooks* hooks) { g_pDataFlowHooks = hooks; }

void ResetDataFlowForTests()
{
    g_fLastFlowRate = 0.0f;
    g_nTrayAnimationStep = 0;
}

void ShowDataFlow(float rate)
{
    if (FrameStatusWindow* status = MainStatusWindow()) status->SetActivity(rate);
    if (rate == 0.0f && g_fLastFlowRate == 0.0f) return;
    g_fLastFlowRate = rate;
    DataFlowHooks& hooks = dataFlowHooks();
    int notConnected = 0;
    const int connected = hooks.CountConnections(&notConnected);
    TrayFlowIcon icon;
    if (connected <= 0)
        icon = TrayFlowIcon::TrayIconOffline;
    else if (rate == 0.0f)
        icon = TrayFlowIcon::TrayIconIdle;
    else if (rate == 1.0f)
        icon = TrayFlowIcon::TrayIconConnected;
    else if (rate > 0.0f) {
        icon = kAnimation[g_nTrayAnimationStep];
        g_nTrayAnimationStep = (g_nTrayAnimationStep + 1) % 3;
    } else
        icon = notConnected == 0 ? TrayFlowIcon::TrayIconDown : TrayFlowIcon::TrayIconPartial;
    hooks.SetTrayIcon(icon);
}
