// The enhanced list's drawing and pointer feedback: owner-drawn rows, the custom-draw answers
// of other lists, header sort marks, the sort-column background and hover tracking.
#include "controls/lists/ListBase.h"

#include "platform/controls/ControlConstants.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kSortMarkImages = 6;
constexpr int kSortMarkAscending = 5;   // the down-pointing triangle
constexpr int kSortMarkDescending = 4;  // the up-pointing triangle
constexpr int kPaletteDepth = 8;        // a display of this many bits or fewer has no band
constexpr int kLabelTextMargin = 2;
constexpr int kCellTextMargin = 6;
constexpr int kSelectionPad = 8;        // past the text of a left or right aligned label
constexpr int kSelectionPadCentred = 12;
constexpr std::uint32_t kListHoverBits =
    plat::LVS_EX_ONECLICKACTIVATE | plat::LVS_EX_TWOCLICKACTIVATE | plat::LVS_EX_UNDERLINEHOT;

int StateImageIndexOf(std::uint32_t state) { return int((state & plat::LVIS_STATEIMAGEMASK) >> 12); }

// The six header marks: exclamation mark, glasses, paper clip, flag and the two triangles.
plat::Image DrawListSortMarks()
{
    const int s = kListSortMarkSize;
    plat::Bitmap bmp(s * kSortMarkImages, s);
    bmp.fill(kListSortMarkMask);
    plat::Dc dc;
    dc.selectBitmap(bmp);
    const plat::Color red = plat::rgb(192, 0, 0);
    const plat::Color dark = plat::rgb(64, 64, 64);
    dc.fillSolidRect(plat::Rect{5, 1, 7, 8}, red);  // exclamation mark
    dc.fillSolidRect(plat::Rect{5, 9, 7, 11}, red);
    const plat::Pen pen(plat::PS_SOLID, 1, dark);
    dc.selectPen(pen);
    dc.selectBrush(plat::Brush(kListSortMarkMask));
    dc.ellipse(plat::Rect{s + 1, 4, s + 6, 9});  // glasses
    dc.ellipse(plat::Rect{s + 6, 4, s + 11, 9});
    dc.roundRect(plat::Rect{2 * s + 4, 1, 2 * s + 8, 11}, 3, 3);  // paper clip
    dc.fillSolidRect(plat::Rect{3 * s + 3, 1, 3 * s + 4, 11}, dark);  // flag
    dc.fillSolidRect(plat::Rect{3 * s + 4, 1, 3 * s + 10, 6}, red);
    for (int row = 0; row < 5; ++row) {
        // Up-pointing (image 4) and down-pointing (image 5) triangles, one line a row.
        dc.fillSolidRect(plat::Rect{4 * s + 5 - row, 3 + row, 4 * s + 7 + row, 4 + row}, dark);
        dc.fillSolidRect(plat::Rect{5 * s + 5 - row, 8 - row, 5 * s + 7 + row, 9 - row}, dark);
    }
    return plat::Image(bmp);
}

} // namespace

plat::Color CListBase::ListBkColor() const { return m_pListCtrl ? m_pListCtrl->bkColor() : plat::rgb(255, 255, 255); }

bool CListBase::IsSortColumnShown() const
{
    const int column = std::abs(m_nSortColumn) - 1;
    return m_nSortColumn != 0 && column < GetColumnCount() && m_aColumnData[column]->m_bVisible;
}

// ---- the sort-column background --------------------------------------------------------------

plat::Color CListBase::DeriveSortColumnColor(plat::Color background)
{
    const int r = plat::redOf(background), g = plat::greenOf(background), b = plat::blueOf(background);
    if (r > 240 && g > 240 && b > 240) return plat::rgb(r - 8, g - 8, b - 8);
    auto lift = [](int c) { return c < 232 ? c + c / 10 : 255; };
    return plat::rgb(lift(r), lift(g), lift(b));
}

namespace {

int ListScreenDepth(plat::ListView* list)
{
    if (!list || !list->exists()) return 32;
    auto dc = list->getDc();
    return dc->dc().getDeviceCaps(plat::BITSPIXEL);
}

} // namespace

