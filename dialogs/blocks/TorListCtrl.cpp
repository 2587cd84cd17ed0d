#include "dialogs/blocks/TorListCtrl.h"

#include "controls/CustomsMemDC.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "platform/paint/Screen.h"
#include "platform/paint/StockObjects.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollInfo.h"

#include <algorithm>
#include <cstdio>

namespace {

// Pixels under the header's first item where the placeholder's area starts.
constexpr int kTorEmptyTextGap = 10;
// Pixels cut off a cell's bottom before its text.
constexpr int kTorCellBottomCut = 2;
// Pixels the header's items lose at the bottom.
constexpr int kTorHeaderBottomCut = 3;

plat::Font TorBoldOf(const plat::Font& font)
{
    plat::LogFont lf = font.logFont();
    lf.weight = plat::FW_BOLD;
    return plat::Font(lf);
}

} // namespace

// --- header ---------------------------------------------------------------------------------

CTorHeaderCtrl::CTorHeaderCtrl() { ReadSystemColors(); }

void CTorHeaderCtrl::ReadSystemColors()
{
    m_clrBtnHilite = plat::getSysColor(plat::COLOR_BTNHIGHLIGHT);
    m_clrBtnShadow = plat::getSysColor(plat::COLOR_BTNSHADOW);
    m_clrBtnFace = plat::getSysColor(plat::COLOR_BTNFACE);
    m_clrBtnText = plat::getSysColor(plat::COLOR_BTNTEXT);
}

bool CTorHeaderCtrl::SubclassWindow(CTorListCtrl& list)
{
    if (!list.exists()) return false;
    m_pList = &list;
    list.setHeaderOverlay([this](plat::Dc& dc) {
        if (!m_pList) return;
        Paint(dc, m_pList->headerClientRect());
    });
    if (m_bFixedWidths) list.setHeaderArrowCursor();
    return true;
}

void CTorHeaderCtrl::SetImageList(const plat::ImageList* images)
{
    m_pImages = images;
    m_cxImage = m_cyImage = 0;
    if (images && images->count() > 0) {
        m_cxImage = images->imageSize().cx;
        m_cyImage = images->imageSize().cy;
    }
    if (m_pList) m_pList->invalidateHeader();
}

void CTorHeaderCtrl::SetItemImage(int col, int image, bool onRight)
{
    m_items[col].image = image;
    m_items[col].imageOnRight = onRight;
    if (m_pList) m_pList->invalidateHeader();
}

void CTorHeaderCtrl::SetItemBitmap(int col, const plat::Bitmap& bitmap, bool onRight)
{
    m_items[col].bitmap = bitmap;
    m_items[col].bitmapOnRight = onRight;
    if (m_pList) m_pList->invalidateHeader();
}

void CTorHeaderCtrl::SetItemOwnerDraw(int col, bool on)
{
    m_items[col].ownerDraw = on;
    if (m_pList) m_pList->invalidateHeader();
}

