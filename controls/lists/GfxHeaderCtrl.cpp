#include "controls/lists/GfxHeaderCtrl.h"

#include "common/UiHelpers.h"
#include "controls/lists/ColorManager.h"
#include "controls/lists/GfxListCtrl.h"
#include "platform/base/Text.h"
#include "platform/controls/ListView.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Dc.h"
#include "platform/paint/ImageList.h"
#include "platform/paint/Pen.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Screen.h"

#include <cstdlib>

namespace {

constexpr int kGfxHeaderFontHeight = 12;
constexpr std::size_t kGfxHeaderTitleChars = 255;
constexpr plat::Color kGfxDropMarkerColor = 0x0000FF;  // RGB 255, 0, 0
constexpr int kGfxDropMarkerHeight = 8;
constexpr int kGfxDropMarkerHalf = 3;

} // namespace

CGfxHeaderCtrl::CGfxHeaderCtrl() : CHeaderCtrlEx(0), m_pFont(CreateFontObject("宋体", kGfxHeaderFontHeight, 0)) {}

CGfxHeaderCtrl::~CGfxHeaderCtrl()
{
    // The list's window outlives this part of it: it must call into it no more.
    if (plat::ListView* list = GetList()) {
        list->setHeaderMouseHook(nullptr);
        list->setHeaderOverlay(nullptr);
    }
}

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
    if (m_bDragging && item == m_nDragColumn)
        dc.invertRect(dis.rcItem);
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

// --- the column drag ------------------------------------------------------------------------

void CGfxHeaderCtrl::SetDragHandler(DragHandler handler, CGfxListCtrl* ownerList)
{
    m_moveHandler = std::move(handler);
    m_pOwnerList = ownerList;
}

void CGfxHeaderCtrl::InstallHeaderHooks()
{
    plat::ListView* list = GetList();
    if (!list)
        return;
    list->setHeaderMouseHook([this](plat::MsgId msg, std::uint32_t flags, plat::Point pt) {
        return OnHeaderMouse(msg, flags, pt);
    });
    list->setHeaderOverlay([this](plat::Dc& dc) { DrawDropMarker(dc); });
}

int CGfxHeaderCtrl::DropPositionAt(int x) const
{
    if (x <= 0)
        return 0;
    int right = 0;
    for (std::size_t i = 0; i < m_widths.size(); ++i) {
        right += m_widths[i];
        if (x < right)
            return int(i);
    }
    return int(m_widths.size());
}

void CGfxHeaderCtrl::DrawDropMarker(plat::Dc& dc) const
{
    if (!m_bDragging || m_rcMarker.isEmpty())
        return;
    const int x0 = m_rcMarker.left + 4;
    const int h = m_rcMarker.bottom;
    const plat::Pen pen(plat::PS_SOLID, 1, kGfxDropMarkerColor);
    const plat::Brush brush(kGfxDropMarkerColor);
    dc.selectPen(pen);
    dc.selectBrush(brush);
    const std::vector<plat::Point> triangle{{x0, h - kGfxDropMarkerHeight},
                                            {x0 - kGfxDropMarkerHalf, h - 1},
                                            {x0 + kGfxDropMarkerHalf, h - 1}};
    dc.polygon(triangle);
}

void CGfxHeaderCtrl::EndDrag()
{
    m_bDragPending = 0;
    m_bDragging = 0;
    m_widths.clear();
    m_rcMarker = plat::Rect{};
}

