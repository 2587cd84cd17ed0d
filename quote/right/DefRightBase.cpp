#include "host/CommandIds.h"
#include "host/Messages.h"
#include "quote/right/DefRightBase.h"

#include "controls/grid/KtGridCtrl.h"
#include "host/PageAccess.h"
#include "host/WorkspacePages.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollInfo.h"

#include <algorithm>

plat::MsgId RightPanelParentMessage()
{
    static const plat::MsgId id = plat::registerMessage(kMsgOstParent);
    return id;
}

CDefRightBase::CDefRightBase() = default;

CDefRightBase::~CDefRightBase()
{
    DestroyGrid();
    destroy();
}

void CDefRightBase::DestroyGrid()
{
    if (m_pGrid) m_pGrid->destroy();
    m_pGrid.reset();
}

void CDefRightBase::AdoptGrid(std::unique_ptr<CKtGridCtrl> grid) { m_pGrid = std::move(grid); }

bool CDefRightBase::Create(plat::Window* parent, std::uint32_t panelId)
{
    if (!parent) return false;
    return CreatePanel(*parent, plat::Rect{0, 0, 0, 0}, panelId);
}

bool CDefRightBase::CreatePanel(plat::Window& parent, const plat::Rect& rect, std::uint32_t id)
{
    if (!createChild(parent, rect, id, plat::WS_CHILD | plat::WS_VISIBLE)) return false;
    // A grid made during creation took the host's style before the host was shown.
    if (m_pGrid && m_pGrid->exists() && !(m_pGrid->style() & plat::WS_VISIBLE)) m_pGrid->show(plat::SW_SHOW);
    return true;
}

int CDefRightBase::onCreate()
{
    CreateGrid();
    return 0;
}

void CDefRightBase::onSize(std::uint32_t, int, int) { LayoutGrid(clientRect()); }

void CDefRightBase::onPaint(plat::Dc& dc) { DrawExtra(dc, clientRect()); }

void CDefRightBase::onContextMenu(plat::WindowId window, plat::Point screenPt)
{
    OnContextMenu(plat::Window::fromId(window), screenPt);
}

plat::LParam CDefRightBase::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == RightPanelParentMessage()) return OnParentMsg(w, l);
    return plat::Window::onMessage(msg, w, l);
}

void CDefRightBase::OnStockCommand(std::uint32_t id, StockUserInfo* stock)
{
    if (id >= kRightPaneFirst && id <= kRightPaneLast && stock) SetStock(stock);
}

void CDefRightBase::SetStock(StockUserInfo* stock)
{
    if (stock == m_pStock) return;
    m_pStock = stock;
    if (!m_pGrid) CreateGrid();
}

void CDefRightBase::LayoutGrid(plat::Rect rect)
{
    if (!m_pGrid || !m_pGrid->exists()) return;
    rect.top += kRightPanelGridGap;
    m_pGrid->moveWindow(rect, true);
}

void CDefRightBase::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (key == plat::VK_ADD || key == plat::VK_SUBTRACT)
        if (plat::Window* up = parent()) up->send(plat::WM_KEYDOWN, key, 0);
    if (m_pGrid && m_pGrid->exists() && m_pGrid->isVisible() && (key == plat::VK_UP || key == plat::VK_DOWN)) {
        const GridCellRange range = m_pGrid->GetVisibleNonFixedCellRange();
        int row = 0;
        if (key == plat::VK_DOWN)
            row = std::min(range.maxRow + 1, range.maxRow);
        else
            row = std::max(range.minRow - 1, 0);
        const int col = range.minCol;
        m_pGrid->SetFocusCell(row, col);
        m_pGrid->bodyScroll.CellIntoView(row, col);
        m_pGrid->send(plat::WM_VSCROLL, key == plat::VK_DOWN ? plat::SB_LINEDOWN : plat::SB_LINEUP, 0);
        m_pGrid->InvalidateGrid();
        return;
    }
    defaultProc();
}

void CDefRightBase::OnLButtonDblClk(std::uint32_t flags, plat::Point point)
{
    plat::Window* up = parent();
    if (up && up->exists()) {
        const plat::Point at = up->screenToClient(clientToScreen(point));
        up->send(plat::WM_LBUTTONDBLCLK, flags, plat::makeLParam(at.x, at.y));
    }
    defaultProc();
}

plat::LParam CDefRightBase::OnParentMsg(plat::WParam w, plat::LParam l)
{
    if (!m_pGrid || !l || reinterpret_cast<plat::Window*>(w) != static_cast<plat::Window*>(m_pGrid.get()))
        return 0;
    const auto* record = reinterpret_cast<const plat::Msg*>(l);
    const auto key = static_cast<std::uint32_t>(record->wParam);
    if (key == plat::VK_LEFT || key == plat::VK_UP || key == plat::VK_RIGHT || key == plat::VK_DOWN) return 0;
    PageAccess* page = WorkspaceCurrentPage();
    if (!page) return 0;
    page->PageWindow()->send(plat::WM_KEYDOWN, key, 0);
    return 1;
}
