// The grid's keys: focus movement, paging with wrap-around, display-page steps, Tab between two
// column layouts, Esc, Delete, the clipboard shortcuts and the detail-page keys.
#include "controls/grid/KtGridCtrl.h"

#include "common/instruments/StockUserInfo.h"
#include "platform/ui/Input.h"
#include "controls/ControlCommandIds.h"
#include "controls/ControlHost.h"
#include "controls/grid/GridKeyMeaning.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr std::uint16_t kMarketClassMask = 0xF000;
constexpr std::uint16_t kStockClass = 0x1000;
constexpr const char* kStockLayout = "股票";
constexpr const char* kFinanceLayout = "财务";
constexpr int kForceLeft = 4;
constexpr int kForceRight = 2;

bool SameLayoutName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool Held(std::uint32_t vk) { return plat::getKeyState(vk) < 0; }

GridKeyReader g_gridKeyReader = nullptr;

} // namespace

void SetGridKeyReader(GridKeyReader reader) { g_gridKeyReader = reader; }

GridKeyMeaning GridKeyMeaningOf(std::uint32_t key)
{
    return g_gridKeyReader ? g_gridKeyReader(key) : GridKeyMeaning::None;
}

std::uint32_t CKtGridCtrl::OnGetDlgCode()
{
    std::uint32_t code = plat::DLGC_WANTARROWS | plat::DLGC_WANTCHARS;
    if (TestFlags(kGridWantTab) && !Held(plat::VK_CONTROL)) code |= plat::DLGC_WANTTAB;
    return code;
}

void CKtGridCtrl::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (!Held(plat::VK_CONTROL) && mouse.state == 0 && (!TestFlags(kGridWantTab) || ch != plat::VK_TAB))
        OnEditCell(m_cellFocus.row, m_cellFocus.col, ch);
}

void CKtGridCtrl::onSysKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (vk == plat::VK_F10) {
        OnKeyDown(vk, repeat, flags);
        return;
    }
    plat::Window::onSysKeyDown(vk, repeat, flags);
}