bool CGfxHeaderCtrl::OnHeaderMouse(plat::MsgId msg, std::uint32_t flags, plat::Point pt)
{
    plat::ListView* list = GetList();
    if (!list)
        return false;
    switch (msg) {
    case plat::WM_LBUTTONDOWN: {
        if (!m_bDragEnabled || list->headerDividerAt(pt))
            return false;
        for (int item = 0; item < list->columnCount(); ++item) {
            plat::Rect r;
            if (list->getHeaderItemRect(item, &r) && r.contains(pt)) {
                m_nDragColumn = item;
                m_bDragPending = 1;
                list->invalidateHeader();
                break;
            }
        }
        return false;
    }
    case plat::WM_MOUSEMOVE: {
        if (!(flags & plat::MK_LBUTTON)) {
            EndDrag();
            // Near a locked divider the arrow stays and the header's resize cursor never shows.
            if (!CanResizeAt(pt.x)) {
                list->setHeaderArrowCursor();
                return true;
            }
            return false;
        }
        if (m_bDragPending) {
            m_bDragPending = 0;
            m_bDragging = 1;
            m_nDropPos = m_nDragColumn;
            m_widths.clear();
            for (int item = 0; item < list->columnCount(); ++item)
                m_widths.push_back(list->getColumnWidth(item));
            m_rcLastDragFrame = plat::Rect{};
            const int width = m_nDragColumn < int(m_widths.size()) ? m_widths[std::size_t(m_nDragColumn)] : 0;
            m_rcDragFrameSize = plat::Rect{0, 0, width, list->headerClientRect().height()};
            m_rcMarker = plat::Rect{};
            list->invalidateHeader();
        }
        if (!m_bDragging)
            return false;
        const int drop = DropPositionAt(pt.x);
        if (drop != m_nDropPos || m_rcMarker.isEmpty()) {
            m_nDropPos = drop;
            int x0 = 0;
            for (int i = 0; i < drop && i < int(m_widths.size()); ++i)
                x0 += m_widths[std::size_t(i)];
            const int h = list->headerClientRect().height();
            m_rcMarker = plat::Rect{x0 - 4, h - kGfxDropMarkerHeight, x0 + 4, h};
            list->invalidateHeader();
        }
        // Where the column would land, in the list's client coordinates.
        const plat::Point inList = list->screenToClient(list->clientToScreen(pt));
        const int w = m_rcDragFrameSize.width(), h = m_rcDragFrameSize.height();
        m_rcLastDragFrame = plat::Rect{inList.x - w / 2, inList.y - h / 2, inList.x - w / 2 + w, inList.y - h / 2 + h};
        return true;
    }
    case plat::WM_LBUTTONUP: {
        if (!m_bDragging) {
            m_bDragPending = 0;
            if (m_pOwnerList)
                if (CGfxColumnManager* manager = m_pOwnerList->GetColumnManager())
                    manager->SaveIfNamed(*m_pOwnerList);
            return false;
        }
        if (!m_rcLastDragFrame.isEmpty()) {
            plat::Rect under = m_rcLastDragFrame;
            under.top -= 1;
            list->invalidateRect(under, false);
            m_rcLastDragFrame = plat::Rect{};
        }
        int dragged = m_nDragColumn;
        int drop = m_nDropPos;
        EndDrag();
        list->invalidateHeader();
        // A drop on the column's own edges moves nothing; without a handler nothing moves.
        if (drop == dragged || drop == dragged + 1 || !m_moveHandler)
            return true;
        const int from = dragged;
        const DragHandler handler = m_moveHandler;
        if (handler(dragged, drop))
            FollowMovedColumn(from, drop > from ? drop - 1 : drop);
        list->invalidateHeader();
        return true;
    }
    case plat::WM_LBUTTONDBLCLK:
        // A double click on a locked divider would fit the column to its texts.
        return !CanResizeAt(pt.x);
    default: return false;
    }
}

void CGfxHeaderCtrl::FollowMovedColumn(int from, int landed)
{
    // The mark stays on its column: the moved one, or one the move shifted by a place.
    const int sort = m_nSortColumn;
    if (sort < 0 || from == landed)
        return;
    if (sort == from)
        m_nSortColumn = landed;
    else if (from < sort && sort <= landed)
        m_nSortColumn = sort - 1;
    else if (landed <= sort && sort < from)
        m_nSortColumn = sort + 1;
}