void CListBase::ComputeSortColumnColor()
{
    if (ListScreenDepth(m_pListCtrl) <= kPaletteDepth) {
        m_bColorSortColumn = false;
        return;
    }
    m_crSortColumn = DeriveSortColumnColor(ListBkColor());
}

void CListBase::ColorSortColumn(bool enable, int sortColumn)
{
    if (enable == m_bColorSortColumn && (sortColumn == 0 || sortColumn == m_nSortColumn)) return;
    if (enable && ListScreenDepth(m_pListCtrl) <= kPaletteDepth) return;
    if (enable && !m_bColorSortColumn) m_crSortColumn = DeriveSortColumnColor(ListBkColor());
    m_bColorSortColumn = enable;
    if (sortColumn != 0) m_nSortColumn = sortColumn;
    if (m_pListCtrl && m_pListCtrl->exists()) m_pListCtrl->invalidate(true);
}

void CListBase::InvalidateNonItemArea()
{
    if (!m_pListCtrl || !m_pListCtrl->exists() || m_nSortColumn == 0) return;
    const int top = m_pListCtrl->getTopIndex();
    plat::Rect first;
    if (m_pListCtrl->getItemCount() == 0 || !m_pListCtrl->getItemRect(top, &first)) return;
    const plat::Rect client = m_pListCtrl->clientRect();
    m_pListCtrl->invalidateRect(plat::Rect{client.left, m_pListCtrl->headerHeight(), client.right, first.top}, true);
    plat::Rect last;
    const int end = std::min(m_pListCtrl->getItemCount() - 1, top + m_pListCtrl->getCountPerPage());
    if (m_pListCtrl->getItemRect(end, &last))
        m_pListCtrl->invalidateRect(plat::Rect{client.left, last.bottom, client.right, client.bottom}, true);
}

bool CListBase::OnEraseBkgnd(plat::Dc& dc)
{
    if (!m_bColorSortColumn || !IsSortColumnShown() || !m_pListCtrl) return false;
    const int physical = PhysicalIndex(std::abs(m_nSortColumn) - 1);
    plat::Rect cell;
    if (m_pListCtrl->getItemCount() == 0 || !m_pListCtrl->getSubItemRect(m_pListCtrl->getTopIndex(), physical, &cell))
        return false;
    plat::Rect clip;
    dc.getClipBox(clip);
    const int left = std::max(clip.left, cell.left), right = std::min(clip.right, cell.right);
    if (left >= right) return false;
    dc.fillSolidRect(plat::Rect{clip.left, clip.top, left, clip.bottom}, ListBkColor());
    dc.fillSolidRect(plat::Rect{left, clip.top, right, clip.bottom}, m_crSortColumn);
    dc.fillSolidRect(plat::Rect{right, clip.top, clip.right, clip.bottom}, ListBkColor());
    return true;
}

void CListBase::OnSysColorChange()
{
    if (m_pHeaderImages) {
        m_pHeaderImages.reset();
        CreateSortImages();
        m_header.SetFormatImageList(m_pHeaderImages.get());
        UpdateHeaderSortImages();
    }
    if (m_bColorSortColumn) ComputeSortColumnColor();
}

// ---- header marks ----------------------------------------------------------------------------

void CListBase::CreateSortImages()
{
    if (!plat::resources::contains(plat::ResourceKind::Bitmap, kIdbListSortMarks))
        plat::resources::addBitmap(kIdbListSortMarks, DrawListSortMarks);
    auto images = std::make_unique<plat::ImageList>();
    const std::optional<plat::Image> strip = plat::resources::bitmap(kIdbListSortMarks);
    if (!strip || strip->isNull() || !images->createFromStrip(*strip, kListSortMarkSize, kListSortMarkMask)) return;
    m_pHeaderImages = std::move(images);
    m_iUpArrow = kSortMarkAscending;
    m_iDownArrow = kSortMarkDescending;
}

