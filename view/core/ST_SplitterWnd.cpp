#include "view/core/ST_SplitterWnd.h"

#include "platform/ui/Messages.h"
#include "view/PageFrame.h"
#include "platform/frame/FrameWindow.h"
#include "platform/ui/DeferWindowPos.h"
#include "view/KtSplitViewBase.h"

#include <algorithm>
#include <cstdint>

ST_SplitterWnd::ST_SplitterWnd(int, bool bColumns)
    : m_bColumns(bColumns ? 1 : 0)
{
}

plat::Window* ST_SplitterWnd::GetPaneAt(int row, int col) const
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return nullptr;
    return pane(row, col);
}

void ST_SplitterWnd::GetInsideClientRect(plat::Rect* rc) const
{
    if (rc && exists()) *rc = clientRect();
}

bool ST_SplitterWnd::HasMaximizedPane()
{
    if (m_nMaxCol < 0 || m_nMaxCol >= columnCount() || m_nMaxRow < 0 || m_nMaxRow >= rowCount()) {
        m_nMaxCol = -1;
        m_nMaxRow = -1;
    }
    return m_nMaxCol != -1 && m_nMaxRow != -1;
}

// --- hiding and showing ---

void ST_SplitterWnd::SaveHiddenState(bool columns)
{
    m_rectSaved = clientRect();
    if (columns != IsColumns()) return;
    int cur = 0, minimum = 0;
    auto take = [&](int index, int* size, int* min) {
        const bool ok = columns ? getColumnInfo(index, &cur, &minimum) : getRowInfo(index, &cur, &minimum);
        if (!ok) return;
        *size = cur;
        *min = minimum;
    };
    take(0, &m_nSavedSize0, &m_nSavedMin0);
    take(1, &m_nSavedSize1, &m_nSavedMin1);
}

void ST_SplitterWnd::HideColumn(int col)
{
    const int cols = columnCount();
    if (col < 0 || col >= cols || m_nHiddenCol != -1) return;
    SaveHiddenState(true);
    m_nHiddenCol = col;
    for (int row = 0; row < rowCount(); ++row) {
        if (plat::Window* w = pane(row, col)) {
            w->show(plat::SW_HIDE);
            w->setControlId(idFromRowCol(row, cols));
        }
        for (int c = col + 1; c < cols; ++c)
            if (plat::Window* w = pane(row, c)) w->setControlId(idFromRowCol(row, c - 1));
    }
    setGridSize(rowCount(), cols - 1);
    RecalcLayout();
}

void ST_SplitterWnd::HideRow(int row)
{
    const int rows = rowCount();
    if (row < 0 || row >= rows || m_nHiddenRow != -1) return;
    SaveHiddenState(false);
    m_nHiddenRow = row;
    for (int col = 0; col < columnCount(); ++col) {
        if (plat::Window* w = pane(row, col)) {
            w->show(plat::SW_HIDE);
            w->setControlId(idFromRowCol(rows, col));
        }
        for (int r = row + 1; r < rows; ++r)
            if (plat::Window* w = pane(r, col)) w->setControlId(idFromRowCol(r - 1, col));
    }
    setGridSize(rows - 1, columnCount());
    RecalcLayout();
}

void ST_SplitterWnd::ShowColumn()
{
    const int hidden = m_nHiddenCol;
    if (hidden < 0) return;
    m_nHiddenCol = -1;
    const int cols = columnCount() + 1;
    setGridSize(rowCount(), cols);
    for (int row = 0; row < rowCount(); ++row) {
        plat::Window* parked = childById(idFromRowCol(row, cols));
        for (int c = cols - 2; c >= hidden; --c)
            if (plat::Window* w = childById(idFromRowCol(row, c))) w->setControlId(idFromRowCol(row, c + 1));
        if (parked) {
            parked->setControlId(idFromRowCol(row, hidden));
            parked->show(plat::SW_SHOWNA);
        }
    }
    auto& lines = columnLines();
    if (IsColumns()) {
        if (lines.size() > 0) lines[0].current = m_nSavedSize0;
        if (lines.size() > 1) lines[1].current = m_nSavedSize1;
    }
    m_rectSaved = plat::Rect{};
    RecalcLayoutEx(false);
}

