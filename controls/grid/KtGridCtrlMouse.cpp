// The grid's mouse: clicks that move the focus and select, divider drags that size rows and
// columns, double clicks, help mode, the zoom button, and the notices to the owner.
#include "controls/grid/KtGridCtrl.h"

#include "common/AppServices.h"
#include "controls/ControlCommandIds.h"
#include "controls/ControlHost.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "controls/KtDataTip.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"

#include <algorithm>

namespace {


// Help mode: an option bit of the first option word.
constexpr std::uint32_t kHelpModeOption = 0x10000000;
constexpr std::uint32_t kHelpTipFlags = 0x1000000;
constexpr std::uint32_t ID_CONTEXT_HELP = 0xE145;
constexpr int kZoomSquare = 16;
constexpr int kMinDraggedRowHeight = 20;

bool InHelpMode()
{
    CPublicData* pd = GetPublicData();
    return pd && pd->HasOptions(kHelpModeOption, 0);
}

// The five 32-bit fields of the grid's notices.
struct GridNotify {
    plat::NotifyHeader hdr;
    int row = 0;
    int col = 0;
};

} // namespace

// ---- notices and the zoom button --------------------------------------------------------

plat::LParam CKtGridCtrl::SendMessageToParent(int row, int col, int code)
{
    if (!TestFlags(kGridNotify) || !exists()) return 0;
    GridNotify record;
    record.hdr.from = id();
    record.hdr.idFrom = controlId();
    record.hdr.code = code;
    record.row = row;
    record.col = col;
    const plat::WindowId target = owner() ? owner() : (parent() ? parent()->id() : 0);
    if (!plat::isWindow(target)) return 0;
    return plat::sendMessage(target, plat::WM_NOTIFY, controlId(), reinterpret_cast<plat::LParam>(&record.hdr));
}

bool CKtGridCtrl::IsZoomButtonShown()
{
    plat::Window* page = GetParentPage();
    if (!page || m_ZoomButtons.GetCount() == 0 || !GetControlHost()->IsPageZoomable(page)) return false;
    plat::Rect grid;
    GetGridRect(&grid);
    return pageTable.Height() < grid.height();
}

// ---- the mouse ---------------------------------------------------------------------------

bool CKtGridCtrl::onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg)
{
    if (hitTest != plat::HTCLIENT) return false;
    const int shape = mouse.state == kMouseOverRowDivider   ? plat::IDC_SIZENS
                      : mouse.state == kMouseOverColDivider ? plat::IDC_SIZEWE
                                                              : plat::IDC_ARROW;
    plat::setCursor(plat::Cursor::standard(shape));
    return true;
}