void CTorHeaderCtrl::Paint(plat::Dc& target, const plat::Rect& client)
{
    plat::Rect clip;
    target.getClipBox(clip);
    clip = clip.intersected(client);
    if (clip.isEmpty() || !m_pList) return;
    std::unique_ptr<CCustomsMemDC> mem;
    if (m_bDoubleBuffer) mem = std::make_unique<CCustomsMemDC>(target, clip);
    plat::Dc& dc = mem ? mem->dc() : target;

    dc.fillSolidRect(clip, m_clrBtnFace);
    const plat::Font oldFont = dc.selectFont(m_pList->font());
    dc.setBkColor(m_clrBtnFace);
    dc.setTextColor(m_clrBtnText);

    const std::vector<int> order = m_pList->getColumnOrderArray();
    const int count = int(order.size());
    int total = 0;
    int lastRight = client.left;
    for (int pos = 0; pos < count; ++pos) {
        const int item = order[std::size_t(pos)];
        plat::Rect r;
        if (!m_pList->getHeaderItemRect(item, &r)) continue;
        total += r.width();
        lastRight = std::max(lastRight, r.right);
        if (r.intersected(clip).isEmpty()) continue;
        const auto look = m_items.find(item);
        if (look != m_items.end() && look->second.ownerDraw) {
            plat::DrawItemStruct dis;
            dis.ctlType = plat::ODT_HEADER;
            dis.ctlId = 0;
            dis.itemId = std::uint32_t(item);
            dis.itemAction = plat::ODA_DRAWENTIRE;
            dis.itemState = 0;
            dis.dc = &dc;
            dis.rcItem = plat::Rect{r.left, r.top, r.right, r.bottom - kTorHeaderBottomCut};
            DrawItem(dis);
        } else {
            DrawHeaderItem(dc, plat::Rect{r.left + m_nSpacing, r.top, r.right, r.bottom - kTorHeaderBottomCut}, item);
        }
        if (!m_bFixedWidths && pos + 1 < count) {
            const plat::Pen shadow(plat::PS_SOLID, 1, m_clrBtnShadow);
            const plat::Pen hilite(plat::PS_SOLID, 1, m_clrBtnHilite);
            const plat::Pen old = dc.selectPen(shadow);
            dc.moveTo(r.right - 1, r.top + 2);
            dc.lineTo(r.right - 1, r.bottom - 2);
            dc.selectPen(hilite);
            dc.moveTo(r.right, r.top + 2);
            dc.lineTo(r.right, r.bottom - 2);
            dc.selectPen(old);
        }
    }
    if (total > 0) {
        // The bottom edge runs across the list's width, or further when the items do.
        const int right = std::max(client.right, lastRight);
        const plat::Pen shadow(plat::PS_SOLID, 1, m_clrBtnShadow);
        const plat::Pen hilite(plat::PS_SOLID, 1, m_clrBtnHilite);
        const plat::Pen old = dc.selectPen(shadow);
        dc.moveTo(client.left, client.bottom - 2);
        dc.lineTo(right, client.bottom - 2);
        dc.selectPen(hilite);
        dc.moveTo(client.left, client.bottom - 1);
        dc.lineTo(right, client.bottom - 1);
        dc.selectPen(old);
    }
    dc.selectFont(oldFont);
}

void CTorHeaderCtrl::DrawHeaderItem(plat::Dc& dc, const plat::Rect& rc, int item)
{
    plat::Rect left = rc;
    ItemLook none;
    const auto found = m_items.find(item);
    const ItemLook& look = found == m_items.end() ? none : found->second;
    if (look.image != 0 && m_pImages && m_cxImage > 0 && left.width() > 0) {
        const int w = std::min(m_cxImage, left.width());
        const int y = left.top + (left.height() - m_cyImage) / 2;
        const int x = look.imageOnRight ? left.right - w : left.left;
        const int saved = dc.saveDc();
        dc.intersectClipRect(plat::Rect{x, left.top, x + w, left.bottom});
        m_pImages->draw(dc, look.image, x, y, plat::ILD_TRANSPARENT);
        dc.restoreDc(saved);
        if (look.imageOnRight) left.right -= w + m_nSpacing;
        else left.left += w + m_nSpacing;
    }
    if (!look.bitmap.isNull()) {
        const plat::Size sz = look.bitmap.size();
        if (sz.cx <= left.width()) {
            const int y = left.top + (left.height() - sz.cy) / 2;
            const int x = look.bitmapOnRight ? left.right - sz.cx : left.left;
            dc.drawBitmap(x, y, look.bitmap);
            if (look.bitmapOnRight) left.right -= sz.cx + m_nSpacing;
            else left.left += sz.cx + m_nSpacing;
        }
    }
    const std::string text = m_pList ? m_pList->getColumnText(item) : std::string();
    if (!text.empty() && left.width() > 0) {
        const plat::Color oldText = dc.setTextColor(kTorHeaderTextColor);
        const int oldMode = dc.setBkMode(plat::TRANSPARENT);
        dc.drawText(text, left, plat::DT_SINGLELINE | plat::DT_CENTER | plat::DT_VCENTER | plat::DT_END_ELLIPSIS);
        dc.setBkMode(oldMode);
        dc.setTextColor(oldText);
    }
}

