// The time-axis figure's drag tracker: a modal mouse loop with the cursor held inside the
// figure's x range, a rubber-band rectangle, pan moves and time-axis drags for the hooks.
#include "chart/figures/KtMinuteFigure.h"

#include <algorithm>

#include "chart/figures/DrawTechKLine.h"
#include "chart/painter/KtLinear.h"
#include "chart/resources/ChartCursorResources.h"
#include "common/BusyCounterGuard.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/StockObjects.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

// Mode bits.
constexpr int kDragModeCursor = 0x1;
constexpr int kDragModeBand = 0x2;
// Drag codes: on the time axis with the left or right button, and what the hooks are handed.
constexpr std::uint8_t kDragCodeAxisLeft = 17;
constexpr std::uint8_t kDragCodeAxisRight = 18;
constexpr int kDragCodeStop = 5;
constexpr int kDragCodeHeldEnd = 6;
constexpr int kDragCodePan = 9;
constexpr int kDragCodePanStart = 10;
constexpr int kDragCodeRect = 12;
constexpr int kDragCodeBand = 13;
// Page style bits.
constexpr std::uint32_t kFigDragPagePan = 0x8000;
constexpr std::uint32_t kFigDragPagePanning = 0x10000;
constexpr std::uint32_t kFigDragPageHeld = 0x20000;
// Draw-style bit of the figure that keeps a click from stopping the drag.
constexpr std::uint32_t kFigDragNoStopStyle = 0x2;
// The cursor is held horizontally only.
constexpr int kFigDragClipBottom = 65535;
// The rubber band: a dotted red pen (COLORREF) drawn with not-xor.
constexpr plat::Color kDragBandColor = 0xFF0000;
constexpr std::uint32_t kFigDragKeyEscape = 27;

} // namespace

