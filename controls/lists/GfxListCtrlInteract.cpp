// The report list's sorting, clicks and keys, editor navigation and copying.
#include "controls/lists/GfxListCtrl.h"

#include "controls/lists/GfxCustomizeColumnDlg.h"
#include "controls/lists/GfxFormatColumnDlg.h"
#include "controls/lists/GfxPopupMenu.h"
#include "controls/lists/SortClass.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Clipboard.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScrollInfo.h"

#include <algorithm>

namespace {

constexpr int kGfxCopiedRows = 10;
constexpr int kGfxNarrowColumn = 4;   // a column this narrow or narrower has no cell
constexpr int kGfxHiddenColumn = 5;   // narrower than this is not scrolled to
constexpr int kGfxMinimumWidth = 16;  // what a drag may leave of a column but the first

// The list's command states for the menu's update.
class GfxListCommandStates : public plat::CmdTarget {
public:
    explicit GfxListCommandStates(const CGfxListCtrl& list) : m_list(list) {}

protected:
    bool onUpdateCommand(plat::CmdUi& ui) override
    {
        ui.enable(m_list.IsCommandEnabled(ui.id()));
        return true;
    }

private:
    const CGfxListCtrl& m_list;
};

} // namespace

bool CGfxListCtrl::IsCommandEnabled(std::uint32_t id) const
{
    switch (id) {
    case ID_GFX_SORT_ASCENDING:
    case ID_GFX_SORT_DESCENDING: return (m_dwFlags & GFXS_AUTOSORT) != 0;
    case ID_GFX_CUSTOMIZE_COLUMNS:
    case ID_GFX_FORMAT_COLUMN: return m_pColumnManager != nullptr;
    default: return false;
    }
}

void CGfxListCtrl::ShowHeaderMenu(plat::Point screen)
{
    const plat::Point pt = screenToClient(screen);
    m_nMenuColumn = -1;
    if (pt.y >= 0 && pt.y < headerHeight()) {
        plat::Rect first;
        int x = getItemCount() > 0 && getSubItemRect(0, 0, &first) ? first.left : 0;
        for (int c = 0; c < columnCount(); ++c) {
            const int w = getColumnWidth(c);
            if (pt.x >= x && pt.x < x + w) {
                m_nMenuColumn = c;
                break;
            }
            x += w;
        }
    }
    CGfxPopupMenu menu;
    menu.AppendMenu(plat::MF_STRING, int(ID_GFX_SORT_ASCENDING), "升序");
    menu.AppendMenu(plat::MF_STRING, int(ID_GFX_SORT_DESCENDING), "降序");
    menu.AppendMenu(plat::MF_SEPARATOR, -1);
    menu.AppendMenu(plat::MF_STRING, int(ID_GFX_CUSTOMIZE_COLUMNS), "显示列/字段");
    menu.AppendMenu(plat::MF_STRING, int(ID_GFX_FORMAT_COLUMN), "列格式设置");
    menu.LoadToolBar(kGfxMenuToolBar);
    menu.MakeOwnerDraw(menu);
    GfxListCommandStates states(*this);
    menu.UpdateMenuState(menu, states);
    menu.TrackPopupMenu(plat::TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void CGfxListCtrl::SortColumn(int position, bool ascending)
{
    if (!(m_dwFlags & GFXS_AUTOSORT) || position < 0 || position >= columnCount())
        return;
    const int columnId = GetColumnId(position);
    if (m_pColumnManager) {
        const int definition = m_pColumnManager->FindColumn(columnId);
        if (definition >= 0 && !(m_pColumnManager->columns[definition].dwData & GFXC_SORTABLE))
            return;
    }
    if (m_pCategoryManager)
        m_pCategoryManager->RestorePlainRows(*this);
    m_header.SetSortColumn(position, ascending ? 1 : 0);
    const std::uint32_t bit = GfxColumnBit(columnId);
    {
        CSortClass sort(*this, position, (m_dwNumericColumns & bit) != 0, (m_dwCurrencyColumns & bit) != 0);
        sort.Sort(ascending);
    }
    if (m_pCategoryManager) {
        m_pCategoryManager->BuildCategories(*this);
    } else {
        const int selected = getNextItem(-1, plat::LVNI_SELECTED);
        if (selected >= 0)
            ensureVisible(selected);
    }
    invalidate();
}

void CGfxListCtrl::OnSortAscending()
{
    setFocus();
    if (m_nMenuColumn >= 0 && m_nMenuColumn < columnCount())
        SortColumn(m_nMenuColumn, true);
}

void CGfxListCtrl::OnSortDescending()
{
    setFocus();
    if (m_nMenuColumn >= 0 && m_nMenuColumn < columnCount())
        SortColumn(m_nMenuColumn, false);
}

bool CGfxListCtrl::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case ID_GFX_SORT_ASCENDING: OnSortAscending(); return true;
    case ID_GFX_SORT_DESCENDING: OnSortDescending(); return true;
    case ID_GFX_CUSTOMIZE_COLUMNS: OnCustomizeColumns(); return true;
    case ID_GFX_FORMAT_COLUMN: OnFormatColumn(); return true;
    default: return ListView::onCommand(id, code, from);
    }
}