void CListBase::ShowHeaderSortImage(bool show, int sortColumn)
{
    m_bSortIconEnabled = show;
    if (sortColumn != 0) m_nSortColumn = sortColumn;
    if (show && GetComCtlClass() == 1) {
        if (!m_pHeaderImages) CreateSortImages();
        m_header.SetFormatImageList(m_pHeaderImages.get());
    }
    UpdateHeaderSortImages();
}

void CListBase::UpdateHeaderSortImages()
{
    if (!m_pListCtrl || !m_pListCtrl->exists()) return;
    if (!m_header.IsBound()) m_header.SubclassWindow(*m_pListCtrl);
    const bool modern = GetComCtlClass() >= 2;
    for (int c = 0; c < GetColumnCount(); ++c) {
        if (!m_aColumnData[c]->m_bVisible) continue;
        const int p = PhysicalIndex(c);
        CGfxHeaderCtrl::HdItem item;
        item.mask = HDI_FORMAT;
        if (!m_header.GetItemFormat(p, &item)) continue;
        const int align = item.fmt & HDF_JUSTIFYMASK;
        const bool ascending = m_bSortIconEnabled && m_nSortColumn == c + 1;
        const bool descending = m_bSortIconEnabled && m_nSortColumn == -(c + 1);
        CGfxHeaderCtrl::HdItem set;
        if (modern) {
            set.mask = HDI_FORMAT;
            set.fmt = HDF_STRING | (ascending ? HDF_SORTUP : descending ? HDF_SORTDOWN : 0);
        } else {
            set.mask = HDI_FORMAT | HDI_IMAGE;
            set.fmt = HDF_STRING | (ascending || descending ? HDF_IMAGE | HDF_BITMAP_ON_RIGHT : 0);
            set.iImage = ascending ? m_iUpArrow : descending ? m_iDownArrow : 0;
        }
        set.fmt |= align;
        m_header.SetItemFormat(p, set);
    }
}

void CListBase::SetLabelColumnFormat(int fmt)
{
    m_nFormatOfSubItem0 = fmt;
    if (!m_pListCtrl || !(IsOwnerDrawn() || (m_dwExtendedStyle & plat::LVS_EX_FULLROWSELECT))) return;
    if (!m_header.IsBound() && m_pListCtrl->exists()) m_header.SubclassWindow(*m_pListCtrl);
    CGfxHeaderCtrl::HdItem item;
    item.mask = HDI_FORMAT;
    if (!m_header.GetItemFormat(0, &item)) return;
    item.fmt = (item.fmt & ~HDF_JUSTIFYMASK) | (fmt & HDF_JUSTIFYMASK);
    m_header.SetItemFormat(0, item);
}

// ---- rectangles ------------------------------------------------------------------------------

bool CListBase::GetSubItemRect(int item, int column, int kind, plat::Rect* rect) const
{
    if (!m_pListCtrl || !rect) return false;
    plat::Rect cell;
    if (!m_pListCtrl->getSubItemRect(item, column, &cell)) return false;
    if (column != 0 || kind == plat::LVIR_BOUNDS) {
        *rect = cell;
        return true;
    }
    // Column 0 holds the state image (with its gap), the small image, then the label.
    const plat::ImageList* state = m_pListCtrl->stateImages();
    const plat::ImageList* small = m_pListCtrl->smallImages();
    const int stateWidth = state && state->count() > 0 ? state->imageSize().cx + m_nIconXOff : 0;
    const int iconWidth = small ? small->imageSize().cx : 0;
    const int iconLeft = std::min(cell.right, cell.left + stateWidth);
    if (kind == plat::LVIR_ICON) {
        *rect = plat::Rect{iconLeft, cell.top, std::min(cell.right, iconLeft + iconWidth), cell.bottom};
        return true;
    }
    *rect = plat::Rect{std::min(cell.right, iconLeft + iconWidth + (small ? 2 : 0)), cell.top, cell.right, cell.bottom};
    return true;
}

