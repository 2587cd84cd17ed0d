#include "controls/lists/GfxHeaderCtrl.h"

#include "common/UiHelpers.h"
#include "controls/lists/ColorManager.h"
#include "platform/base/Text.h"
#include "platform/controls/ListView.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Dc.h"
#include "platform/paint/ImageList.h"
#include "platform/paint/Pen.h"
#include "platform/paint/Screen.h"

#include <cstdlib>

namespace {

constexpr int kGfxHeaderFontHeight = 12;
constexpr std::size_t kGfxHeaderTitleChars = 255;

} // namespace

CGfxHeaderCtrl::CGfxHeaderCtrl() : CHeaderCtrlEx(0), m_pFont(CreateFontObject("宋体", kGfxHeaderFontHeight, 0)) {}

CGfxHeaderCtrl::~CGfxHeaderCtrl() = default;

void CGfxHeaderCtrl::DrawItem(const plat::DrawItemStruct& dis)
{
    plat::ListView* list = GetList();
    if (!list || !dis.dc)
        return;
    plat::Dc& dc = *dis.dc;
    const int item = int(dis.itemId);
    plat::Rect rc = dis.rcItem;
    const int saved = dc.saveDc();
    if (m_pFont)
        dc.selectFont(*m_pFont);
    dc.intersectClipRect(rc);
    dc.fillSolidRect(rc, theColorManager.m_crHeaderBk);
    dc.setTextColor(theColorManager.m_crHeaderText);
    dc.setBkMode(plat::TRANSPARENT);
    const std::string title(plat::utf8FirstChars(list->getColumnText(item), kGfxHeaderTitleChars));
    const int format = list->getColumnFormat(item);
    const int columnId = list->getColumnSubItem(item);
    unsigned textFormat = plat::DT_END_ELLIPSIS | plat::DT_NOPREFIX | plat::DT_NOCLIP | plat::DT_SINGLELINE | plat::DT_VCENTER;
    if (format == plat::LVCFMT_CENTER)
        textFormat |= plat::DT_CENTER;
    else if (format == plat::LVCFMT_RIGHT)
        textFormat |= plat::DT_RIGHT;
    if (dis.itemState == plat::ODS_SELECTED) {
        rc.left += 1;
        rc.top += 2;
        rc.right += 1;
    }
    const int o = 2 * dc.getTextExtent(" ").cx;
    if (m_pImageList && !title.empty() && title.back() == '_') {
        // "%d_": the header image of that number, when it is there and fits.
        const int image = std::atoi(title.c_str());
        const plat::Size sz = m_pImageList->imageSize();
        if (image >= 0 && image < m_pImageList->count() && rc.width() >= sz.cx)
            m_pImageList->draw(dc, image, rc.left + (rc.width() - sz.cx) / 2, rc.top + (rc.height() - sz.cy) / 2,
                               plat::ILD_TRANSPARENT);
    } else {
        plat::Rect text = rc;
        if (item == m_nSortColumn)
            text.right -= 3 * o;
        text.left += o;
        text.right -= o;
        if (text.left < text.right)
            dc.drawText(title, text, textFormat);
    }
    if (item == m_nSortColumn && !(m_dwNoSortMark & GfxColumnBit(columnId))) {
        const plat::Pen light(plat::PS_SOLID, 1, plat::getSysColor(plat::COLOR_BTNHIGHLIGHT));
        const plat::Pen shadow(plat::PS_SOLID, 1, plat::getSysColor(plat::COLOR_BTNSHADOW));
        const int r = rc.right, b = rc.bottom, t = dis.rcItem.top;
        if (m_nSortAscending == 1) {
            dc.selectPen(light);
            dc.moveTo(r - 2 * o, t + o - 1);
            dc.lineTo(r - 3 * o / 2, b - o);
            dc.lineTo(r - 5 * o / 2 - 2, b - o);
            dc.selectPen(shadow);
            dc.moveTo(r - 5 * o / 2 - 1, b - o - 1);
            dc.lineTo(r - 2 * o, t + o - 2);
        } else {
            dc.selectPen(light);
            dc.moveTo(r - 3 * o / 2, t + o - 1);
            dc.lineTo(r - 2 * o - 1, b - o + 1);
            dc.selectPen(shadow);
            dc.moveTo(r - 2 * o - 1, b - o);
            dc.lineTo(r - 5 * o / 2 - 1, t + o - 1);
            dc.lineTo(r - 3 * o / 2, t + o - 1);
        }
    }
    dc.restoreDc(saved);
}

int CGfxHeaderCtrl::SetSortColumn(int position, int ascending)
{
    const int previous = m_nSortColumn;
    m_nSortColumn = position;
    m_nSortAscending = ascending;
    SetAscending(position, ascending == 1);
    if (plat::ListView* list = GetList())
        list->invalidate(false);
    return previous;
}

bool CGfxHeaderCtrl::IsAscending(int position) const { return (m_dwAscending & GfxColumnBit(position)) != 0; }

void CGfxHeaderCtrl::SetAscending(int position, bool on)
{
    if (on)
        m_dwAscending |= GfxColumnBit(position);
    else
        m_dwAscending &= ~GfxColumnBit(position);
}