void ST_SplitterWnd::ShowRow()
{
    const int hidden = m_nHiddenRow;
    if (hidden < 0) return;
    m_nHiddenRow = -1;
    const int rows = rowCount() + 1;
    setGridSize(rows, columnCount());
    for (int col = 0; col < columnCount(); ++col) {
        plat::Window* parked = childById(idFromRowCol(rows, col));
        for (int r = rows - 2; r >= hidden; --r)
            if (plat::Window* w = childById(idFromRowCol(r, col))) w->setControlId(idFromRowCol(r + 1, col));
        if (parked) {
            parked->setControlId(idFromRowCol(hidden, col));
            parked->show(plat::SW_SHOWNA);
        }
    }
    auto& lines = rowLines();
    if (!IsColumns()) {
        if (lines.size() > 0) lines[0].current = m_nSavedSize0;
        if (lines.size() > 1) lines[1].current = m_nSavedSize1;
    }
    m_rectSaved = plat::Rect{};
    RecalcLayoutEx(false);
}

void ST_SplitterWnd::TogglePane(int index)
{
    const int hidden = GetHiddenPane();
    if (hidden == -1) {
        if (IsColumns()) HideColumn(index);
        else HideRow(index);
    } else if (hidden == index) {
        if (IsColumns()) ShowColumn();
        else ShowRow();
    }
}

void ST_SplitterWnd::ToggleSolo(plat::Window* keep)
{
    if (m_nHiddenCol != -1 || m_nHiddenRow != -1) {
        if (m_nHiddenCol != -1) ShowColumn();
        if (m_nHiddenRow != -1) ShowRow();
        return;
    }
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col) {
            plat::Window* w = GetPaneAt(row, col);
            if (!w || w == keep) continue;
            if (rowCount() > 1) HideRow(row);
            else if (columnCount() > 1) HideColumn(col);
            return;  // one row or column can be hidden at a time
        }
}

// --- layout ---

void ST_SplitterWnd::PlaceFromCurrent()
{
    placePanes();
    invalidate();
}

void ST_SplitterWnd::RecalcLayout()
{
    if (!exists()) return;
    const int style = GetSplitStyle();
    const plat::Rect inside = insideRect();
    auto& cols = columnLines();
    if (style == kSplitStyleFixed) {
        layoutRowsAndColumns();
        if (columnCount() == 3) {
            cols[1].current = std::max(0, inside.width() - cols[0].ideal - cols[2].ideal);
            cols[0].current = cols[0].ideal;
            cols[2].current = cols[2].ideal;
        } else if (columnCount() == 2) {
            const int right = cols[1].ideal != 0 ? kFixedRightColumnWidth : 0;
            const int both = cols[0].current + cols[1].current;
            cols[0].current = std::max(0, both - right);
            cols[1].current = right;
        }
        PlaceFromCurrent();
        return;
    }
    if (style == kSplitStyleFloating) {
        layoutRowsAndColumns();
        if (columnCount() >= 2) {
            cols[0].current = cols[0].ideal;
            // The bar between the two columns takes its pixels from the right one, which would
            // else reach past the edge.
            cols[1].current = std::max(0, inside.width() - cols[0].current - gapX());
        }
        PlaceFromCurrent();
        return;
    }
    if (style == kSplitStyleGrid || style == kSplitStyleGridAlt) {
        plat::Rect rc = clientRect();
        GetInsideClientRect(&rc);
        if (HasMaximizedPane()) {
            auto& rows = rowLines();
            for (int c = 0; c < columnCount(); ++c) cols[c].ideal = cols[c].current = c == m_nMaxCol ? rc.width() : 0;
            for (int r = 0; r < rowCount(); ++r) rows[r].ideal = rows[r].current = r == m_nMaxRow ? rc.height() : 0;
        }
    }
    if (m_rectSaved.isEmpty()) {
        CKtSplitterWnd::RecalcLayout();
        return;
    }
    layoutRowsAndColumns();
    PlaceFromCurrent();
}

