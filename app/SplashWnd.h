// The start-up splash window: shown by the main frame's creation only while it is enabled.
#pragma once

namespace plat {
class Window;
}

class CSplashWnd {
public:
    static void EnableSplashScreen(bool enable);
    static bool IsSplashScreenEnabled();
    // Shows the splash over the parent when enabled; the picture comes with the splash
    // window itself, so nothing is shown yet. True when it would show.
    static bool ShowSplashScreen(plat::Window* parent);
};
