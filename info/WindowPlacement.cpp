#include "info/WindowPlacement.h"

#include "app/ChildFrames.h"
#include "platform/frame/MdiFrame.h"

bool PlaceWindowByMainFrame(plat::Window* window, int mode)
{
    plat::MdiFrame* main = GetMainFrameWindow();
    if (!window || !main || mode != kPlaceCentreOnMain) return false;
    const plat::Rect outer = main->windowRect();
    const plat::Rect own = window->windowRect();
    const int width = own.right - own.left, height = own.bottom - own.top;
    const int left = outer.left + (outer.right - outer.left - width) / 2;
    const int top = outer.top + (outer.bottom - outer.top - height) / 2;
    window->moveWindow(plat::Rect{left, top, left + width, top + height});
    return true;
}
