#include "app/SplashWnd.h"

#include "frame/ChildFrames.h"
#include "common/DrawHelpers.h"
#include "common/FolderBuilder.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

#include <memory>

namespace {

constexpr const char* kSplashPictureFile = "Splash.bmp";

bool g_splashEnabled = false;
std::unique_ptr<CSplashWnd> g_pSplashWnd;
// An instance whose window has gone: freed at the next call, never inside its own handlers.
std::unique_ptr<CSplashWnd> g_pSplashGone;

} // namespace

CSplashWnd::~CSplashWnd()
{
    if (exists()) destroy();
}

void CSplashWnd::EnableSplashScreen(bool enable) { g_splashEnabled = enable; }

bool CSplashWnd::IsSplashScreenEnabled() { return g_splashEnabled; }

CSplashWnd* CSplashWnd::GetInstance() { return g_pSplashWnd.get(); }

bool CSplashWnd::ShowSplashScreen(plat::Window* parent)
{
    g_pSplashGone.reset();
    if (!g_splashEnabled || g_pSplashWnd) return false;
    g_pSplashWnd = std::make_unique<CSplashWnd>();
    if (!g_pSplashWnd->Create(parent)) {
        g_pSplashWnd.reset();
        return false;
    }
    g_pSplashWnd->updateWindow();
    return true;
}

void CSplashWnd::HideSplashScreen()
{
    if (g_pSplashWnd && g_pSplashWnd->exists()) g_pSplashWnd->destroy();
    if (plat::Window* main = GetMainFrameWindow(); main && main->exists()) main->updateWindow();
}

bool CSplashWnd::Create(plat::Window* parent)
{
    if (LoadBmpFile(m_bitmap, GetUserDataPath(kFolderSetting) + kSplashPictureFile, nullptr) == 0)
        return false;
    const plat::Rect rect{0, 0, m_bitmap.width(), m_bitmap.height()};
    return createPopup(parent ? parent->id() : 0, rect, plat::WS_POPUP | plat::WS_VISIBLE);
}

int CSplashWnd::onCreate()
{
    const plat::Size screen = plat::screenSize();
    const plat::Size size = m_bitmap.size();
    moveWindow(plat::Rect{(screen.cx - size.cx) / 2, (screen.cy - size.cy) / 2,
                    (screen.cx - size.cx) / 2 + size.cx, (screen.cy - size.cy) / 2 + size.cy});
    setTimer(kHideTimerId, kHideTimerMs);
    return 0;
}

void CSplashWnd::onPaint(plat::Dc& dc) { dc.drawBitmap(0, 0, m_bitmap); }

void CSplashWnd::onTimer(std::uint32_t timerId)
{
    if (timerId == kHideTimerId) HideSplashScreen();
}

void CSplashWnd::onNcDestroy()
{
    if (g_pSplashWnd.get() == this) g_pSplashGone = std::move(g_pSplashWnd);
}
