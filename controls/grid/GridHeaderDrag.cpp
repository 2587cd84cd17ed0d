// Dragging a grid's column headers to move columns and its rows by their name cell, and the
// picture of the focus cell for cell drag and drop.
#include "controls/grid/GridHeaderDrag.h"

#include "controls/grid/GridDragNotify.h"
#include "controls/grid/GridFlags.h"
#include "controls/grid/KtGridCtrl.h"
#include "controls/grid/OSTDragWnd.h"
#include "controls/grid/TableColume.h"
#include "platform/paint/Dc.h"
#include "platform/paint/ImageList.h"
#include "platform/paint/Pen.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"

#include <memory>

namespace {

constexpr std::uint16_t kDragNameColumnId = 10047;
constexpr int kMarkerWidth = 3;
constexpr int kMarkerErasePad = 2;

bool markerSet(const plat::Rect& r) { return !(r == plat::Rect{}); }

// The rectangle a marker covers when it is erased.
plat::Rect markerEraseRect(plat::Rect r)
{
    if (r.width() == 0) r.inflate(kMarkerErasePad, 0);
    return r;
}

plat::Color inverseColour(plat::Color c) { return c ^ 0x00FFFFFFu; }

} // namespace

bool GridHeaderDrag::Track(std::uint32_t flags, int x, int y)
{
    plat::Rect cellRect;
    if (!m_grid.geometry.GetCellClientRect(m_grid.mouse.pressedCell.row, m_grid.mouse.pressedCell.col, &cellRect)) {
        m_grid.mouse.state = kMouseNone;
        return false;
    }
    const bool rowDrag = m_grid.mouse.state == kMouseFixedCellDrag;
    const plat::Rect dragRect = m_grid.clientToScreen(cellRect);
    plat::Rect clip = dragRect;
    StockUserInfo* rowData = nullptr;
    if (rowDrag) {
        m_grid.GetGridRect(&clip);
        clip = m_grid.clientToScreen(clip);
        const CCellID pressed = m_grid.mouse.pressedCell;
        qzTableColume* column = pressed.col >= 0 ? m_grid.GetColumnRecord(pressed.col) : nullptr;
        rowData = m_grid.GetFocusRowData();
        // A paged grid drags within the page shown: the derived grid places the row there.
        if (m_grid.sorting.IsColumnStale() || m_grid.mouse.pressedCell.row < m_grid.m_nFixedRowCount || !column ||
            column->columnId != kDragNameColumnId || !rowData) {
            m_grid.mouse.state = kMouseNone;
            return false;
        }
    }

    // The window frees itself when destroyed; until it exists, this owns it.
    auto owned = std::make_unique<COSTDragWnd>();
    const CCellID pressed = m_grid.mouse.pressedCell;
    if (!owned->Create(dragRect, clip, &m_grid, pressed.row, pressed.col, rowDrag ? 1 : 0, 0)) {
        m_grid.mouse.state = kMouseNone;
        return false;
    }
    COSTDragWnd* dragWnd = owned.release();
    const plat::WindowId dragId = dragWnd->id();
    dragWnd->setWindowPos(0, 0, 0, 0, 0,
                          plat::SWP_HIDEWINDOW | plat::SWP_NOACTIVATE | plat::SWP_NOZORDER | plat::SWP_NOMOVE |
                              plat::SWP_NOSIZE);
    if (m_grid.capture() != m_grid.id()) m_grid.setCapture();

    plat::Rect marker;
    int dropCol = -1;
    int dx = 0, dy = 0;
    bool shown = false;
    bool cancelled = false;
    // A press that is already over (a made-up one) has nothing to drag: no loop waits for a
    // release that never comes.
    const bool held = plat::getKeyState(plat::VK_LBUTTON) < 0;
    if (held) plat::trackInput(m_grid, [&](plat::Msg& m) {
        switch (m.message) {
        case plat::WM_LBUTTONUP:
        case plat::WM_RBUTTONDOWN:
            return plat::TrackAction::Stop;
        case plat::WM_KEYDOWN:
            if (m.wParam == plat::VK_ESCAPE) {
                cancelled = true;
                return plat::TrackAction::Stop;
            }
            return plat::TrackAction::Consume;
        case plat::WM_MOUSEMOVE: {
            const plat::Point p{plat::xFromLParam(m.lParam), plat::yFromLParam(m.lParam)};
            dx = p.x - x;
            dy = p.y - y;
            auto* wnd = dynamic_cast<COSTDragWnd*>(plat::Window::fromId(dragId));
            if (!wnd) return plat::TrackAction::Consume;
            const plat::Point s = m_grid.clientToScreen(p);
            const int left = s.x - dragRect.width() / 2;
            const int top = s.y - dragRect.height() / 2;
            // Shown at the first movement, whichever way.
            std::uint32_t show = 0;
            if (!shown && (dx != 0 || dy != 0)) {
                show = plat::SWP_SHOWWINDOW;
                shown = true;
            }
            wnd->setWindowPos(0, left, top, dragRect.width(), dragRect.height(),
                              show | plat::SWP_NOACTIVATE | plat::SWP_NOZORDER);
            wnd->invalidate();
            const plat::Rect now{left, top, left + dragRect.width(), top + dragRect.height()};
            dropCol = DropFeedback(&marker, now, m);
            return plat::TrackAction::Consume;
        }
        default:
            return plat::TrackAction::Dispatch;
        }
    });

    if (m_grid.capture() == m_grid.id()) m_grid.releaseCapture();
    if (plat::Window* wnd = plat::Window::fromId(dragId)) wnd->destroy();
    m_grid.autoScroll.Stop();
    if (markerSet(marker)) {
        m_grid.InvalidateGridRect(markerEraseRect(marker), true);
        marker = {};
    }

    bool result = false;
    if (!cancelled && (dx != 0 || dy != 0)) {
        if (!rowDrag) {
            if (dropCol != -1) {
                if (dropCol != m_grid.mouse.pressedCell.col) m_grid.MoveColumn(m_grid.mouse.pressedCell.col, dropCol, 0);
                result = true;
            }
        } else {
            const plat::Point p{x + dx, y + dy};
            plat::Rect grid;
            m_grid.GetGridRect(&grid);
            if (grid.contains(p)) {
                const CCellID target = m_grid.geometry.GetCellFromPt(p.x, p.y, true);
                if (m_grid.IsValid(target) && target.row >= m_grid.m_nFixedRowCount)
                    m_grid.MoveRowData(m_grid.mouse.pressedCell.row, target.row, 0);
            } else if (m_grid.LocateHostPage() && m_grid.hostLink.IsPageValid()) {
                NotifyParam param;
                param.code = kGridRowDroppedCode;
                param.sender = &m_grid;
                param.value = rowData;
                m_grid.hostLink.page->send(kGridRowDroppedMessage, m_grid.id(), reinterpret_cast<plat::LParam>(&param));
            }
            result = true;
        }
    }
    m_grid.mouse.state = kMouseNone;
    return result;
}