bool CListBase::GetStateIconRect(int item, plat::Rect* rect) const
{
    plat::Rect bounds, icon;
    if (!rect || !GetSubItemRect(item, 0, plat::LVIR_BOUNDS, &bounds) || !GetSubItemRect(item, 0, plat::LVIR_ICON, &icon))
        return false;
    plat::Rect r = bounds;
    r.right = icon.left - (icon.isEmpty() ? 0 : 1);
    if (!m_bIconXOffCalculated) {
        const plat::ImageList* state = m_pListCtrl->stateImages();
        if (state && state->count() > 0) {
            const int gap = r.width() - state->imageSize().cx;
            m_nIconXOff = gap < 0 ? 0 : gap > 3 ? 4 : gap;
        } else {
            m_nIconXOff = 4;
        }
        m_bIconXOffCalculated = true;
    }
    r.left += m_nIconXOff;
    if (r.right >= bounds.right) r.right = r.left + bounds.width() - m_nIconXOff - 1;
    *rect = r;
    return true;
}

// ---- cells -----------------------------------------------------------------------------------

void CListBase::DrawSmallIcon(plat::Dc& dc, const LvItemEx& cell, const plat::Rect& rect)
{
    const plat::ImageList* images = m_pListCtrl ? m_pListCtrl->smallImages() : nullptr;
    if (cell.iImage < 0 || !images || cell.iImage >= images->count()) return;
    images->draw(dc, cell.iImage, rect.left, rect.top + 2, plat::ILD_NORMAL);
}

void CListBase::DrawStateIcon(plat::Dc& dc, const LvItemEx& cell, const plat::Rect& rect)
{
    const int index = StateImageIndexOf(cell.state);
    const plat::ImageList* images = m_pListCtrl ? m_pListCtrl->stateImages() : nullptr;
    if (index == 0 || !images || index - 1 >= images->count()) return;
    const bool selectedWithFocus = (cell.state & plat::LVIS_SELECTED) && plat::Window::focus() == m_pListCtrl->id();
    const plat::Size sz = images->imageSize();
    const int w = std::min(rect.width() + 1, sz.cx);
    const int h = std::min(rect.height() + 1, sz.cy);
    if (w <= 0 || h <= 0) return;
    const int saved = dc.saveDc();
    dc.intersectClipRect(plat::Rect{rect.left, rect.top, rect.left + w, rect.top + h});
    images->draw(dc, index - 1, rect.left, rect.top, selectedWithFocus ? plat::ILD_SELECTED : plat::ILD_NORMAL);
    dc.restoreDc(saved);
}

void CListBase::DrawSubItemText(plat::Dc& dc, const LvItemEx& cell, int format, int, const plat::Rect& rect)
{
    if (cell.text.empty() || rect.width() <= 0) return;
    unsigned flags = plat::DT_END_ELLIPSIS | plat::DT_NOPREFIX | plat::DT_NOCLIP | plat::DT_SINGLELINE | plat::DT_VCENTER;
    if ((format & LVCFMT_JUSTIFYMASK) == plat::LVCFMT_CENTER)
        flags |= plat::DT_CENTER;
    else if ((format & LVCFMT_JUSTIFYMASK) == plat::LVCFMT_RIGHT)
        flags |= plat::DT_RIGHT;
    else
        flags |= plat::DT_LEFT;
    plat::Rect r = rect;
    dc.drawText(cell.text, r, flags);
}

// ---- owner-drawn rows ------------------------------------------------------------------------