void CGfxListCtrl::OnCustomizeColumns()
{
    if (!m_pColumnManager)
        return;
    SyncColumnManager();
    CGfxCustomizeColumnDlg dlg(this);
    dlg.m_pManager = m_pColumnManager.get();
    if (dlg.DoModal() != plat::IDOK || !parent())
        return;
    if (dlg.m_bRestoreDefaults) {
        // The saved layout goes; the columns stay as they are.
        m_pColumnManager->DeleteSavedLayout();
        return;
    }
    ApplyColumns();
    m_pColumnManager->SaveIfNamed(*this);
}

void CGfxListCtrl::OnFormatColumn()
{
    if (!m_pColumnManager)
        return;
    SyncColumnManager();
    CGfxFormatColumnDlg dlg(this);
    dlg.m_pManager = m_pColumnManager.get();
    if (dlg.DoModal() == plat::IDOK)
        ApplyColumns();
}

void CGfxListCtrl::UpdateScrollBars()
{
    if (!(m_dwFlags & GFXS_SCROLLBARS) || !exists())
        return;
    setScrollBarsAlwaysShown(true);
    const int rows = getItemCount();
    enableScrollBarCtrl(plat::SB_VERT, rows > 0 && rows >= getCountPerPage());
    plat::Rect first;
    const bool wide = rows > 0 && getItemRect(0, &first, plat::LVIR_BOUNDS) && first.width() >= clientRect().width();
    enableScrollBarCtrl(plat::SB_HORZ, wide);
}

void CGfxListCtrl::onSize(std::uint32_t type, int cx, int cy)
{
    ListView::onSize(type, cx, cy);
    m_nClientWidth = cx;
    UpdateScrollBars();
}

std::string CGfxListCtrl::GetClipboardText(bool selectedOnly) const
{
    std::vector<int> rows;
    if (selectedOnly) {
        for (int row = getNextItem(-1, plat::LVNI_SELECTED); row >= 0; row = getNextItem(row, plat::LVNI_SELECTED))
            rows.push_back(row);
    } else {
        for (int row = 0; row < kGfxCopiedRows; ++row)
            rows.push_back(row);
    }
    std::string text;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k)
            text += '\n';
        for (int c = 0; c < columnCount(); ++c) {
            if (c)
                text += '\t';
            if (rows[k] < getItemCount())
                text += getItemText(rows[k], c);
        }
    }
    return text;
}

bool CGfxListCtrl::CopyToClipboard(bool selectedOnly)
{
    const std::string text = GetClipboardText(selectedOnly);
    return !text.empty() && plat::setClipboardText(text);
}

bool CGfxListCtrl::GetCellRect(int row, int position, plat::Rect* rect) const
{
    if (position < 0 || position >= columnCount() || getColumnWidth(position) <= kGfxNarrowColumn || !rect)
        return false;
    plat::Rect bounds;
    if (!getItemRect(row, &bounds, plat::LVIR_BOUNDS))
        return false;
    plat::Rect first;
    getSubItemRect(row, 0, &first);
    int left = first.left;
    for (int c = 0; c < position; ++c)
        left += getColumnWidth(c);
    *rect = plat::Rect{left, bounds.top, left + getColumnWidth(position), bounds.bottom - 1};
    return true;
}