// --- list -----------------------------------------------------------------------------------

CTorListCtrl::CTorListCtrl() { ReadSystemColors(); }

CTorListCtrl::~CTorListCtrl()
{
    destroy();
    FreeRowStyles();
}

void CTorListCtrl::ReadSystemColors()
{
    static constexpr int kIndexes[11] = {
        plat::COLOR_BTNFACE,  plat::COLOR_BTNHIGHLIGHT, plat::COLOR_BTNSHADOW, plat::COLOR_BTNFACE,
        plat::COLOR_BTNSHADOW, plat::COLOR_BTNTEXT,     plat::COLOR_GRAYTEXT,  plat::COLOR_HIGHLIGHT,
        plat::COLOR_HIGHLIGHTTEXT, plat::COLOR_WINDOW,  plat::COLOR_WINDOWTEXT};
    for (int i = 0; i < 11; ++i) m_colors[i] = plat::getSysColor(kIndexes[i]);
}

int CTorListCtrl::onCreate()
{
    if (ListView::onCreate() == -1) return -1;
    BindHeader();
    setPaintEmpty(true);
    setPaintOver(true);
    return 0;
}

void CTorListCtrl::BindHeader()
{
    if (m_bHeaderSubclassed || !exists()) return;
    m_bHeaderSubclassed = m_header.SubclassWindow(*this);
}

void CTorListCtrl::onDestroy()
{
    FreeRowStyles();
    ListView::onDestroy();
}

void CTorListCtrl::FreeRowStyles()
{
    if (exists())
        for (int i = 0, n = getItemCount(); i < n; ++i) setItemData(i, 0);
    m_styles.clear();
}

std::vector<ListCellStyle>* CTorListCtrl::RowStyles(int row) const
{
    if (row < 0 || row >= getItemCount()) return nullptr;
    return reinterpret_cast<std::vector<ListCellStyle>*>(getItemData(row));
}

ListCellStyle* CTorListCtrl::GetCellStyle(int row, int col)
{
    std::vector<ListCellStyle>* styles = RowStyles(row);
    if (!styles || col < 0 || col >= int(styles->size())) return nullptr;
    return &(*styles)[std::size_t(col)];
}

int CTorListCtrl::InsertRow(int row, const std::string& text)
{
    if (row < 0 || !exists()) return -1;
    const int at = insertItem(row, text);
    if (at < 0) return -1;
    BindHeader();
    auto styles = std::make_unique<std::vector<ListCellStyle>>(std::size_t(std::max(1, GetColumnCount())));
    for (ListCellStyle& s : *styles) {
        s.textColor = m_colors[10];
        s.backColor = m_colors[9];
    }
    setItemData(at, reinterpret_cast<std::uintptr_t>(styles.get()));
    m_styles.push_back(std::move(styles));
    return at;
}

int CTorListCtrl::SetCellNumber(int row, int col, float value, int decimals)
{
    char format[16];
    if (decimals == 0) std::snprintf(format, sizeof format, "%%.f");
    else std::snprintf(format, sizeof format, "%%.%df", decimals);
    char text[64];
    std::snprintf(text, sizeof text, format, double(value));
    return SetCellText(row, col, text);
}

int CTorListCtrl::SetCellText(int row, int col, const std::string& text)
{
    if (row < 0 || row >= getItemCount() || col < 0 || col >= GetColumnCount()) return 0;
    if (!setItemText(row, col, text)) return 0;
    plat::Rect r;
    if (GetCellRect(row, col, plat::LVIR_BOUNDS, &r)) {
        invalidateRect(r);
        updateWindow();
    }
    return 1;
}