void CListBase::DrawItem(const plat::DrawItemStruct& dis)
{
    if (!m_pListCtrl || !dis.dc || GetColumnCount() == 0) return;
    plat::Dc& dc = *dis.dc;
    const int row = int(dis.itemId);
    const int label0 = LogicalIndex(0);
    if (label0 < 0) return;
    LvItemEx rowItem;
    rowItem.mask = plat::LVIF_TEXT | plat::LVIF_IMAGE | plat::LVIF_PARAM | plat::LVIF_STATE;
    rowItem.stateMask = 0xFFFFFFFFu;
    rowItem.iItem = row;
    rowItem.iSubItem = label0;
    if (!GetItem(&rowItem)) return;
    const std::uint32_t state = m_pListCtrl->getItemState(row, 0xFFFFFFFFu);
    const bool selected = (state & plat::LVIS_SELECTED) != 0;
    const bool hasFocus = plat::Window::focus() == m_pListCtrl->id();
    const bool shownSelected = selected && HasStyle(plat::LVS_SHOWSELALWAYS);
    const bool focused = (state & plat::LVIS_FOCUSED) && hasFocus;
    const bool fullRow = (m_dwExtendedStyle & plat::LVS_EX_FULLROWSELECT) != 0;

    plat::Rect rowBounds, bounds0, label;
    if (!m_pListCtrl->getItemRect(row, &rowBounds, plat::LVIR_BOUNDS)) return;
    GetSubItemRect(row, 0, plat::LVIR_BOUNDS, &bounds0);
    GetSubItemRect(row, 0, plat::LVIR_LABEL, &label);
    const std::vector<int> order = m_pListCtrl->getColumnOrderArray();
    const bool column0First = !order.empty() && order[0] == 0;
    plat::Rect focusRect;
    if (fullRow) {
        focusRect = rowBounds;
        if (column0First) focusRect.left = std::min(label.left, m_pListCtrl->getColumnWidth(order[0]));
    }

    plat::Color selection = plat::getSysColor(plat::COLOR_HIGHLIGHT);
    if (selected && hasFocus && row == m_nHotItem) selection = m_crHot;

    const bool underline = ((m_dwExtendedStyle & plat::LVS_EX_TWOCLICKACTIVATE) && selected) ||
                           ((m_dwExtendedStyle & plat::LVS_EX_ONECLICKACTIVATE) &&
                            (m_dwExtendedStyle & plat::LVS_EX_UNDERLINEHOT) && row == m_nHotItem);
    const int saved = dc.saveDc();
    plat::LogFont lf = m_pListCtrl->font().logFont();
    lf.underline = underline;
    const plat::Font font(lf);
    dc.selectFont(font);

    // The cell of logical column 0 as stored, with the control's state of the moment so a
    // toggled check box shows at once.
    LvItemEx stored;
    if (const ITEM_DATA* data = ItemDataOf(row); data && !data->m_cells.empty() && data->m_cells[0]) stored = *data->m_cells[0];
    stored.state = state;
    stored.iImage = rowItem.iImage;

    const plat::Color listText = m_pListCtrl->textColor();
    const bool sortBand = m_bColorSortColumn && IsSortColumnShown();
    const int sortPhysical = sortBand ? PhysicalIndex(std::abs(m_nSortColumn) - 1) : -1;
    int left = rowBounds.left;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int f = order[i];
        const int width = m_pListCtrl->getColumnWidth(f);
        const int format = f == 0 ? m_nFormatOfSubItem0 : m_pListCtrl->getColumnFormat(f);
        LvItemEx cell = rowItem;
        if (f != 0) {
            cell = LvItemEx{};
            cell.mask = plat::LVIF_TEXT | plat::LVIF_IMAGE;
            cell.iItem = row;
            cell.iSubItem = LogicalIndex(f);
            if (cell.iSubItem < 0 || !GetItem(&cell)) break;
        }
        const plat::Color background = f == sortPhysical ? m_crSortColumn : ListBkColor();
        const plat::Rect cellRect{left, rowBounds.top, left + width, rowBounds.bottom};
        left += width;
        plat::Rect textRect = f == 0 ? plat::Rect{label.left + kLabelTextMargin, label.top, label.right - kLabelTextMargin, label.bottom}
                                     : plat::Rect{cellRect.left + kCellTextMargin, cellRect.top, cellRect.right - kCellTextMargin, cellRect.bottom};
        int textWidth = 0;
        if (!cell.text.empty() && textRect.width() > 0) textWidth = std::min(dc.getTextExtent(cell.text).cx, textRect.width());
        const bool filled = (selected && hasFocus) || shownSelected;
        const bool highlight = filled || (focused && !fullRow);
        const bool labelColumn = f == 0 && (i == 0 || !fullRow);
        bool painted = false;
        if (highlight && labelColumn) {
            plat::Rect sel = label;
            if (!fullRow) {
                const int align = m_nFormatOfSubItem0 & LVCFMT_JUSTIFYMASK;
                if (align == plat::LVCFMT_RIGHT)
                    sel.left = sel.right - textWidth - kSelectionPad;
                else if (align == plat::LVCFMT_CENTER) {
                    const int w = textWidth + kSelectionPadCentred;
                    sel.left = label.left + (label.width() - w) / 2;
                    sel.right = sel.left + w;
                } else
                    sel.right = sel.left + textWidth + kSelectionPad;
                sel = sel.intersected(label);
            }
            focusRect = sel;
            if (filled) {
                dc.fillSolidRect(plat::Rect{cellRect.left, cellRect.top, sel.left - 1, cellRect.bottom}, background);
                dc.fillSolidRect(sel, selection);
                dc.fillSolidRect(plat::Rect{sel.right + 1, cellRect.top, cellRect.right, cellRect.bottom}, background);
                painted = true;
            }
        } else if (highlight && filled && fullRow) {
            dc.fillSolidRect(cellRect, selection);
            painted = true;
        }
        if (painted) {
            dc.setBkColor(selection);
            dc.setTextColor(hasFocus ? plat::getSysColor(plat::COLOR_HIGHLIGHTTEXT) : underline ? m_crHot : listText);
        } else {
            dc.fillSolidRect(cellRect, background);
            dc.setBkColor(background);
            dc.setTextColor(underline ? m_crHot : listText);
        }
        dc.setBkMode(plat::TRANSPARENT);
        if (f == 0) {
            plat::Rect stateRect, iconRect;
            if (GetStateIconRect(row, &stateRect)) DrawStateIcon(dc, stored, stateRect);
            if (GetSubItemRect(row, 0, plat::LVIR_ICON, &iconRect)) DrawSmallIcon(dc, stored, iconRect);
        }
        cell.iSubItem = LogicalIndex(f);
        DrawSubItemText(dc, cell, format, width, textRect);
    }
    dc.restoreDc(saved);
    if (focused && !focusRect.isEmpty()) {
        dc.setTextColor(listText);
        dc.drawFocusRect(focusRect);
    }
}