int CKtMinuteFigure::TrackDrag(int mode, int x0, int y0, std::uint8_t* dragCode)
{
    PaneHost* view = m_pView;
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    if (!window || !window->exists())
        return 0;
    const int code = dragCode ? *dragCode : 0;
    const bool axisDrag = code == kDragCodeAxisLeft || code == kDragCodeAxisRight;

    plat::Rect clip;
    if (axisDrag && m_pLinear) {
        const plat::Rect plot = m_pLinear->GetPlotRect();
        clip = {plot.left, plot.bottom, plot.right, plot.bottom + m_pLinear->GetMarginRef()->bottom};
        view->LPtoDPRect(&clip);
        clip = window->clientToScreen(clip);
    } else {
        GetDragRect(&clip, x0, y0);
    }
    clip.top = 0;
    clip.bottom = kFigDragClipBottom;

    auto pageHas = [view](std::uint32_t bits) { return view->TestPageStyle(int(bits)) != 0; };
    auto pageSet = [view](std::uint32_t bits) { view->SetPageStyle(int(bits)); };
    const bool pan = pageHas(kFigDragPagePan);
    const bool isKLine = dynamic_cast<CDrawTechKLine*>(this) != nullptr;

    window->setCapture();
    plat::Point start{x0, y0};
    view->LPtoDPPoint(&start);
    plat::Point last = start;
    int dx = 0, dy = 0;
    bool cancelled = false;
    bool clipped = false;
    bool sendLButtonUp = false;
    bool bandDrawn = false;
    plat::Rect band;
    int result = 0;
    {
        plat::ClientDc client(*window);
        plat::Dc& dc = client.dc();
        plat::PenSelect pen(dc, plat::Pen(plat::PS_DOT, 1, kDragBandColor));
        plat::BrushSelect hollow(dc, plat::stockBrush(plat::NULL_BRUSH));
        const int oldRop = dc.setRop2(plat::R2_NOTXORPEN);
        auto drawBand = [&](const plat::Rect& r) { dc.rectangle(r); };

        plat::trackInput(*window, [&](plat::Msg& m) {
            if (!clipped) {
                plat::clipCursor(&clip);
                clipped = true;
            }
            switch (m.message) {
            case plat::WM_MOUSEMOVE: {
                m_cDragging = 1;
                if (mode & kDragModeCursor) {
                    RegisterChartCursorResources();
                    if (auto cursor = plat::resources::cursor(kIdcChartDrag))
                        plat::setCursor(*cursor);
                }
                const int x = plat::xFromLParam(m.lParam);
                const int y = plat::yFromLParam(m.lParam);
                last = {x, y};
                dx = x - start.x;
                dy = y - start.y;
                const bool moved = dx != 0 || dy != 0;
                const bool right = (m.wParam & plat::MK_RBUTTON) != 0;
                const bool left = (m.wParam & plat::MK_LBUTTON) != 0;
                if (mode & kDragModeBand) {
                    if (code != kDragCodeAxisRight && !pan) {
                        if (right) {
                            // Nothing may repaint over the band while it is drawn.
                            BusyCounter() = 1;
                            if (bandDrawn)
                                drawBand(band);
                            band = {start.x, start.y, x, y};
                            drawBand(band);
                            bandDrawn = true;
                        }
                    } else if (pan) {
                        if (moved && right) {
                            if (!pageHas(kFigDragPagePanning)) {
                                pageSet(kFigDragPagePanning);
                                OnDragMove(mode, start.x, start.y, x, y, kDragCodePanStart);
                            }
                            if (!pageHas(kFigDragPageHeld)) {
                                OnDragMove(mode, start.x, start.y, x, y, kDragCodePan);
                                start = {x, y};
                            }
                        }
                    } else if (moved && right) {
                        OnDragMove(mode, start.x, start.y, x, y, code);
                        start = {x, y};
                    }
                } else if (code == kDragCodeAxisLeft && left && moved) {
                    OnDragMove(mode, start.x, start.y, x, y, code);
                    start = {x, y};
                } else if (pan && left && moved) {
                    pageSet(kFigDragPagePanning);
                    if (!pageHas(kFigDragPageHeld)) {
                        OnDragMove(mode, start.x, start.y, x, y, 0);
                        start = {x, y};
                    }
                }
                return plat::TrackAction::Consume;
            }
            case plat::WM_KEYDOWN:
                if (m.wParam == kFigDragKeyEscape) {
                    cancelled = true;
                    return plat::TrackAction::Stop;
                }
                [[fallthrough]];
            case plat::WM_LBUTTONDOWN:
                if ((mode & kDragModeBand) && !TestDrawStyle(kFigDragNoStopStyle) && isKLine &&
                    code != kDragCodeAxisRight) {
                    if (!pan) {
                        pageSet(kFigDragPagePan);
                        OnDragMove(mode, start.x, start.y, last.x, last.y, kDragCodeStop);
                        return plat::TrackAction::Stop;
                    }
                    pageSet(kFigDragPageHeld);
                }
                return plat::TrackAction::Consume;
            case plat::WM_LBUTTONUP:
                sendLButtonUp = true;
                return plat::TrackAction::Stop;
            case plat::WM_RBUTTONUP: return plat::TrackAction::Stop;
            default: return plat::TrackAction::Dispatch;
            }
        });

        if (plat::Window::capture() == window->id())
            plat::Window::releaseCapture();
        view->SetCurrentTool(0);
        plat::clipCursor(nullptr);
        if (bandDrawn)
            drawBand(band);
        dc.setRop2(oldRop);
    }
    if (sendLButtonUp && window->exists())
        window->send(plat::WM_LBUTTONUP, 0, plat::makeLParam(last.x, last.y));

    if (pageHas(kFigDragPageHeld))
        OnDragMove(mode, start.x, start.y, last.x, last.y, kDragCodeHeldEnd);
    if (pan) {
        window->invalidate(false);
        window->send(plat::WM_RBUTTONUP, 0, plat::makeLParam(last.x, last.y));
        result = 4;
    } else if (!cancelled && (dx != 0 || dy != 0)) {
        if (mode & kDragModeBand) {
            plat::Point a = start, b = last;
            if (a.x > b.x)
                std::swap(a, b);
            view->DPtoLPPoint(&a);
            view->DPtoLPPoint(&b);
            if (OnDragRect(a.x, a.y, b.x, b.y, bandDrawn ? kDragCodeBand : kDragCodeRect)) {
                result = 4;
                plat::Rect shown = band;
                shown.normalize();
                if (bandDrawn && !shown.isEmpty()) {
                    plat::Rect area;
                    view->GetViewRect(&area);
                    area.left = std::min(a.x, b.x);
                    area.right = std::max(a.x, b.x);
                    view->SetSelectionRect(area);
                }
            }
        } else {
            OnDragRect(start.x, start.y, last.x, last.y, 0);
        }
    }
    BusyCounter() = 0;
    if (window->exists())
        window->invalidate(false);
    return result;
}

int CKtMinuteFigure::TrackDrawObj(std::uint32_t flags, int x, int y, std::uint8_t* hit)
{
    const bool right = (flags & plat::MK_RBUTTON) != 0;
    // A press that is already over has nothing to track: no loop waits for its release.
    if (plat::getKeyState(right ? plat::VK_RBUTTON : plat::VK_LBUTTON) >= 0)
        return 0;
    m_cDragging = 0;
    const int taken = TrackDrag(right ? kDragModeBand : kDragModeCursor, x, y, hit);
    return taken != 0 || m_cDragging != 0 ? 1 : 0;
}