void CKtGridCtrl::OnMouseMove(std::uint32_t flags, int x, int y)
{
    if (InHelpMode()) {
        plat::setCursor(plat::Cursor::standard(plat::IDC_HELP));
        return;
    }
    if (IsZoomButtonShown()) {
        plat::Window* page = GetParentPage();
        plat::Point logical = page->screenToClient(clientToScreen(plat::Point{x, y}));
        GetControlHost()->PageDPtoLP(page, &logical);
        if (m_ZoomButtons.HitTestTip(logical.x, logical.y, page)) return;
        if (DrawBitButton* button = m_ZoomButtons.GetButton(0)) {
            plat::Rect rc = button->rect;
            GetControlHost()->PageLPtoDP(page, &rc);
            page->invalidateRect(rc, false);
        }
    }
    plat::Rect grid;
    GetGridRect(&grid);
    if (!grid.contains(plat::Point{x, y})) return;
    if (mouse.state == kMouseFixedCellDrag || mouse.state == kMouseColumnDrag) return;
    if (flags & plat::MK_LBUTTON) {
        if (!IsValid(mouse.pressedCell)) {
            mouse.lastPoint = {x, y};
            return;
        }
        if (mouse.state == kMouseSizingRow) {
            mouse.InvertDividerBar(mouse.lastPoint.y, false);
            mouse.InvertDividerBar(y, false);
        } else if (mouse.state == kMouseSizingCol) {
            mouse.InvertDividerBar(mouse.lastPoint.x, true);
            mouse.InvertDividerBar(x, true);
        }
    } else if (!IsFixedLayout()) {
        const int grip = mouse.dividerGrip;
        std::uint32_t next = kMouseNone;
        const CCellID cell = geometry.GetCellFromPt(x, y, true);
        plat::Point start;
        const bool known = IsValid(cell) && CanSelectCell(cell.row, cell.col) && geometry.GetCellTopLeft(cell.row, cell.col, &start);
        if (y < sizes.GetTotalFixedRowHeight() && TestFlags(kGridColResize)) {
            const int right = known ? start.x + sizes.GetColumnWidth(cell.col) : 0;
            if (known && cell.row < m_nFixedRowCount &&
                ((x < start.x + grip && cell.col != 0) || x > right - grip))
                next = kMouseOverColDivider;
        } else if (x < sizes.GetFixedColumnWidth() && TestFlags(kGridRowResize)) {
            const int bottom = known ? start.y + sizes.GetRowHeight(cell.row) : 0;
            if (known && ((y < start.y + grip && cell.row != 0) || y > bottom - grip)) next = kMouseOverRowDivider;
        }
        if (next != kMouseNone) {
            if (mouse.state != next) {
                mouse.state = next;
                plat::setCursor(plat::Cursor::standard(next == kMouseOverColDivider ? plat::IDC_SIZEWE : plat::IDC_SIZENS));
            }
        } else {
            if (mouse.state != kMouseNone) plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
            mouse.state = kMouseNone;
        }
    }
    mouse.lastPoint = {x, y};
}