void CKtGridCtrl::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (!IsValid(m_cellFocus)) {
        const CCellID topLeft = geometry.GetTopleftNonFixedCell();
        m_cellFocus = CCellID(topLeft.row - 1, topLeft.col);
    }
    CCellID next = m_cellFocus;
    int force = 0;
    if (Held(plat::VK_CONTROL)) {
        switch (key) {
        case 'A': selection.All(); break;
        case 'C': clipboard.Copy(); break;
        case 'V': clipboard.PasteAtFocus(); break;
        case 'X': clipboard.Cut(); break;
        default: break;
        }
    }
    const int P = pageTable.pageRows;
    const int S = std::max<int>(1, displayOptions.columnSets);
    const int D = pageTable.dataRows;
    const int lastRow = m_nRowCount - 1;
    const int lastCol = m_nColCount - 1;
    PAGEINFO* page = pageTable.Current();
    const bool paged = pageTable.paged;
    auto topRow = [this] { return geometry.GetTopleftNonFixedCell().row; };
    auto unselectOld = [&] {
        if (m_cellFocus.row != next.row) DrawRowRange(nullptr, m_cellFocus.row, m_cellFocus.row, false, 0);
    };
    auto toTop = [&] {
        send(plat::WM_VSCROLL, plat::SB_TOP, 0);
        next.row = m_nFixedRowCount;
    };
    auto toBottom = [&] {
        send(plat::WM_VSCROLL, plat::SB_BOTTOM, 0);
        next.row = lastRow;
    };

    switch (GridKeyMeaningOf(key)) {
    case GridKeyMeaning::Back:
        if (ClearSortColumn()) break;
        if (plat::Window* frame = GetParentChildFrame())
            frame->send(plat::WM_COMMAND, plat::makeWParam(kCmdBack, 0), 0);
        return;
    case GridKeyMeaning::PagePrev:
        if (paged) {
            if (D < P - 1 || !page) return;
            if (page->first > 1) {
                page->first = std::max(1, page->first - S * P);
                page->last = std::min(D - 1, page->first + S * P - 1);
            } else {
                page->last = D - 1;
                page->first = std::max(1, page->last - S * P + 1);
            }
            pageTable.ShowAt(page->first, true);
            return;
        }
        if (m_cellFocus.row == 0) return;
        {
            const int before = topRow();
            send(plat::WM_VSCROLL, plat::SB_PAGEUP, 0);
            const int d = before - topRow();
            next.row = std::max(m_nFixedRowCount, next.row - d);
            unselectOld();
            if (d == 0) toBottom();  // at the top: wrap round to the last row
        }
        break;
    case GridKeyMeaning::PageNext:
        if (paged) {
            if (D < P - 1 || !page) return;
            if (page->last < D - 1) {
                page->first += P;
                page->last = page->first + S * P - 1;
                if (page->last >= D - 1) {
                    page->last = D - 1;
                    page->first = std::max(1, page->last - S * P + 1);
                }
            } else {
                page->first = 1;
                page->last = S * P;
            }
            pageTable.ShowAt(page->first, true);
            return;
        }
        if (m_cellFocus.row == lastRow) {
            toTop();  // wrap round to the first row
        } else {
            const int before = topRow();
            send(plat::WM_VSCROLL, plat::SB_PAGEDOWN, 0);
            const int d = topRow() - before;
            next.row = std::min(lastRow, next.row + d);
            if (d == 0) next.row = lastRow;
            unselectOld();
            if (d == 0) toTop();
        }
        break;
    case GridKeyMeaning::Last:
        if (paged) {
            if (!page) return;
            page->last = D - 1;
            page->first = std::max(1, page->last - P + 1);
            pageTable.ShowAt(page->first, true);
            return;
        }
        toBottom();
        break;
    case GridKeyMeaning::First:
        if (paged) {
            if (!page) return;
            page->first = 1;
            page->last = std::min(D - 1, P);
            pageTable.ShowAt(page->first, false);
            return;
        }
        toTop();
        break;
    case GridKeyMeaning::Detail: {
        const StockUserInfo* record = GetFocusRowData();
        ControlHost* host = GetControlHost();
        if (record && host) host->OpenActivePageDetail(key, *record);
        return;
    }
    case GridKeyMeaning::None:
        // The grid's own moves.
        switch (key) {
        case plat::VK_TAB: {
            if (!IsTabNavigationEnabled()) return;
            const StockUserInfo* record = GetFocusRowData();
            if (!record || (record->key.market & kMarketClassMask) == kStockClass)
                ApplyColumnLayout(SameLayoutName(GetLayoutName(), kStockLayout) ? kFinanceLayout : kStockLayout);
            SetFocusCell(m_cellFocus.row, m_nFixedColCount);
            InvalidateGrid();
            return;
        }
        case plat::VK_LEFT:
            if (P != 0 && next.row > P) next.row = next.row % P;
            next.col = geometry.GetTopleftNonFixedCell().col;
            if (next.col < lastCol && next.col > m_nFixedColCount)
                --next.col;
            else if (next.col == lastCol)
                force = kForceLeft;
            break;
        case plat::VK_RIGHT: {
            const GridCellRange visible = GetVisibleNonFixedCellRange();
            next.col = m_cellFocus.col == visible.maxCol + 1 ? m_cellFocus.col : visible.maxCol;
            if (next.col > lastCol)
                --next.col;
            else if (next.col < lastCol)
                ++next.col;
            if (visible.maxCol != geometry.GetTopleftNonFixedCell().col && next.col >= lastCol) force = kForceRight;
            break;
        }
        case plat::VK_UP:
            if (next.row < m_nFixedRowCount) return;  // no focus and the body at its top
            if (next.row == m_nFixedRowCount) {
                if (!paged || !page || page->first < 2) return;
                --page->first;
                page->last = std::min(D - 1, page->first + S * P - 1);
                int from = page->first;
                if (S > 1 && page->last - page->first + 1 < S * P) from = page->last - S * P;
                pageTable.ShowAt(from, true);
                return;
            }
            --next.row;
            if (paged && page) pageTable.ShowAt(page->first, true);
            break;
        case plat::VK_DOWN:
            if (next.row == S * P) {
                if (!paged || !page || page->last >= D - 1) return;
                ++page->last;
                page->first = page->last - S * P + 1;
                pageTable.ShowAt(page->first, true);
                return;
            }
            if (next.row >= lastRow) return;
            ++next.row;
            if (paged && page) pageTable.ShowAt(page->first, true);
            break;
        case plat::VK_DELETE:
            if (cellEdit.CanEdit(m_cellFocus.row, m_cellFocus.col)) {
                SetItemText(m_cellFocus.row, m_cellFocus.col, {}, kGridRedrawNow);
                RedrawCell(m_cellFocus.row, m_cellFocus.col);
                SetFlags(kGridModified, false);
            }
            return;
        default:
            return;
        }
        break;
    }
    MoveFocusTo(key, next, force);
}

void CKtGridCtrl::MoveFocusTo(std::uint32_t key, CCellID next, int force)
{
    if (mouse.state == 0) {
        selection.before.clear();
        if (!Held(plat::VK_SHIFT) || key == plat::VK_TAB) mouse.anchorCell = next;
    }
    if (mouse.state == kMouseColumnDrag) next.row = m_cellFocus.row;
    const CCellID old = SetFocusCell(next);
    const GridKeyMeaning meaning = GridKeyMeaningOf(key);
    const bool pageKey = meaning == GridKeyMeaning::PagePrev || meaning == GridKeyMeaning::PageNext;
    const bool vertical = key == plat::VK_UP || key == plat::VK_DOWN;
    if (!geometry.IsCellShown(next.row, next.col) || force != 0) {
        bodyScroll.CellIntoView(next.row, next.col, force == kForceLeft ? 1 : -1, force == kForceRight ? 1 : -1);
        if (key == plat::VK_TAB || key == plat::VK_LEFT || key == plat::VK_RIGHT || vertical) {
            invalidate(false);
            if (!pageTable.paged && vertical) OnRefreshDisplay(0, 0);
        }
        if (!pageKey) {
            if (old.row != next.row) DrawRowRange(nullptr, old.row, old.row, false, 0);
            DrawRowRange(nullptr, next.row, next.row, true, 0);
        }
    } else {
        if (!pageKey && old.row != next.row) DrawRowRange(nullptr, old.row, old.row, false, 0);
        DrawRowRange(nullptr, next.row, next.row, true, 0);
    }
    if (vertical) OnPageLinkChanged(0);
}