int CTorListCtrl::GetCellRect(int row, int col, int portion, plat::Rect* rect) const
{
    (void)portion;
    if (!rect || row < 0 || row >= getItemCount() || col < 0 || col >= GetColumnCount()) return 0;
    if (!getSubItemRect(row, col, rect)) return 0;
    if (col == 0 && GetColumnCount() > 1) {
        plat::Rect next;
        if (getSubItemRect(row, 1, &next)) rect->right = std::min(rect->right, next.left);
    }
    return 1;
}

void CTorListCtrl::DeleteAllRows()
{
    FreeRowStyles();
    deleteAllItems();
}

bool CTorListCtrl::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg != plat::WM_NOTIFY || !l) return ListView::onReflect(msg, w, l, result);
    auto* header = reinterpret_cast<plat::NotifyHeader*>(l);
    switch (header->code) {
    case plat::NM_CUSTOMDRAW:
        *result = OnCustomDraw(*reinterpret_cast<plat::NmLvCustomDraw*>(l));
        return true;
    case plat::NM_CLICK:
    case plat::LVN_COLUMNCLICK:
        // No sorting and no click handling of its own.
        *result = 0;
        return true;
    case plat::HDN_BEGINTRACK:
        if (!m_header.OnBeginTrack()) break;
        *result = 1;
        return true;
    default: break;
    }
    return ListView::onReflect(msg, w, l, result);
}

plat::LParam CTorListCtrl::OnCustomDraw(plat::NmLvCustomDraw& cd)
{
    if (cd.drawStage == plat::CDDS_PREPAINT) return plat::CDRF_NOTIFYITEMDRAW;
    if (cd.drawStage == plat::CDDS_ITEMPREPAINT) return plat::CDRF_NOTIFYSUBITEMDRAW;
    const int row = int(cd.itemSpec);
    const int col = cd.iSubItem;
    if (cd.drawStage == (plat::CDDS_ITEMPREPAINT | plat::CDDS_SUBITEM)) {
        plat::Color text = m_colors[10];
        plat::Color back = m_colors[9];
        if (const std::vector<ListCellStyle>* styles = RowStyles(row)) {
            if (col >= 0 && col < int(styles->size())) {
                text = (*styles)[std::size_t(col)].textColor;
                back = (*styles)[std::size_t(col)].backColor;
            }
            if (!styles->empty() && (*styles)[0].enabled == 0) text = m_colors[6];
        }
        cd.clrText = text;
        cd.clrTextBk = back;
        // The cell is drawn whole afterwards, over what the list painted.
        return plat::CDRF_NOTIFYPOSTPAINT;
    }
    if (cd.drawStage == (plat::CDDS_ITEMPOSTPAINT | plat::CDDS_SUBITEM) && cd.dc) DrawCell(*cd.dc, row, col, cd.rc);
    return plat::CDRF_DODEFAULT;
}