// ---- custom draw of lists that are not owner-drawn -------------------------------------------

plat::LParam CListBase::OnCustomDraw(plat::NmLvCustomDraw& cd)
{
    if (cd.drawStage == plat::CDDS_PREPAINT) return plat::CDRF_NOTIFYITEMDRAW;
    if (cd.drawStage == plat::CDDS_ITEMPREPAINT) return plat::CDRF_NOTIFYSUBITEMDRAW;
    if (cd.drawStage == (plat::CDDS_ITEMPREPAINT | plat::CDDS_SUBITEM)) {
        plat::LParam answer = plat::CDRF_DODEFAULT;
        if (m_bColorSortColumn) {
            const bool sortCell = LogicalIndex(cd.iSubItem) == std::abs(m_nSortColumn) - 1 && m_nSortColumn != 0;
            cd.clrTextBk = sortCell ? m_crSortColumn : ListBkColor();
            answer = plat::CDRF_NEWFONT;
        }
        if (cd.iSubItem == 0) answer |= plat::CDRF_NOTIFYPOSTPAINT;
        return answer;
    }
    if (cd.drawStage != (plat::CDDS_ITEMPOSTPAINT | plat::CDDS_SUBITEM) || !cd.dc || !m_pListCtrl) return plat::CDRF_DODEFAULT;
    // The first column's image area, repainted in the row's look.
    plat::Dc& dc = *cd.dc;
    const int row = int(cd.itemSpec);
    plat::Rect cell0, label;
    if (!m_pListCtrl->getSubItemRect(row, 0, &cell0) || !GetSubItemRect(row, 0, plat::LVIR_LABEL, &label))
        return plat::CDRF_DODEFAULT;
    const int x0 = cell0.left;  // header item 0's left, less the horizontal scroll
    const std::vector<int> order = m_pListCtrl->getColumnOrderArray();
    const bool atLeftEdge = !order.empty() && order[0] == 0;
    const std::uint32_t state = m_pListCtrl->getItemState(row, 0xFFFFFFFFu);
    const bool selected = (state & plat::LVIS_SELECTED) != 0;
    const bool hasFocus = plat::Window::focus() == m_pListCtrl->id();
    const bool fullRow = (m_dwExtendedStyle & plat::LVS_EX_FULLROWSELECT) != 0;
    plat::Color fill = ListBkColor();
    if (!atLeftEdge && fullRow && selected && hasFocus && (m_dwExtendedStyle & kListHoverBits) && row == m_nHotItem)
        fill = m_crHot;
    else if (!atLeftEdge && fullRow && selected && hasFocus)
        fill = plat::getSysColor(plat::COLOR_HIGHLIGHT);
    else if (!atLeftEdge && fullRow && selected && HasStyle(plat::LVS_SHOWSELALWAYS))
        fill = plat::getSysColor(plat::COLOR_BTNFACE);
    else if (m_bColorSortColumn && m_nSortColumn != 0 && std::abs(m_nSortColumn) - 1 == LogicalIndex(0))
        fill = m_crSortColumn;
    if (label.left > x0) dc.fillSolidRect(plat::Rect{x0, label.top, label.left, label.bottom}, fill);
    if (m_nIconXOff < cell0.width()) {
        LvItemEx stored;
        stored.state = state;
        stored.iImage = -1;
        plat::LvItem image;
        image.mask = plat::LVIF_IMAGE;
        image.iItem = row;
        if (m_pListCtrl->getItem(image)) stored.iImage = image.iImage;
        plat::Rect stateRect, iconRect;
        if (GetStateIconRect(row, &stateRect)) DrawStateIcon(dc, stored, stateRect);
        if (stored.iImage >= 0 && GetSubItemRect(row, 0, plat::LVIR_ICON, &iconRect) && iconRect.left < cell0.right) {
            const int saved = dc.saveDc();
            dc.intersectClipRect(cell0);
            DrawSmallIcon(dc, stored, iconRect);
            dc.restoreDc(saved);
        }
    }
    return plat::CDRF_DODEFAULT;
}

