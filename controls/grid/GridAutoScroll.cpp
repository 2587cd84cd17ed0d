// A grid's auto-scroll timer and its ticks.
#include "controls/grid/GridAutoScroll.h"

#include "controls/grid/GridFlags.h"
#include "controls/grid/KtGridCtrl.h"
#include "platform/ui/Input.h"

#include <algorithm>

void GridAutoScroll::Start()
{
    m_timer = kAutoScrollTimer;
    m_grid.setTimer(kAutoScrollTimer, static_cast<std::uint32_t>(m_period));
}

void GridAutoScroll::Stop()
{
    if (m_timer == 0) return;
    m_grid.killTimer(m_timer);
    m_timer = 0;
}

void GridAutoScroll::Tick()
{
    plat::Point pt = m_grid.screenToClient(plat::getCursorPos());
    plat::Rect grid;
    m_grid.GetGridRect(&grid);
    const int H = m_grid.sizes.GetTotalFixedRowHeight();
    const int W = m_grid.sizes.GetFixedColumnWidth();
    const plat::WindowId self = m_grid.id();
    if (m_grid.mouse.state != kMouseColumnDrag) {
        bool moved = false;
        if (pt.y > grid.bottom) {
            m_grid.send(plat::WM_KEYDOWN, plat::VK_DOWN, 0);
            pt.y = grid.bottom;
            moved = true;
        } else if (pt.y < H) {
            m_grid.send(plat::WM_KEYDOWN, plat::VK_UP, 0);
            pt.y = H + 1;
            moved = true;
        }
        if (!plat::isWindow(self)) return;
        if (moved) {
            pt.x = std::clamp(pt.x, grid.left, std::max(grid.left, grid.right - 1));
            const CCellID cell = m_grid.geometry.GetCellFromPt(pt.x, pt.y);
            if (m_grid.IsValid(cell)) {
                const int focusRow = m_grid.m_cellFocus.row;
                if (cell.row != focusRow) m_grid.DrawRowRange(nullptr, focusRow, focusRow, false, 0);
                m_grid.DrawRowRange(nullptr, cell.row, cell.row, true, 0);
            }
        }
    }
    if (m_grid.displayOptions.HasColumnSets()) return;
    if (pt.x > grid.right)
        m_grid.send(plat::WM_KEYDOWN, plat::VK_RIGHT, 0);
    else if (pt.x < W)
        m_grid.send(plat::WM_KEYDOWN, plat::VK_LEFT, 0);
}