void CTorListCtrl::DrawCell(plat::Dc& dc, int row, int col, const plat::Rect& paintRect)
{
    plat::Color text = m_colors[10];
    plat::Color back = m_colors[9];
    int image = -1;
    bool bold = false;
    if (const std::vector<ListCellStyle>* styles = RowStyles(row)) {
        if (col >= 0 && col < int(styles->size())) {
            const ListCellStyle& s = (*styles)[std::size_t(col)];
            text = s.textColor;
            back = s.backColor;
            image = s.image;
            bold = s.bold != 0;
        }
        if (!styles->empty() && (*styles)[0].enabled == 0) text = m_colors[6];
    }
    plat::Rect cell;
    if (!GetCellRect(row, col, plat::LVIR_BOUNDS, &cell)) cell = paintRect;
    dc.fillSolidRect(cell, back);
    plat::Rect textRect = cell;
    const plat::ImageList* images = smallImages();
    if (image >= 0 && images && image < images->count()) {
        const plat::Size sz = images->imageSize();
        const int saved = dc.saveDc();
        dc.intersectClipRect(cell);
        images->draw(dc, image, cell.left, cell.top + (cell.height() - sz.cy) / 2, plat::ILD_TRANSPARENT);
        dc.restoreDc(saved);
        textRect.left += sz.cx;
    }
    textRect.bottom -= kTorCellBottomCut;
    dc.fillSolidRect(textRect, back);
    const std::string s = getItemText(row, col);
    if (!s.empty()) {
        unsigned format = plat::DT_SINGLELINE | plat::DT_VCENTER;
        const int justify = getColumnFormat(col) & 0x3;
        format |= justify == plat::LVCFMT_RIGHT ? plat::DT_RIGHT : justify == plat::LVCFMT_CENTER ? plat::DT_CENTER : plat::DT_LEFT;
        const plat::Font font = bold ? TorBoldOf(this->font()) : this->font();
        const plat::Font oldFont = dc.selectFont(font);
        const int oldMode = dc.setBkMode(plat::TRANSPARENT);
        const plat::Color oldText = dc.setTextColor(text);
        plat::Rect r = textRect;
        dc.drawText(s, r, format);
        dc.setTextColor(oldText);
        dc.setBkMode(oldMode);
        dc.selectFont(oldFont);
    }
}

void CTorListCtrl::onPaintOver(plat::Dc& dc, const plat::Rect& area)
{
    // Every second row ends in a dotted line one pixel below its text, across the whole width,
    // past the last column too; drawn over the rows so the dots keep one pattern.
    const int columns = GetColumnCount();
    if (columns <= 0) return;
    const plat::Pen dot(plat::PS_DOT, 1, kTorListSeparatorColor);
    const plat::Pen old = dc.selectPen(dot);
    for (int row = 1; row < getItemCount(); row += 2) {
        plat::Rect cell;
        if (!GetCellRect(row, columns - 1, plat::LVIR_BOUNDS, &cell)) continue;
        const int y = cell.bottom - kTorCellBottomCut + 1;
        if (y < area.top || y >= area.bottom) continue;
        dc.moveTo(area.left, y);
        dc.lineTo(area.right, y);
    }
    dc.selectPen(old);
}

void CTorListCtrl::onPaintEmpty(plat::Dc& dc, const plat::Rect& area)
{
    if (getItemCount() > 0) return;
    plat::Rect r = area;
    r.top += kTorEmptyTextGap;
    if (r.isEmpty()) return;
    dc.fillSolidRect(r, m_colors[9]);
    const plat::Font oldFont = dc.selectFont(plat::stockFont(plat::ANSI_VAR_FONT));
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    const plat::Color oldText = dc.setTextColor(m_colors[10]);
    dc.drawText(kTorListEmptyText, r, plat::DT_CENTER | plat::DT_WORDBREAK | plat::DT_NOPREFIX | plat::DT_NOCLIP);
    dc.setTextColor(oldText);
    dc.setBkMode(oldMode);
    dc.selectFont(oldFont);
}

plat::LParam CTorListCtrl::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::WM_HSCROLL && l == 0) {
        const plat::LParam r = ListView::onMessage(msg, w, l);
        m_nHScrollPos = int((w >> 16) & 0xFFFF);
        plat::NotifyHeader nm;
        nm.code = kTorListHScrollCode;
        if (plat::Window* up = parent()) {
            nm.from = id();
            nm.idFrom = controlId();
            up->send(plat::WM_NOTIFY, controlId(), reinterpret_cast<plat::LParam>(&nm));
        }
        return r;
    }
    if (msg == plat::WM_SYSCOLORCHANGE) {
        ReadSystemColors();
        m_header.ReadSystemColors();
    }
    return ListView::onMessage(msg, w, l);
}