// ---- hit test and hover ----------------------------------------------------------------------

int CListBase::HitTest(LvHitTestInfo* info) const
{
    if (!info || !m_pListCtrl) return -1;
    std::uint32_t flags = 0;
    int sub = -1;
    const int row = m_pListCtrl->hitTest(info->pt, &flags, &sub);
    info->flags = flags;
    info->iItem = row;
    info->iSubItem = sub;
    if (row < 0 || !IsOwnerDrawn() || !(flags & plat::LVHT_ONITEM)) return row;
    plat::Rect label, icon, bounds, state;
    GetSubItemRect(row, 0, plat::LVIR_LABEL, &label);
    GetSubItemRect(row, 0, plat::LVIR_ICON, &icon);
    m_pListCtrl->getItemRect(row, &bounds, plat::LVIR_BOUNDS);
    GetStateIconRect(row, &state);
    const plat::Point p = info->pt;
    if (label.contains(p))
        info->flags = plat::LVHT_ONITEMLABEL;
    else if (icon.contains(p))
        info->flags = plat::LVHT_ONITEMICON;
    else if (state.contains(p))
        info->flags = plat::LVHT_ONITEMSTATEICON;
    else if (bounds.contains(p)) {
        info->flags = plat::LVHT_ONITEM;
        if (bounds.left > -m_nIconXOff && p.x < std::min(bounds.left + m_nIconXOff, m_nIconXOff)) info->flags = plat::LVHT_NOWHERE;
    } else
        info->flags = plat::LVHT_NOWHERE;
    return row;
}