void ST_SplitterWnd::PlaceTwoPanes(const plat::Rect& client)
{
    const auto& rows = rowLines();
    const auto& cols = columnLines();
    const int g = gapY();
    // The panes move together, as one step.
    plat::DeferredWindowPos moves = plat::beginDeferWindowPos((columnCount() + 1) * (rowCount() + 1) + 1);
    int x = client.left;
    for (int c = 0; c < columnCount(); ++c) {
        int w = cols[c].current;
        if (c == columnCount() - 1 && c != 0) w -= g;
        int y = client.top;
        for (int r = 0; r < rowCount(); ++r) {
            int h = rows[r].current;
            if (r == rowCount() - 1 && r != 0) h -= g;
            plat::Window* p = pane(r, c);
            if (!p) continue;
            plat::deferWindowPos(moves, *p, plat::Rect{x, y, x + std::max(0, w), y + std::max(0, h)});
            y += h + g;
        }
        x += w + gapX();
    }
    plat::endDeferWindowPos(moves);
    invalidate();
}

bool ST_SplitterWnd::RecalcLayoutEx(bool keepSizes)
{
    if (!m_rectSaved.isEmpty()) {
        RecalcLayout();
        return false;
    }
    if (GetSplitStyle() != kSplitStyleComposite) {
        RecalcLayout();
        return true;
    }
    if (!exists()) return false;
    plat::Rect client = clientRect();
    GetInsideClientRect(&client);
    client.deflate(clientBorder(), clientBorder());
    const plat::Rect inside = insideRect();
    const bool columns = IsColumns();
    auto& lines = columns ? columnLines() : rowLines();
    auto& across = columns ? rowLines() : columnLines();
    if (lines.size() < 2) {
        RecalcLayout();
        return true;
    }
    const int S = columns ? inside.width() : inside.height();
    const int min0 = lines[0].minimum;
    const int min1 = lines[1].minimum;
    const bool fixed0 = columns ? IsPaneWidthLocked(0, 0) : IsPaneHeightLocked(0, 0);
    const bool fixed1 = columns ? IsPaneWidthLocked(0, 1) : IsPaneHeightLocked(1, 0);
    const int g = gapY();
    if (!keepSizes) {
        const float ratio = GetSplitRatio();
        int first = 0, second = 0;
        if (min0 == 0 && min1 == 0) {
            first = int(float(S) * ratio + 0.5f);
            second = S - first;
        } else if (fixed0 && fixed1) {
            const int d = std::int16_t((S - min0 - min1) / 2);
            if (d < 1) {
                first = min0;
                second = min1;
            } else {
                first = min0 + d;
                second = S - first;
            }
        } else if (min0 != 0 && fixed0) {
            first = min0;
            second = std::max(S - min0, g);
        } else if (min0 != 0 && fixed1) {
            second = min1;
            first = std::max(S - min1, g);
        } else if (min0 != 0) {
            first = min0;
            second = S - first;
        } else if (fixed1) {
            second = min1;
            first = std::max(S - min1, g);
        } else {
            first = std::max(int(float(S) * ratio + 0.5f), g);
            if (S - first > min1) {
                second = S - first;
            } else {
                second = min1;
                first = S - second;
            }
        }
        lines[0].current = first;
        lines[1].current = second;
        if (!across.empty()) across[0].current = columns ? inside.height() : inside.width();
    }
    PlaceTwoPanes(client);
    return true;
}

void ST_SplitterWnd::SaveRatio(plat::Rect rc)
{
    if (GetSplitStyle() != kSplitStyleComposite) return;
    if (rc.isEmpty()) GetInsideClientRect(&rc);
    const auto& lines = IsColumns() ? columnLines() : rowLines();
    if (lines.size() < 2) return;
    const int first = lines[0].current < 0 ? lines[0].ideal : lines[0].current;
    const int second = lines[1].current < 0 ? lines[1].ideal : lines[1].current;
    int S = IsColumns() ? rc.width() : rc.height();
    if (S <= 0) S = first + second;
    SetSplitRatio(S <= 0 ? 0.5f : float(first) / float(S));
}

// --- dragging ---

void ST_SplitterWnd::TrackRowSize(int y, int row)
{
    auto& rows = rowLines();
    if (row < 0 || row >= int(rows.size())) return;
    plat::Point p{0, y};
    if (plat::Window* first = pane(row, 0)) p = first->screenToClient(clientToScreen(p));
    Line& line = rows[row];
    line.ideal = p.y;
    if (line.ideal < line.minimum) {
        line.ideal = line.minimum;
    } else if (row + 1 < int(rows.size()) &&
               line.current + rows[row + 1].current < p.y + rows[row + 1].minimum) {
        line.ideal = line.current + rows[row + 1].current - rows[row + 1].minimum;
    }
    if (line.ideal >= 1 && rows.size() >= 2 && rows[0].minimum == 0 && rows[1].minimum == 0) {
        const int height = insideRect().height();
        if (row == 0) {
            rows[0].current = line.ideal;
            rows[1].current = height - line.ideal;
        } else {
            rows[1].current = line.ideal;
            rows[0].current = height - line.ideal;
        }
    }
}