bool CGfxListCtrl::EnsureColumnVisible(int position)
{
    if (position < 0 || position >= columnCount() || getColumnWidth(position) < kGfxHiddenColumn)
        return false;
    plat::Rect cell;
    if (getItemCount() > 0 && GetCellRect(0, position, &cell)) {
        const plat::Rect client = clientRect();
        if (cell.left < client.left)
            scroll(cell.left - client.left, 0);
        else if (cell.right > client.right)
            scroll(cell.right - client.right, 0);
    }
    return true;
}

int CGfxListCtrl::HitTestEx(plat::Point pt, int* column) const
{
    int row = -1;
    int position = -1;
    plat::Rect cell;
    if (!CellFromPoint(pt, &row, &position, &cell))
        return -1;
    if (column)
        *column = position;
    return row;
}

void CGfxListCtrl::MoveFocusColumn(int row, int to)
{
    plat::Rect oldCell, newCell;
    const bool hadOld = row >= 0 && GetCellRect(row, m_nFocusColumn, &oldCell);
    m_nFocusColumn = to;
    if (hadOld)
        invalidateRect(oldCell, false);
    if (row >= 0 && GetCellRect(row, to, &newCell))
        invalidateRect(newCell, false);
}

bool CGfxListCtrl::IsEditorColumn(int position) const
{
    const std::uint32_t bit = GfxColumnBit(GetColumnId(position));
    return ((m_dwEditColumns | m_dwDropListColumns | m_dwDropDownColumns) & bit) != 0;
}

bool CGfxListCtrl::OnOwnNotify(plat::NotifyHeader& header, plat::LParam* result)
{
    switch (header.code) {
    case plat::LVN_COLUMNCLICK: {
        // The opposite of the column's last direction: a sortable column starts descending.
        const int position = reinterpret_cast<plat::NmListView&>(header).iSubItem;
        SortColumn(position, !m_header.IsAscending(position));
        *result = 0;
        return true;
    }
    case plat::NM_CLICK: {
        const auto& click = reinterpret_cast<plat::NmListView&>(header);
        int position = -1;
        const int row = HitTestEx(click.ptAction, &position);
        *result = 1;
        if (row < 0)
            return true;
        if (position == 0 && IsCategoryRow(row)) {
            ToggleCategory(row);
            return true;
        }
        MoveFocusColumn(row, position);
        if (!(getItemState(row, plat::LVIS_FOCUSED) & plat::LVIS_FOCUSED))
            setItemState(row, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        else if (IsEditorColumn(position))
            OpenCellEditor(row, position, true);
        return true;
    }
    case plat::HDN_ENDDRAG: {
        // The header has shown the column in its new place; the list moves it for real (texts,
        // ids) and keeps the layout. Position 0 stays first.
        const auto& drag = reinterpret_cast<plat::NmHeader&>(header);
        std::vector<int> order(static_cast<std::size_t>(columnCount()));
        for (int i = 0; i < columnCount(); ++i)
            order[std::size_t(i)] = i;
        setColumnOrderArray(order);
        int from = drag.iItem;
        int to = drag.order > from ? drag.order + 1 : drag.order;
        const int dragged = from;
        if (m_header.m_bDragEnabled && MoveColumn(from, to))
            m_header.FollowMovedColumn(dragged, to > dragged ? to - 1 : to);
        *result = 0;
        return true;
    }
    case plat::NM_RCLICK: {
        // On the header: its menu; on the rows the owner hears of it.
        const auto& click = reinterpret_cast<plat::NmListView&>(header);
        if (click.iItem >= 0 || click.ptAction.y >= headerHeight())
            return false;
        ShowHeaderMenu(clientToScreen(click.ptAction));
        *result = 1;
        return true;
    }
    case plat::LVN_KEYDOWN: {
        const auto& key = reinterpret_cast<plat::NmLvKeyDown&>(header);
        *result = 0;
        if ((m_dwFlags & GFXS_CELLTIPS) && m_tip.IsShown())
            m_tip.Hide();
        if (key.wVKey != plat::VK_LEFT && key.wVKey != plat::VK_RIGHT)
            return false;
        const int focusedRow = getNextItem(-1, plat::LVNI_FOCUSED);
        const int to = m_nFocusColumn + (key.wVKey == plat::VK_LEFT ? -1 : 1);
        if (to < 0 || to >= columnCount()) {
            *result = 1;
            return true;
        }
        if (focusedRow < 0)
            return true;
        const int from = m_nFocusColumn;
        m_nFocusColumn = to;
        if (EnsureColumnVisible(to)) {
            m_nFocusColumn = from;
            MoveFocusColumn(focusedRow, to);
        }
        *result = 1;
        return true;
    }
    case plat::HDN_BEGINTRACK: {
        // A locked column keeps its width.
        const int position = reinterpret_cast<plat::NmHeader&>(header).iItem;
        if (m_header.m_dwLockedWidth & GfxColumnBit(GetColumnId(position))) {
            *result = 1;
            return true;
        }
        setFocus();
        return false;
    }
    case plat::HDN_ITEMCHANGING: {
        const auto& change = reinterpret_cast<plat::NmHeader&>(header);
        if (!m_bkBitmap.isNull()) {
            const plat::Point cursor = screenToClient(plat::getCursorPos());
            const plat::Rect client = clientRect();
            invalidateRect(plat::Rect{cursor.x, client.top, client.right, client.bottom}, false);
        }
        if (change.width < kGfxMinimumWidth && change.iItem != 0) {
            *result = 1;
            return true;
        }
        return false;
    }
    default: return false;
    }
}

void CGfxListCtrl::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (vk != plat::VK_RETURN || !(m_dwFlags & (GFXS_RETURNEDIT | GFXS_RETURNNOTIFY))) {
        ListView::onKeyDown(vk, repeat, flags);
        return;
    }
    const int row = getNextItem(-1, plat::LVNI_SELECTED);
    if (IsCategoryRow(row)) {
        ToggleCategory(row);
        return;
    }
    if (row >= 0 && m_nFocusColumn >= 0 && (m_dwFlags & GFXS_RETURNEDIT) && IsEditorColumn(m_nFocusColumn)) {
        OpenCellEditor(row, m_nFocusColumn, false);
        return;
    }
    if (m_dwFlags & GFXS_RETURNNOTIFY) {
        plat::NotifyHeader notify;
        notify.code = plat::NM_DBLCLK;
        notifyParent(notify);
        return;
    }
    ListView::onKeyDown(vk, repeat, flags);
}

