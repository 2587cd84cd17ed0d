#include "chart/drawing/SplitterDrag.h"

#include "chart/drawing/DrawXSplitter.h"
#include "chart/drawing/DrawYSplitter.h"
#include "chart/objects/KtDrawObj.h"
#include "chart/painter/GraphicsSupport.h"
#include "controls/resources/ControlResources.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

#include <map>
#include <optional>

namespace splitter_drag {

namespace {

CKtBase* Neighbour(const CKtDrawObj& splitter, std::int32_t id)
{
    CKtBase* parent = splitter.GetParent();
    return parent ? parent->FindChildById(id) : nullptr;
}

plat::Rect RectOf(CKtBase* object)
{
    plat::Rect r;
    object->GetRect(&r);
    return r;
}

} // namespace

bool DragRange(const CKtDrawObj& splitter, bool across, const std::vector<std::int32_t>& first,
               const std::vector<std::int32_t>& second, plat::Rect* out)
{
    plat::Rect range;
    const_cast<CKtDrawObj&>(splitter).GetRect(&range);
    for (std::int32_t id : first)
        if (CKtBase* figure = Neighbour(splitter, id)) {
            const plat::Rect r = RectOf(figure);
            if (across)
                range.left = std::min(range.left, r.left + kMinFigureSpan);
            else
                range.top = std::min(range.top, r.top + kMinFigureSpan);
        }
    for (std::int32_t id : second)
        if (CKtBase* figure = Neighbour(splitter, id)) {
            const plat::Rect r = RectOf(figure);
            if (across) {
                range.right = std::max(range.right, r.right - kMinFigureSpan);
            } else {
                range.bottom = std::max(range.bottom, r.bottom - kMinFigureSpan);
                break;
            }
        }
    if (across ? range.left >= range.right : range.top >= range.bottom)
        return false;
    PaneHost* view = splitter.GetView();
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    if (!window)
        return false;
    view->LPtoDPRect(&range);
    *out = window->clientToScreen(range);
    return true;
}

bool Drag(CKtDrawObj& splitter, bool across, const std::vector<std::int32_t>& first,
          const std::vector<std::int32_t>& second, int x, int y)
{
    if (first.empty() && second.empty())
        return false;
    plat::Rect range;
    if (!DragRange(splitter, across, first, second, &range))
        return false;
    PaneHost* view = splitter.GetView();
    plat::Window* window = view->GetViewWnd();
    window->setCapture();
    plat::clipCursor(&range);

    plat::Rect start;
    splitter.GetRect(&start);
    plat::Rect device = start;
    view->LPtoDPRect(&device);
    device.normalize();
    int offset = 0;
    {
        plat::ClientDc dc(*window);
        const plat::Color back = gfx_support::EntryColor(GetPublicData()->FindColorEntry("背景"));
        const plat::Pen oldPen = dc->selectPen(plat::Pen(plat::PS_SOLID, 1, gfx_support::InverseColor(back)));
        const int oldRop = dc->setRop2(plat::R2_NOT);
        // The line drawn twice in the inverting mode takes itself away.
        auto line = [&](int at) {
            if (across) {
                dc->moveTo(at, device.top);
                dc->lineTo(at, device.bottom);
            } else {
                dc->moveTo(device.left, at);
                dc->lineTo(device.right, at);
            }
        };
        std::optional<int> drawn;
        const plat::WindowId id = window->id();
        plat::trackInput(*window, [&](plat::Msg& m) {
            if (plat::Window::capture() != id)
                return plat::TrackAction::Stop;
            switch (m.message) {
            case plat::WM_MOUSEMOVE: {
                plat::Point p{plat::xFromLParam(m.lParam), plat::yFromLParam(m.lParam)};
                plat::Point d = p;
                view->DPtoLPPoint(&p);
                offset = across ? p.x - x : p.y - y;
                const int at = across ? d.x : d.y;
                line(at);
                if (drawn)
                    line(*drawn);
                drawn = at;
                return plat::TrackAction::Consume;
            }
            default:
                return DragLoopAction(m.message, m.wParam);
            }
        });
        if (drawn)
            line(*drawn);
        dc->setRop2(oldRop);
        dc->selectPen(oldPen);
    }
    if (plat::Window::capture() == window->id())
        plat::Window::releaseCapture();
    plat::clipCursor(nullptr);
    if (offset == 0)
        return false;
    plat::Rect moved = start;
    if (across)
        moved.offset(offset, 0);
    else
        moved.offset(0, offset);
    splitter.MoveTo(moved);
    splitter.UpdateLayout();
    return true;
}

void FitNeighbours(CKtDrawObj& splitter, bool across, const std::vector<std::int32_t>& first,
                   const std::vector<std::int32_t>& second)
{
    plat::Rect s;
    splitter.GetRect(&s);
    s.normalize();
    for (std::int32_t id : first)
        if (CKtBase* figure = Neighbour(splitter, id)) {
            plat::Rect r = RectOf(figure);
            if (across)
                r.right = s.left - 1;
            else
                r.bottom = s.top;
            r.normalize();
            figure->MoveTo(r);
        }
    for (std::int32_t id : second)
        if (CKtBase* figure = Neighbour(splitter, id)) {
            plat::Rect r = RectOf(figure);
            if (across)
                r.left = s.right + 1;
            else
                r.top = s.top + 1;
            r.normalize();
            figure->MoveTo(r);
        }
}

void PlaceAtNeighbours(CKtBase* splitter)
{
    if (auto* x = dynamic_cast<CDrawXSplitter*>(splitter))
        x->PlaceAtNeighbours();
    else if (auto* y = dynamic_cast<CDrawYSplitter*>(splitter))
        y->PlaceAtNeighbours();
}

plat::Cursor ResizeCursor(std::uint32_t resourceId, int systemId)
{
    static std::map<std::uint32_t, std::optional<plat::Cursor>> loaded;
    auto it = loaded.find(resourceId);
    if (it == loaded.end()) {
        RegisterListSplitterResources();
        it = loaded.emplace(resourceId, plat::resources::cursor(resourceId)).first;
    }
    return it->second ? *it->second : plat::Cursor::standard(systemId);
}

} // namespace splitter_drag
