// The page's layout around its panes: the tab bar, the right-hand windows and the rectangles
// figures reserve for the windows they host.
#pragma once

#include "platform/paint/Geometry.h"

#include <cstdint>

namespace plat {
class Window;
}

class PaneLayout {
public:
    virtual void RecalcPageLayout(plat::Rect rect, int flag) = 0;
    virtual void ShowTabBar(bool show) = 0;
    // The page's right-hand window of the id; null in pages without one.
    virtual plat::Window* GetRightWindow(int id, plat::Window* window) = 0;
    // The rectangles of the owner window that figures reserve for hosted windows.
    virtual void SetChildRect(std::int32_t id, const plat::Rect& rect) = 0;
    virtual void RemoveChildRect(std::int32_t id) = 0;
    // The strip a rubber band selected on a figure, in logical units.
    virtual void SetSelectionRect(const plat::Rect& rect) = 0;

protected:
    ~PaneLayout() = default;
};