plat::LParam CGfxListCtrl::OnEditNavigate(int code, const GfxEditNavCell& cell)
{
    const int rows = getItemCount();
    const int columns = columnCount();
    if (rows == 0 || columns == 0)
        return 0;
    auto moveTo = [this](int from, int to) {
        // A single selected row hands its selection on; more stay as they are.
        if (getSelectedCount() == 1 && from != to)
            setItemState(-1, 0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        setItemState(to, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    };
    switch (code) {
    case kGfxNavTab:
    case kGfxNavBackTab: {
        const int step = code == kGfxNavTab ? 1 : -1;
        int row = cell.row;
        int column = cell.column;
        // At most one walk round every cell: no editable column means no target.
        for (int n = 0; n < rows * columns; ++n) {
            column += step;
            if (column >= columns) {
                column = 0;
                ++row;
            } else if (column < 0) {
                column = columns - 1;
                --row;
            }
            if (row < 0 || row >= rows)
                return 0;
            if (!IsEditorColumn(column))
                continue;
            m_nFocusColumn = column;
            moveTo(cell.row, row);
            ensureVisible(row);
            OpenCellEditor(row, column, false);
            return 0;
        }
        return 0;
    }
    case kGfxNavLeft:
    case kGfxNavRight: {
        const int to = m_nFocusColumn + (code == kGfxNavLeft ? -1 : 1);
        if (to < 0 || to >= columns)
            return 0;
        m_nFocusColumn = to;
        plat::Rect bounds;
        const int selected = getNextItem(-1, plat::LVNI_SELECTED);
        if (selected >= 0 && getItemRect(selected, &bounds, plat::LVIR_BOUNDS)) {
            bounds.bottom -= 1;
            invalidateRect(bounds, false);
        }
        EnsureColumnVisible(to);
        return 0;
    }
    case kGfxNavUp:
    case kGfxNavDown: {
        const int focusedRow = getNextItem(-1, plat::LVNI_FOCUSED);
        if (focusedRow < 0)
            return 0;
        const int to = focusedRow + (code == kGfxNavUp ? -1 : 1);
        if (to < 0 || to >= rows)
            return 0;
        moveTo(focusedRow, to);
        ensureVisible(to);
        return 0;
    }
    default: return 0;
    }
}
