// The start-up splash window: Setting/Splash.bmp at the centre of the screen for a moment,
// shown by the main frame's creation only while it is enabled.
#pragma once

#include "platform/paint/Bitmap.h"
#include "platform/ui/Window.h"

class CSplashWnd : public plat::Window {
public:
    static constexpr std::uint32_t kHideTimerId = 1;
    static constexpr std::uint32_t kHideTimerMs = 750;

    ~CSplashWnd() override;

    static void EnableSplashScreen(bool enable);
    static bool IsSplashScreenEnabled();
    // Nothing while disabled or shown already; otherwise makes the one instance and its window
    // (the instance goes again when the window can't be made). True when it shows.
    static bool ShowSplashScreen(plat::Window* parent);
    // Destroys the window and repaints the main window.
    static void HideSplashScreen();
    // The one instance, null when none.
    static CSplashWnd* GetInstance();

    // Loads the picture and makes the visible pop-up over (0, 0) in its size, owned by parent.
    bool Create(plat::Window* parent);

protected:
    int onCreate() override;
    void onPaint(plat::Dc& dc) override;
    void onTimer(std::uint32_t timerId) override;
    void onNcDestroy() override;

private:
    plat::Bitmap m_bitmap;
};
