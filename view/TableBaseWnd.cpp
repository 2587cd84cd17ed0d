// The quote-table host window's bars: made with the table skin and kept at the window's edges.
#include "view/TableBaseWnd.h"

#include "platform/controls/ControlConstants.h"
#include "quote/KtGridTable.h"

#include <algorithm>

CTableBaseWnd::~CTableBaseWnd() { destroy(); }

int CTableBaseWnd::onCreate()
{
    const plat::Rect none{0, 0, 0, 0};
    if (!m_wndVScroll.Create(plat::WS_VISIBLE | plat::SBS_VERT, none, this, kVertBarId)) return -1;
    if (!m_wndHScroll.Create(plat::WS_VISIBLE | plat::SBS_HORZ, none, this, kHorzBarId)) return -1;
    m_wndVScroll.AttachSkin(CSkinScrollBar::TableSkin());
    m_wndHScroll.AttachSkin(CSkinScrollBar::TableSkin());
    RecalcLayout();
    return 0;
}

void CTableBaseWnd::onSize(std::uint32_t type, int cx, int cy) { RecalcLayout(); }

CMyScrollBar* CTableBaseWnd::GetScrollBar(int direction, plat::Window* grid)
{
    CMyScrollBar* bar = direction == plat::SB_VERT ? &m_wndVScroll : direction == plat::SB_HORZ ? &m_wndHScroll : nullptr;
    if (!bar || !bar->exists()) return nullptr;
    bar->SetGridWnd(grid);
    return bar;
}

plat::Rect CTableBaseWnd::GetGridArea() const
{
    plat::Rect r = clientRect();
    r.right -= m_wndVScroll.m_nCellWidth;
    r.bottom -= m_wndHScroll.m_nCellWidth;
    return r;
}

void CTableBaseWnd::RecalcLayout()
{
    if (!m_wndVScroll.exists() || !m_wndHScroll.exists()) return;
    const plat::Rect area = GetGridArea();
    m_wndVScroll.moveWindow({area.right, 0, area.right + m_wndVScroll.m_nCellWidth, area.bottom});
    m_wndHScroll.moveWindow({0, area.bottom, area.right, area.bottom + m_wndHScroll.m_nCellWidth});
}

// ===== the grid the window shows: its export and the layout with a rectangle =====
void CTableBaseWnd::SetGrid(CKtGridTable* grid)
{
    m_pGrid = grid;
    m_gridWnd = grid ? static_cast<plat::Window*>(grid)->id() : 0;
}

CKtGridTable* CTableBaseWnd::GetGrid() const
{
    // A grid whose window has gone is not called.
    return m_gridWnd && plat::Window::fromId(m_gridWnd) ? m_pGrid : nullptr;
}

bool CTableBaseWnd::ExportGrid()
{
    CKtGridTable* grid = GetGrid();
    return grid && grid->ExportText();
}

void CTableBaseWnd::RecalcLayout(const plat::Rect&)
{
    ++m_nLayouts;
    RecalcLayout();
    if (CKtGridTable* grid = GetGrid()) grid->moveWindow(GetGridArea());
}

// --- the page's request arguments ---

std::uint8_t* CTableBaseWnd::BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
    int reserved, std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths)
{
    if (outLength) *outLength = 0;
    CKtGridTable* grid = GetGrid();
    if (!grid) return nullptr;
    // The previous companions stay valid until the caller has copied them: drop them only now.
    m_sideRequests.clear();
    std::vector<std::uint16_t> sideLengths;
    const bool keep = buffers && lengths;
    std::uint16_t length = 0;
    m_pLastRequest = grid->BuildRequest(&length, serial, type, nullptr, keep ? &m_sideRequests : nullptr,
                                        keep ? &sideLengths : nullptr);
    for (std::size_t i = 0; keep && i < m_sideRequests.size() && i < sideLengths.size(); ++i) {
        if (m_sideRequests[i].empty() || sideLengths[i] == 0) continue;
        buffers->push_back(m_sideRequests[i].data());
        lengths->push_back(std::uint16_t(std::min<std::size_t>(sideLengths[i], m_sideRequests[i].size())));
    }
    if (!m_pLastRequest || length == 0) return nullptr;
    if (outLength) *outLength = length;
    return m_pLastRequest.get();
}

StockUserInfo* CTableBaseWnd::GetCurrentStock()
{
    CKtGridTable* grid = GetGrid();
    return grid ? grid->GetFocusRowData() : nullptr;
}

// The exchange-rate rescaling of the grid's shown prices.
void CTableBaseWnd::RescalePriceCells(double ratio)
{
    if (CKtGridTable* grid = GetGrid()) grid->RescalePriceCells(ratio);
}
