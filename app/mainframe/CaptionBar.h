// The main frame's menu bar drawn as its title bar: the painters of its face and title, its
// mouse, hover and leave handling, the chart pages' title bar and the skin-image helpers.
#pragma once

#include "platform/frame/MenuBarHooks.h"
#include "platform/paint/Geometry.h"

#include <cstdint>
#include <string>

namespace plat {
class Bitmap;
class Dc;
class Window;
}

// Drawing modes of the menu bar.
inline constexpr int kMenuBarModeCaption = 0;
inline constexpr int kMenuBarModeHidden = 3;
inline constexpr int kMenuBarModePlain = 4;
// Skin numbers of the caption painters: the dark colour template's, the others', and the one
// the plain background always takes.
inline constexpr int kCaptionSkinDark = 4;
inline constexpr int kCaptionSkinNormal = 2;
// Flags of the chart title bar: the maximise and the restore image.
inline constexpr std::uint32_t kChartTitleMaximise = 0x2000;
inline constexpr std::uint32_t kChartTitleRestore = 0x1000;

// The title the caption draws (the status window sets it at start-up).
const std::string& GetMainTitleText();
void SetMainTitleText(const std::string& title);

// 4 with the colour template "黑色经典", else 2 (read at each paint).
int GetCaptionSkinNumber();

// Mode 4: "menu_back.bmp" of skin 2 over the main frame's client width; 1, 0 without a Dc.
int PaintMenuBarBackground(plat::Dc* dc, plat::Rect rect);
// Mode 0: background, middle and end plates, the centred title and the caption buttons; 1 when
// painted, 0 when the Dc or a plate image is missing (the bar's own face stays then).
// itemsRight: where the menu items end; the title keeps right of them (0: no items).
int PaintMainCaption(plat::Dc* dc, plat::Rect rect, int variant = 0, int itemsRight = 0);
// Where the last paint put the title (empty when it had no room).
plat::Rect GetMainTitleRect();
// Where the menu items ended at that paint.
int GetMenuItemsRight();
// message WM_MOUSEMOVE, WM_LBUTTONDOWN or WM_LBUTTONDBLCLK at (x, y) of the bar; 1 when consumed.
int OnCaptionMouse(plat::Window* bar, std::uint32_t keyFlags, int x, int y, plat::Rect rect,
                   std::uint32_t message);
// The caption buttons' hot flags follow the pointer; 0.
int OnCaptionHover(int x, int y);
int OnCaptionLeave();
// The process-wide top-title strip (section "Top" of TopTitleButton.cfg, loaded on the first
// call) painted from the right into the rectangle; the strip's paint result (0 without a Dc).
int PaintTopTitleButtons(plat::Dc* dc, plat::Rect rect);
// The strip's hover, press and double click; 1 when a button took the event, 0 before the
// strip was loaded.
int OnTopTitleMouse(plat::Window* bar, std::uint32_t keyFlags, int x, int y, plat::Rect rect,
                    std::uint32_t message);
// "title_Chart.bmp" of Setting/ stretched over the rectangle, with the maximise (0x2000) or
// restore (0x1000) image centred in its last 32 pixels; 0 without a Dc or the bar image.
int DrawChartTitleBar(plat::Dc* dc, plat::Rect rect, std::uint32_t flags);
// The whole bitmap stretched into the target rectangle through the memory Dc.
void StretchBitmap(plat::Dc& target, plat::Dc& memory, int x, int y, int width, int height,
                   const plat::Bitmap& bitmap, plat::Size size);

// The title bar's plates (menu_back.bmp, title_Mid.bmp, title_LeftRight.bmp) of skins 2 and 4
// that are missing are drawn and saved (first start); the number written.
int EnsureCaptionBarSkins();

// The cached caption and chart-title images are loaded again at the next paint.
void ResetCaptionBitmaps();

// The hooks the main frame's standard menu bar is given.
class CCaptionBarHooks : public plat::MenuBarHooks {
public:
    bool paint(plat::Dc& dc, const plat::Rect& bar) override;
    // The face, then the top-title strip in the free part between the items and the caption
    // buttons.
    bool paintFace(plat::Dc& dc, const plat::Rect& bar, int itemsRight) override;
    bool mouse(std::uint32_t keyFlags, plat::Point pt, const plat::Rect& bar,
               plat::MsgId msg) override;
    void hover(plat::Point pt) override;
    void leave() override;
};
CCaptionBarHooks& GetCaptionBarHooks();
