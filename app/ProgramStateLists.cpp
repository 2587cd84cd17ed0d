#include "app/ProgramStateLists.h"

#include "app/ProgramStateLine.h"
#include "frame/ChildFrames.h"
#include "platform/frame/MdiFrame.h"
#include "platform/controls/ListBox.h"
#include "platform/ui/WindowList.h"

#include <algorithm>

namespace {

constexpr int kMostItems = 60;
constexpr int kMostDepth = 4;

void DescribeLists(std::string& out, const std::string& dialog, plat::Window& parent, int depth)
{
    if (depth > kMostDepth) return;
    for (plat::Window* child : parent.children()) {
        if (!child || !child->isVisible()) continue;
        if (auto* list = dynamic_cast<plat::ListBox*>(child)) {
            const plat::Rect view = list->clientRect();
            const int count = list->getCount();
            for (int i = std::max(0, list->getTopIndex()), shown = 0; i < count && shown < kMostItems; ++i, ++shown) {
                plat::Rect r;
                if (!list->getItemRect(i, &r) || r.top >= view.bottom) break;
                const plat::Point at = list->clientToScreen(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                AddStateLine(out, "listitem",
                             dialog + "|" + std::to_string(list->controlId()) + "|" + list->getText(i) + "|" +
                                 std::to_string(at.x) + "," + std::to_string(at.y) + (list->getSel(i) ? "|selected" : ""));
            }
        }
        DescribeLists(out, dialog, *child, depth + 1);
    }
}

} // namespace

void DescribeDialogLists(std::string& out)
{
    const plat::Window* main = GetMainFrameWindow();
    for (plat::WindowId id : StateTopLevelWindows()) {
        plat::Window* window = plat::Window::fromId(id);
        if (!window || window == main || !window->isVisible() || window->text().empty()) continue;
        DescribeLists(out, window->text(), *window, 0);
    }
}
