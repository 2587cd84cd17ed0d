// The report list's category view: switching it on and off, and opening and closing categories.
#include "controls/lists/GfxListCtrl.h"

#include "platform/paint/Dc.h"
#include "platform/paint/Pen.h"
#include "platform/paint/Screen.h"

namespace {

constexpr int kGfxCategoryMarkWidth = 18;
constexpr int kGfxCategoryBox = 12;
constexpr int kGfxCategoryBoxLeft = 3;
constexpr int kGfxCategoryTextIndent = 20;
constexpr plat::Color kGfxCategoryBoxFace = 0xC0C0C0;
constexpr plat::Color kGfxCategoryBoxShadow = 0x808080;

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
    UpdateScrollBars();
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

void CGfxListCtrl::DrawItemAlternate(const plat::DrawItemStruct& dis)
{
    const int row = int(dis.itemId);
    const int category = m_pCategoryManager ? m_pCategoryManager->GetCategoryIndex(getItemData(row)) : -1;
    if (category < 0) {
        DrawItem(dis);
        return;
    }
    plat::Dc& dc = *dis.dc;
    const int saved = dc.saveDc();
    const bool selected = plat::Window::focus() == id() && (getItemState(row, plat::LVIS_SELECTED) & plat::LVIS_SELECTED);
    plat::Rect rc;
    getItemRect(row, &rc, plat::LVIR_BOUNDS);
    const plat::Rect client = clientRect();
    if ((m_dwFlags & GFXS_FULLROWFILL) && rc.right < client.right)
        rc.right = client.right;
    dc.fillSolidRect(rc, selected ? m_crSelBk : m_crCategoryBk);
    dc.setTextColor(plat::getSysColor(selected ? plat::COLOR_HIGHLIGHTTEXT : plat::COLOR_BTNTEXT));
    dc.setBkMode(plat::TRANSPARENT);
    // The open/close box: a raised frame, grey inside, a minus and, when closed, a plus.
    const int left = rc.left + kGfxCategoryBoxLeft;
    const int top = rc.top + (rc.height() - kGfxCategoryBox) / 2;
    plat::Rect box{left, top, left + kGfxCategoryBox, top + kGfxCategoryBox};
    dc.draw3dRect(box, 0xFFFFFF, 0);
    box.deflate(1, 1);
    dc.draw3dRect(box, kGfxCategoryBoxFace, kGfxCategoryBoxShadow);
    box.deflate(1, 1);
    dc.fillSolidRect(box, kGfxCategoryBoxFace);
    const bool open = m_pCategoryManager->GetCategory(category).open;
    const plat::Pen black(plat::PS_SOLID, 1, 0);
    dc.selectPen(black);
    dc.moveTo(rc.left + 5, box.top + 3);
    dc.lineTo(rc.left + 12, box.top + 3);
    if (!open) {
        dc.moveTo(rc.left + 8, box.top);
        dc.lineTo(rc.left + 8, box.top + 7);
    }
    dc.selectPen(m_penCategory);
    dc.moveTo(open ? rc.left + 16 : rc.left, rc.bottom - 1);
    dc.lineTo(rc.right - 1, rc.bottom - 1);
    plat::Rect text = rc;
    text.left += kGfxCategoryTextIndent;
    dc.selectFont(m_fontNormal);
    dc.drawText(getItemText(row, 0), text, plat::DT_SINGLELINE | plat::DT_NOPREFIX | plat::DT_NOCLIP | plat::DT_VCENTER);
    dc.restoreDc(saved);
}
