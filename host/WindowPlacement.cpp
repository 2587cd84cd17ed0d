#include "host/WindowPlacement.h"

#include "host/TopWindows.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/MdiFrame.h"

bool PlaceWindowByMainFrame(plat::Window* window, int mode)
{
    plat::MdiFrame* main = GetMainFrameWindow();
    if (!window || !main) return false;
    if (mode != kPlaceAtMdiTopLeft && mode != kPlaceCentreOnMain && mode != kPlaceAtMdiBottomRight) return false;
    const plat::Rect own = window->windowRect();
    const int width = own.right - own.left, height = own.bottom - own.top;
    int left = 0, top = 0;
    if (mode == kPlaceCentreOnMain) {
        const plat::Rect outer = main->windowRect();
        left = outer.left + (outer.right - outer.left - width) / 2;
        top = outer.top + (outer.bottom - outer.top - height) / 2;
    } else {
        plat::Window* client = main->mdiClient();
        const plat::Rect area = client && client->exists() ? client->clientToScreen(client->clientRect())
                                                           : main->clientToScreen(main->clientRect());
        left = mode == kPlaceAtMdiTopLeft ? area.left : area.right;
        top = mode == kPlaceAtMdiTopLeft ? area.top : area.bottom;
    }
    // A child window is moved in its parent's coordinates.
    plat::Rect target {left, top, left + width, top + height};
    if (plat::Window* parent = window->isChild() ? window->parent() : nullptr) target = parent->screenToClient(target);
    window->moveWindow(target);
    return true;
}
