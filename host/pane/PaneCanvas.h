// The window a pane draws in: its logical mapping, the draw rectangle, repainting and popup
// menus. A figure that only draws itself needs no more of its page than this.
#pragma once

#include "controls/BitButtonView.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

namespace plat {
class Menu;
}

class PaneCanvas : public BitButtonView {
public:
    virtual void LPtoDPPoint(plat::Point* pt) = 0;
    virtual void DPtoLPRect(plat::Rect* rc) = 0;
    virtual void DPtoLPPoint(plat::Point* pt) = 0;
    // The drawing rectangle: the client area less the top bar, in logical units.
    virtual void GetViewRect(plat::Rect* rc) = 0;
    virtual void SetScrollSizes(int mode, int cx, int cy) = 0;
    virtual void EraseRect(plat::Dc* dc, plat::Rect rect) = 0;
    // Repaints the rectangle of the page's window from its memory bitmap.
    virtual void PaintRectFromMemory(plat::Rect rect) = 0;
    virtual plat::WindowId GetViewHwnd() = 0;
    virtual int TrackPopup(const void* source, int x, int y, plat::Menu* menu, plat::Window* owner,
        int flags = 0, void* extra = nullptr) = 0;
};