void CKtGridCtrl::OnLButtonDown(std::uint32_t flags, int x, int y)
{
    if (plat::Window* page = GetParentPage()) GetControlHost()->ActivatePageOnClick(page);
    if (InHelpMode()) return;
    ForwardToParentPage(GetOwnerView());
    if (IsZoomButtonShown()) {
        plat::Rect grid;
        GetGridRect(&grid);
        const plat::Rect square{grid.right - kZoomSquare, 0, grid.right, kZoomSquare};
        if (square.contains(plat::Point{x, y})) {
            if (plat::Window* frame = HostCurrentChildFrame())
                frame->send(plat::WM_COMMAND, plat::makeWParam(kCmdZoomUnit, 0), 0);
            return;
        }
    }
    const CCellID cell = geometry.GetCellFromPt(x, y, true);
    if (!IsValid(cell)) {
        setFocus();
        return;
    }
    const plat::WindowId self = id();
    mouse.pressedPoint = {x, y};
    mouse.pressedCell = cell;
    mouse.anchorCell = (flags & plat::MK_SHIFT) ? m_cellFocus : cell;
    setFocus();
    if (!plat::isWindow(self)) return;

    if (cell == m_cellFocus) {
        DrawRowRange(nullptr, cell.row, cell.row, true, flags);
        mouse.state = kMousePressedFocus;
        const CCellID topLeft = geometry.GetTopleftNonFixedCell();
        const GridCellRange visible = GetVisibleNonFixedCellRange();
        const bool inside = cell.row > topLeft.row && cell.row < visible.maxRow && cell.col > topLeft.col &&
                            cell.col < visible.maxCol;
        if (!inside) {
            setCapture();
            autoScroll.Start();
        }
    } else {
        DrawRowRange(nullptr, m_cellFocus.row, m_cellFocus.row, false, 0);
        SetFocusCell(-1, -1);
        SetFocusCell(std::max(cell.row, m_nFixedRowCount), std::max(cell.col, m_nFixedColCount));
        auto clearSelection = [this] {
            if (selection.cells.empty()) return;
            for (auto& [key, c] : selection.cells)
                if (CGridCell* gc = GetCell(c.row, c.col)) gc->state &= ~kCellSelected;
            InvalidateGrid();
            selection.cells.clear();
            selection.before.clear();
        };
        if (flags & plat::MK_RBUTTON) {
            clearSelection();
            DrawRowRange(nullptr, m_cellFocus.row, m_cellFocus.row, true, flags);
            return;
        }
        setCapture();
        plat::Rect grid;
        GetGridRect(&grid);
        // A divider press: the bar, the row or column before a grip on its near edge, and the
        // pointer kept right of (below) that one's near edge.
        auto startDividerDrag = [&](bool vertical) {
            const int at = vertical ? x : y;
            mouse.InvertDividerBar(at, vertical);
            plat::Point start;
            geometry.GetCellTopLeft(cell.row, cell.col, &start);
            int& index = vertical ? mouse.pressedCell.col : mouse.pressedCell.row;
            if (at < (vertical ? start.x : start.y) + mouse.dividerGrip && index > 0) {
                --index;
                geometry.GetCellTopLeft(mouse.pressedCell.row, mouse.pressedCell.col, &start);
            }
            plat::Rect clip = grid;
            (vertical ? clip.left : clip.top) = vertical ? start.x : start.y;
            const plat::Rect screen = clientToScreen(clip);
            plat::clipCursor(&screen);
        };
        if (mouse.state == kMouseOverColDivider) {
            if (y >= sizes.GetTotalFixedRowHeight()) return;
            mouse.state = kMouseSizingCol;
            startDividerDrag(true);
        } else if (mouse.state == kMouseOverRowDivider) {
            mouse.state = kMouseSizingRow;
            startDividerDrag(false);
        } else {
            selection.before.clear();
            if (flags & plat::MK_CONTROL)
                selection.before = selection.cells;
            else
                clearSelection();
            const bool titleRow = cell.row < m_nFixedRowCount;
            const std::uint32_t selecting = TestFlags(kGridListMode) ? kMouseSelectRows : kMouseSelectCells;
            if (!IsFixedLayout() && titleRow) {
                if (CanSelectCell(cell.row, cell.col) && cell.col >= m_nFixedColCount) {
                    mouse.state = kMouseColumnDrag;
                    if (headerDrag.Track(flags, x, y)) {
                        plat::Window::releaseCapture();
                        return;
                    }
                    mouse.lastPoint = {x, y};
                    send(plat::WM_LBUTTONUP, flags & ~plat::MK_LBUTTON, plat::makeLParam(x, y));
                } else {
                    plat::Window::releaseCapture();
                }
            } else if (IsFixedLayout() || cell.col >= m_nFixedColCount) {
                mouse.state = selecting;
                DrawRowRange(nullptr, m_cellFocus.row, m_cellFocus.row, true, flags);
            } else {
                mouse.state = kMouseFixedCellDrag;
                if (headerDrag.Track(flags, x, y)) {
                    plat::Window::releaseCapture();
                    return;
                }
                mouse.state = selecting;
                DrawRowRange(nullptr, m_cellFocus.row, m_cellFocus.row, true, flags);
            }
        }
    }
    if (!plat::isWindow(self)) return;
    mouse.lastPoint = {x, y};
}

