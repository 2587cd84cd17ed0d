#include "app/SplashWnd.h"

namespace {

bool g_splashEnabled = true;

} // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { g_splashEnabled = enable; }

bool CSplashWnd::IsSplashScreenEnabled() { return g_splashEnabled; }

bool CSplashWnd::ShowSplashScreen(plat::Window* parent) { return g_splashEnabled && parent; }
