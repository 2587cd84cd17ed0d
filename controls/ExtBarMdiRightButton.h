// The program's changes to the menu bar's caption buttons of the tracked child frame: skin
// bitmaps for minimise, maximise/restore and close, a size grown to the close bitmap, and
// clicks that act on the main frame.
#pragma once

#include "platform/frame/CaptionButtons.h"

#include <string>

// The colour template whose caption buttons come from face 4 (others: face 2).
inline constexpr const char* kDarkColourTemplate = "黑色经典";
inline constexpr int kDarkCaptionFace = 4;
inline constexpr int kCaptionFace = 2;
// The bitmap whose size the buttons grow to (always of face 2), and what they lose then.
inline constexpr const char* kCaptionSizeBitmap = "关闭2.bmp";
inline constexpr int kCaptionSizeShrink = 2;

class CExtBarMdiRightButton : public plat::CaptionButtonHooks {
public:
    void measure(plat::Size& size) override;
    bool paint(plat::Dc& dc, const plat::CaptionButtonInfo& button) override;
    bool click(const plat::CaptionButtonInfo& button, plat::Point screenPt) override;

    // 4 with the colour template "黑色经典", else 2 (read each time).
    static int GetCaptionFace();
    // The bitmap of a button in its state; empty for the help and the single maximise button.
    static std::string GetBitmapName(plat::CaptionButtonKind kind, bool hot, bool mainZoomed);
};

// The one set of hooks the main frame's menu bar uses.
CExtBarMdiRightButton& GetMdiRightButtonHooks();