void CKtGridCtrl::OnLButtonUp(std::uint32_t flags, int x, int y)
{
    if (x == -1) OnRefreshDisplay(0, 0);
    if (InHelpMode()) {
        CPublicData* pd = GetPublicData();
        const std::string title = GetHelpID(plat::Point{x, y});
        const std::string text = pd->GetHelpText(title);
        ShowDataTipInfo(x, y, title, text, 0, kHelpTipFlags);
        pd->ClearOptions(kHelpModeOption, 0);
        return;
    }
    plat::clipCursor(nullptr);
    if (plat::Window::capture() == id()) {
        plat::Window::releaseCapture();
        autoScroll.Stop();
    }
    const bool moved = !(plat::Point{x, y} == mouse.pressedPoint);
    switch (mouse.state) {
    case kMousePressedFocus:
        OnEditCell(m_cellFocus.row, m_cellFocus.col, plat::VK_LBUTTON);
        break;
    case kMouseSizingCol: {
        mouse.InvertDividerBar(mouse.lastPoint.x, true);
        plat::Point start;
        if (moved && geometry.GetCellTopLeft(mouse.pressedCell.row, mouse.pressedCell.col, &start)) {
            sizes.SetColWidth(mouse.pressedCell.col, std::max(0, x - start.x));
            InvalidateGrid();
        }
        break;
    }
    case kMouseSizingRow: {
        mouse.InvertDividerBar(mouse.lastPoint.y, false);
        plat::Point start;
        if (moved && geometry.GetCellTopLeft(mouse.pressedCell.row, mouse.pressedCell.col, &start)) {
            const int h = std::max(kMinDraggedRowHeight, y - start.y);
            AppServices* app = GetAppServices();
            if (mouse.pressedCell.row < m_nFixedRowCount) {
                sizes.SetRowHeight(mouse.pressedCell.row, h);
                if (app) app->WriteProfileInt(kSystemSection, kTitleHeightKey, h);
            } else {
                sizes.SetRowHeights(h, m_nFixedRowCount, m_nRowCount);
                if (app) app->WriteProfileInt(kSystemSection, kRowHeightKey, h);
            }
            InvalidateGrid();
        }
        break;
    }
    default:
        if (IsValid(mouse.pressedCell) && !IsFixedLayout() && mouse.pressedCell.row < m_nFixedRowCount) {
            DrawRowRange(nullptr, m_cellFocus.row, m_cellFocus.row, false, 0);
            const CCellID pressed = mouse.pressedCell;
            mouse.pressedCell = CCellID();
            mouse.state = kMouseNone;
            if (IsColumnSortable(pressed.row, pressed.col)) OnFixedRowClick(pressed, -1);
            return;
        }
        break;
    }
    mouse.state = kMouseNone;
    plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
    if (!IsValid(mouse.pressedCell)) return;
    const plat::WindowId target = owner() ? owner() : (parent() ? parent()->id() : 0);
    if (plat::isWindow(target))
        plat::postMessage(target, plat::WM_COMMAND, plat::makeWParam(controlId(), 0), static_cast<plat::LParam>(id()));
}

void CKtGridCtrl::OnLButtonDblClk(std::uint32_t flags, int x, int y)
{
    const CCellID cell = geometry.GetCellFromPt(x, y, true);
    plat::Point start;
    const bool known = IsValid(cell) && geometry.GetCellTopLeft(cell.row, cell.col, &start);
    if (mouse.state == kMouseOverColDivider) {
        if (!known) return;
        const int col = x < start.x + mouse.dividerGrip && cell.col > 0 ? cell.col - 1 : cell.col;
        sizes.FitColumnToCells(col, true);
        InvalidateGrid();
    } else if (mouse.state == kMouseOverRowDivider) {
        if (!known) return;
        const int row = y < start.y + mouse.dividerGrip && cell.row > 0 ? cell.row - 1 : cell.row;
        sizes.FitRowToCells(row, true);
        InvalidateGrid();
    } else if (mouse.state == kMouseNone) {
        if (IsValid(mouse.pressedCell) && mouse.pressedCell.row >= m_nFixedRowCount && mouse.pressedCell.col >= m_nFixedColCount)
            OnEditCell(m_cellFocus.row, m_cellFocus.col, plat::VK_LBUTTON);
        else if (TestFlags(kGridListMode) && IsValid(cell) && cell.row >= m_nFixedRowCount &&
                 cell.col < m_nFixedColCount)
            OnEditCell(cell.row, cell.col, plat::VK_LBUTTON);
    }
}

void CKtGridCtrl::OnRButtonDown(std::uint32_t flags, int x, int y)
{
    if (InHelpMode()) return;
    const CCellID cell = geometry.GetCellFromPt(x, y, true);
    if (IsValid(cell) && cell.row >= m_nFixedRowCount) OnLButtonDown(flags | plat::MK_RBUTTON, x, y);
}

void CKtGridCtrl::OnRButtonUp(std::uint32_t flags, int x, int y)
{
    if (!InHelpMode()) return;
    if (plat::Window* frame = GetControlHost() ? GetControlHost()->ProgramMainFrame() : nullptr)
        frame->send(plat::WM_COMMAND, plat::makeWParam(ID_CONTEXT_HELP, 0), 0);
    else if (CPublicData* pd = GetPublicData())
        pd->ClearOptions(kHelpModeOption, 0);
}