bool CGfxHeaderCtrl::CanResizeAt(int x)
{
    m_bResizeAllowed = true;
    plat::ListView* list = GetList();
    if (!m_dwLockedWidth || !list)
        return m_bResizeAllowed;
    const int half = plat::getSystemMetrics(plat::SM_CXCURSOR) / 2;
    int right = 0;
    for (int item = 0; item < list->columnCount(); ++item) {
        right += list->getColumnWidth(item);
        if ((m_dwLockedWidth & GfxColumnBit(list->getColumnSubItem(item))) && x > right - half && x < right + half) {
            m_bResizeAllowed = false;
            break;
        }
    }
    return m_bResizeAllowed;
}

void CGfxHeaderCtrl::OnSchemeChanged()
{
    if (plat::ListView* list = GetList())
        if (list->exists())
            list->invalidate(false);
}

// ---- item formats of a plain header ------------------------------------------------------

bool CGfxHeaderCtrl::GetItemFormat(int item, HdItem* out) const
{
    plat::ListView* list = GetList();
    if (!out || !list || item < 0 || item >= list->columnCount()) return false;
    const bool own = item < int(m_aItemFormats.size()) && m_aItemFormats[item].mask != 0;
    const HdItem stored = own ? m_aItemFormats[item] : HdItem{};
    if (out->mask & HDI_FORMAT) out->fmt = own && (stored.mask & HDI_FORMAT) ? stored.fmt : HDF_STRING | list->getColumnFormat(item);
    if (out->mask & HDI_IMAGE) out->iImage = stored.iImage;
    return true;
}

bool CGfxHeaderCtrl::SetItemFormat(int item, const HdItem& in)
{
    plat::ListView* list = GetList();
    if (!list || item < 0 || item >= list->columnCount()) return false;
    if (item >= int(m_aItemFormats.size())) m_aItemFormats.resize(item + 1);
    HdItem& stored = m_aItemFormats[item];
    if (in.mask & HDI_FORMAT) stored.fmt = in.fmt;
    if (in.mask & HDI_IMAGE) stored.iImage = in.iImage;
    stored.mask |= in.mask;
    list->setHeaderOwnerDraw(list->headerOwnerDraw());  // repaints the header
    return true;
}

void CGfxHeaderCtrl::InsertItemFormat(int item)
{
    if (item >= 0 && item <= int(m_aItemFormats.size())) m_aItemFormats.insert(m_aItemFormats.begin() + item, HdItem{});
}

void CGfxHeaderCtrl::DeleteItemFormat(int item)
{
    if (item >= 0 && item < int(m_aItemFormats.size())) m_aItemFormats.erase(m_aItemFormats.begin() + item);
}

void CGfxHeaderCtrl::DrawFormattedItem(const plat::DrawItemStruct& dis)
{
    plat::ListView* list = GetList();
    if (!list || !dis.dc) return;
    plat::Dc& dc = *dis.dc;
    const int item = int(dis.itemId);
    HdItem format;
    format.mask = HDI_FORMAT | HDI_IMAGE;
    if (!GetItemFormat(item, &format)) return;
    const plat::Rect rc = dis.rcItem;
    const int saved = dc.saveDc();
    dc.intersectClipRect(rc);
    dc.fillSolidRect(rc, plat::getSysColor(plat::COLOR_BTNFACE));
    dc.draw3dRect(rc, plat::getSysColor(plat::COLOR_BTNHIGHLIGHT), plat::getSysColor(plat::COLOR_BTNSHADOW));
    constexpr int kMargin = 6;
    constexpr int kArrow = 8;  // the sort arrow's width
    plat::Rect text = rc;
    text.left += kMargin;
    text.right -= kMargin;
    const bool up = (format.fmt & HDF_SORTUP) != 0;
    const bool down = !up && (format.fmt & HDF_SORTDOWN) != 0;
    const plat::ImageList* images = m_pFormatImages;
    const bool image = !up && !down && (format.fmt & HDF_IMAGE) && (format.fmt & HDF_BITMAP_ON_RIGHT) && images &&
                       format.iImage >= 0 && format.iImage < images->count();
    if (up || down) {
        const int x = text.right - kArrow;
        const int cy = (rc.top + rc.bottom) / 2;
        const plat::Pen shadow(plat::PS_SOLID, 1, plat::getSysColor(plat::COLOR_BTNSHADOW));
        dc.selectPen(shadow);
        // A filled triangle, one line a row: up-pointing for ascending.
        for (int row = 0; row < kArrow / 2; ++row) {
            const int y = up ? cy - 2 + row : cy + 2 - row;
            dc.moveTo(x + kArrow / 2 - row, y);
            dc.lineTo(x + kArrow / 2 + row + 1, y);
        }
        text.right = x - 2;
    } else if (image) {
        const plat::Size sz = images->imageSize();
        const int x = text.right - sz.cx;
        images->draw(dc, format.iImage, x, rc.top + (rc.height() - sz.cy) / 2, plat::ILD_TRANSPARENT);
        text.right = x - 2;
    }
    unsigned textFormat = plat::DT_END_ELLIPSIS | plat::DT_NOPREFIX | plat::DT_SINGLELINE | plat::DT_VCENTER;
    if ((format.fmt & HDF_JUSTIFYMASK) == plat::LVCFMT_CENTER)
        textFormat |= plat::DT_CENTER;
    else if ((format.fmt & HDF_JUSTIFYMASK) == plat::LVCFMT_RIGHT)
        textFormat |= plat::DT_RIGHT;
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor(plat::getSysColor(plat::COLOR_BTNTEXT));
    if (text.left < text.right) dc.drawText(list->getColumnText(item), text, textFormat);
    dc.restoreDc(saved);
}