void ST_SplitterWnd::TrackColumnSize(int x, int col)
{
    auto& cols = columnLines();
    if (col < 0 || col >= int(cols.size())) return;
    plat::Point p{x, 0};
    if (plat::Window* first = pane(0, col)) p = first->screenToClient(clientToScreen(p));
    Line& line = cols[col];
    line.ideal = p.x;
    if (line.ideal < line.minimum) {
        line.ideal = line.minimum;
    } else if (col + 1 < int(cols.size()) &&
               line.current + cols[col + 1].current < p.x + cols[col + 1].minimum) {
        line.ideal = line.current + cols[col + 1].current - cols[col + 1].minimum;
    }
    if (line.ideal >= 1 && cols.size() >= 2 && cols[0].minimum == 0 && cols[1].minimum == 0) {
        const int width = insideRect().width();
        if (col == 0) {
            cols[0].current = line.ideal;
            cols[1].current = width - line.ideal;
        } else {
            cols[1].current = line.ideal;
            cols[0].current = width - line.ideal;
        }
    }
}

void ST_SplitterWnd::StopTracking(bool rowBar, int bar, int at)
{
    // A moved bar changes the page.
    for (plat::Window* w = parent(); w; w = w->parent()) {
        if (!dynamic_cast<plat::FrameWindow*>(w)) continue;
        if (auto* frame = dynamic_cast<PageFrame*>(w)) frame->AddPageCounter(1);
        break;
    }
    plat::Window* active = getActivePane();
    if (rowBar) TrackRowSize(at, bar);
    else TrackColumnSize(at, bar);
    RecalcLayoutEx(true);
    if (GetSplitStyle() != kSplitStyleFixed) SaveRatio(plat::Rect{});
    if (active && active == getActivePane()) active->setFocus();
}

// --- size locks ---

bool ST_SplitterWnd::LockPaneSize(plat::Window* target, int* size, std::uint32_t flags, bool bWidth)
{
    int row = 0, col = 0;
    if (!target || !size || !isChildPane(target, &row, &col)) return false;
    const std::uint32_t flag = bWidth ? kLockPaneWidth : kLockPaneHeight;
    const bool sameOrientation = bWidth == IsColumns();
    auto& lines = bWidth ? columnLines() : rowLines();
    const int index = bWidth ? col : row;
    if (!(flags & flag)) {
        lines[index].minimum = 0;
    } else if (sameOrientation) {
        if (*size > 0) {
            lines[index].minimum = *size;
        } else {
            lines[index].minimum = lines[index].current;
            *size += (lines.size() > 0 ? lines[0].minimum : 0) + (lines.size() > 1 ? lines[1].minimum : 0);
        }
    }
    // The lock travels up with the size found here, through every nesting level.
    if (auto* unit = dynamic_cast<CKtSplitViewBase*>(parent()))
        if (auto* outer = dynamic_cast<ST_SplitterWnd*>(unit->parent())) outer->LockPaneSize(unit, size, flags, bWidth);
    return true;
}

void ST_SplitterWnd::ResetMinSizes()
{
    for (Line& l : columnLines()) l.minimum = 0;
    for (Line& l : rowLines()) l.minimum = 0;
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col)
            if (auto* unit = dynamic_cast<CKtSplitViewBase*>(GetPaneAt(row, col)))
                if (ST_SplitterWnd* inner = unit->GetInnerSplitter()) inner->ResetMinSizes();
}

bool ST_SplitterWnd::IsPaneWidthLocked(int row, int col)
{
    auto* unit = dynamic_cast<CKtSplitViewBase*>(GetPaneAt(row, col));
    return unit && unit->IsWidthLocked();
}

bool ST_SplitterWnd::IsPaneHeightLocked(int row, int col)
{
    auto* unit = dynamic_cast<CKtSplitViewBase*>(GetPaneAt(row, col));
    return unit && unit->IsHeightLocked();
}
