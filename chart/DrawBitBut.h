// A strip of bitmap buttons drawn inside a window (the grid's zoom button, chart title buttons).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/paint/Bitmap.h"
#include "platform/paint/Geometry.h"

namespace plat {
class Dc;
class Window;
}

// One button of the strip, made from its six-field description.
struct DrawBitButton {
    std::string bitmapFile;  // file name under the program's images folder
    int state = 0;
    int commandId = 0;
    std::string flag;
    std::string tip;
    plat::Rect rect;          // where it was drawn last
    plat::Bitmap bitmap;      // empty when the file could not be read
};

class CDrawBitBut {
public:
    CDrawBitBut() = default;
    CDrawBitBut(const CDrawBitBut&) = delete;
    CDrawBitBut& operator=(const CDrawBitBut&) = delete;

    // "file,state,command,flag,,tip": the new button, null when the text has fewer than six
    // fields, no file name or no command id.
    DrawBitButton* AddBitmapButton(const std::string& spec);
    // Non-zero when a button lies under the point (its tip is the one to show).
    int HitTestTip(int x, int y, plat::Window* view);
    // Draws the buttons right to left in rect; the width used plus 5.
    int DrawBitmapButtons(plat::Dc& dc, const plat::Rect& rect);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    DrawBitButton* GetButton(int index) const;
    // The hover and press rectangles of the strip.
    plat::Rect m_rcHover;
    plat::Rect m_rcPressed;

private:
    std::vector<std::unique_ptr<DrawBitButton>> m_buttons;
};