int GridHeaderDrag::DropFeedback(plat::Rect* marker, const plat::Rect& dragRect, const plat::Msg& msg)
{
    if (!marker) return -1;
    const plat::Point pt{plat::xFromLParam(msg.lParam), plat::yFromLParam(msg.lParam)};
    const plat::Color inverse = inverseColour(m_grid.cellPainter.GetGridBackColour());
    auto replaceMarker = [&](const plat::Rect& next) {
        if (markerSet(*marker) && !(next == *marker)) {
            m_grid.InvalidateGridRect(markerEraseRect(*marker), true);
            *marker = {};
        }
        *marker = next;
    };
    if (m_grid.mouse.state == kMouseColumnDrag) {
        const GridCellRange visible = m_grid.GetVisibleNonFixedCellRange();
        const int first = visible.minCol;
        const int last = visible.maxCol + 1;
        for (int i = first; i <= last && first >= 0; ++i) {
            plat::Rect cell;
            if (!m_grid.geometry.GetCellClientRect(0, i, &cell)) continue;
            const int half = cell.width() / 2;
            const bool inZone = pt.x > cell.left - half && pt.x < cell.left + half;
            if (inZone || i != last)
                m_grid.autoScroll.Stop();
            else if (m_grid.autoScroll.TimerId() == 0)
                m_grid.autoScroll.Start();
            const bool pastLast = i == m_grid.m_nColCount - 1 && dragRect.right > m_grid.clientToScreen(cell).right;
            if (i == m_grid.mouse.pressedCell.col || !(inZone || pastLast)) continue;
            plat::Rect grid;
            m_grid.GetGridRect(&grid);
            const int lineX = (inZone ? cell.left : cell.right) - 1;
            const int bottom = grid.bottom + plat::getSystemMetrics(plat::SM_CYHSCROLL);
            const plat::Rect line{lineX - 1, grid.top, lineX - 1 + kMarkerWidth, bottom};
            replaceMarker(line);
            if (auto client = m_grid.GetGridDC()) {
                plat::Dc& dc = client->dc();
                const plat::Pen old = dc.selectPen(plat::Pen(plat::PS_SOLID, kMarkerWidth, inverse));
                dc.moveTo(lineX, grid.top);
                dc.lineTo(lineX, bottom);
                dc.selectPen(old);
            }
            return i;
        }
        return -1;
    }
    if (m_grid.mouse.state == kMouseFixedCellDrag) {
        const CCellID cell = m_grid.geometry.GetCellFromPt(pt.x, pt.y, true);
        plat::Rect first;
        if (m_grid.IsValid(cell) && cell.row != m_grid.mouse.pressedCell.row &&
            m_grid.geometry.GetCellClientRect(cell.row, 0, &first)) {
            replaceMarker(first);
            if (auto client = m_grid.GetGridDC()) client->dc().draw3dRect(first, inverse, inverse);
        }
    }
    return -1;
}

std::unique_ptr<plat::ImageList> GridHeaderDrag::CellImage(plat::Point* hotSpot)
{
    plat::Rect rect;
    const CCellID focus = m_grid.m_cellFocus;
    if (!m_grid.exists() || !m_grid.geometry.GetCellClientRect(focus.row, focus.col, &rect)) return nullptr;
    const int w = rect.width();
    const int h = rect.height();
    if (w <= 0 || h <= 0) return nullptr;
    if (hotSpot) *hotSpot = {w, h};
    auto list = std::make_unique<plat::ImageList>();
    if (!list->create(w, h)) return nullptr;
    plat::Bitmap bitmap(w, h);
    {
        plat::Dc dc;
        const plat::Bitmap old = dc.selectBitmap(bitmap);
        dc.setWindowOrg(0, 0);
        m_grid.DrawCell(&dc, focus.row, focus.col, plat::Rect{0, 0, w, h}, 1.0f, 1.0f);
        dc.selectBitmap(old);
    }
    if (list->add(plat::Image(bitmap), m_grid.cellPainter.GetGridBackColour()) < 0) return nullptr;
    return list;
}