void CListBase::UpdateHotItem(plat::Point p)
{
    if (!m_pListCtrl || !(m_dwExtendedStyle & kListHoverBits)) return;
    LvHitTestInfo hit;
    hit.pt = p;
    const int row = HitTest(&hit);
    int hot = -1;
    if (row >= 0 && (hit.flags & (plat::LVHT_ONITEMICON | plat::LVHT_ONITEMLABEL))) {
        const bool selected = (m_pListCtrl->getItemState(row, plat::LVIS_SELECTED) & plat::LVIS_SELECTED) != 0;
        if ((m_dwExtendedStyle & plat::LVS_EX_ONECLICKACTIVATE) || ((m_dwExtendedStyle & plat::LVS_EX_TWOCLICKACTIVATE) && selected))
            hot = row;
    }
    if (!IsOwnerDrawn()) {
        m_nHotItem = hot;
        return;
    }
    if (!m_hcursorArrow) m_hcursorArrow = plat::Cursor::standard(plat::IDC_ARROW);
    if (!m_hcursorHand) m_hcursorHand = plat::Cursor::standard(plat::IDC_HAND);
    m_pCurrentCursor = hot >= 0 ? &*m_hcursorHand : &*m_hcursorArrow;
    if (hot != m_nHotItem) {
        plat::Rect r;
        if (m_nHotItem >= 0 && m_pListCtrl->getItemRect(m_nHotItem, &r, plat::LVIR_BOUNDS)) m_pListCtrl->invalidateRect(r, false);
        if (hot >= 0 && m_pListCtrl->getItemRect(hot, &r, plat::LVIR_BOUNDS)) m_pListCtrl->invalidateRect(r, false);
        m_nHotItem = hot;
    }
    plat::setCursor(*m_pCurrentCursor);
}

void CListBase::OnMouseMove(std::uint32_t, plat::Point p) { UpdateHotItem(p); }

namespace {

// Inverts a row's check box: state image 1 (clear) and 2 (checked).
void ToggleListCheck(plat::ListView& list, int row)
{
    const std::uint32_t state = list.getItemState(row, plat::LVIS_STATEIMAGEMASK);
    const int index = StateImageIndexOf(state) == 2 ? 1 : 2;
    list.setItemState(row, std::uint32_t(index) << 12, plat::LVIS_STATEIMAGEMASK);
    plat::Rect r;
    if (list.getItemRect(row, &r, plat::LVIR_BOUNDS)) list.invalidateRect(r, false);
}

} // namespace

bool CListBase::OnLButtonDown(std::uint32_t, plat::Point p)
{
    if (!m_pListCtrl) return false;
    bool skip = false;
    if (IsOwnerDrawn()) {
        if (m_pCurrentCursor) plat::setCursor(*m_pCurrentCursor);
        LvHitTestInfo hit;
        hit.pt = p;
        const int row = HitTest(&hit);
        if (row >= 0 && (hit.flags & plat::LVHT_ONITEMSTATEICON) && (m_dwExtendedStyle & plat::LVS_EX_CHECKBOXES)) {
            ToggleListCheck(*m_pListCtrl, row);
            skip = true;
        }
    }
    UpdateHotItem(p);
    return skip;
}

bool CListBase::OnLButtonDblClk(std::uint32_t, plat::Point p)
{
    if (!m_pListCtrl || !IsOwnerDrawn()) return false;
    LvHitTestInfo hit;
    hit.pt = p;
    const int row = HitTest(&hit);
    if (row >= 0 && (hit.flags & plat::LVHT_ONITEMSTATEICON) && (m_dwExtendedStyle & plat::LVS_EX_CHECKBOXES)) {
        ToggleListCheck(*m_pListCtrl, row);
        return true;
    }
    return false;
}

void CListBase::OnLButtonUp(std::uint32_t, plat::Point)
{
    if (IsOwnerDrawn() && m_pCurrentCursor) plat::setCursor(*m_pCurrentCursor);
}
