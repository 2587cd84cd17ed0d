// The report list's category view: switching it on and off, and opening and closing categories.
#include "controls/lists/GfxListCtrl.h"

namespace {

constexpr int kGfxCategoryMarkWidth = 18;

} // namespace

void CGfxListCtrl::CreateCategoryManager() { m_pCategoryManager = std::make_unique<CGfxCategoryManager>(); }

bool CGfxListCtrl::IsCategoryRow(int row) const
{
    return m_pCategoryManager && row >= 0 && row < getItemCount() &&
           m_pCategoryManager->GetCategoryIndex(getItemData(row)) >= 0;
}

void CGfxListCtrl::EnableCategoryView(bool on)
{
    setFocus();
    if (on) {
        if (!m_pCategoryManager)
            CreateCategoryManager();
        m_pCategoryManager->m_pOwner = parent();
        if (columnCount() > 0 && GetColumnId(0) == 0 && getColumnWidth(0) == 0)
            setColumnWidth(0, kGfxCategoryMarkWidth);
        m_pCategoryManager->BuildCategories(*this);
    } else {
        if (!m_pCategoryManager)
            return;
        if (columnCount() > 0 && GetColumnId(0) == 0 && getColumnWidth(0) == kGfxCategoryMarkWidth)
            setColumnWidth(0, 0);
        m_pCategoryManager->RestorePlainRows(*this);
        m_pCategoryManager.reset();
    }
    if (exists())
        RemeasureRows();
    setFocus();
}

void CGfxListCtrl::ToggleCategory(int row)
{
    if (!m_pCategoryManager)
        return;
    const int category = m_pCategoryManager->GetCategoryIndex(getItemData(row));
    if (category < 0)
        return;
    CGfxCategoryManager::Category& c = m_pCategoryManager->GetCategory(category);
    plat::Rect bounds;
    getItemRect(row, &bounds, plat::LVIR_BOUNDS);
    if (c.open) {
        m_pCategoryManager->CollapseCategory(*this, row);
        const plat::Rect client = clientRect();
        invalidateRect(plat::Rect{bounds.left, bounds.top, client.right, client.bottom}, false);
    } else {
        m_pCategoryManager->ExpandCategory(*this, category, row);
    }
    c.open = !c.open;
    plat::Rect cell;
    if (GetCellRect(row, 0, &cell))
        invalidateRect(cell, false);
}

void CGfxListCtrl::onLButtonDblClk(std::uint32_t flags, plat::Point p)
{
    setFocus();
    if (m_pCategoryManager) {
        int position = -1;
        const int row = HitTestEx(p, &position);
        if (IsCategoryRow(row) && position > 0) {
            ToggleCategory(row);
            return;
        }
    }
    ListView::onLButtonDblClk(flags, p);
}
