#include "controls/PvlCoolOutBarCtrl.h"

#include "controls/resources/ListControlResources.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/paint/ImageList.h"
#include "platform/paint/Screen.h"
#include "platform/paint/StockObjects.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kObMaxButtonRight = 21;  // the maximise button: right - 21 ... right - 7
constexpr int kObMaxButtonLeft = 7;
constexpr int kObMaxButtonTop = 5;
constexpr int kObMaxButtonBottom = 19;
constexpr int kObArrowInset = 5;
constexpr int kObAnimTicks = 10;  // the item jiggle counter restarts after this

bool ObContains(const plat::Rect& r, plat::Point p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

plat::Rect ObInflate(plat::Rect r, int d)
{
    return plat::Rect{r.left - d, r.top - d, r.right + d, r.bottom + d};
}

} // namespace

int CPvlCoolOutBarCtrl::CBarFolder::InsertItem(int index, const std::string& text, int image,
                                               std::uint32_t data)
{
    if (index < 0 || index > GetItemCount()) index = GetItemCount();
    arItems.insert(arItems.begin() + index, std::make_unique<CBarItem>(text, image, data));
    return index;
}

CPvlCoolOutBarCtrl::CPvlCoolOutBarCtrl()
    : m_crTextColor(plat::getSysColor(plat::COLOR_WINDOW)),
      m_cr3dFace(plat::getSysColor(plat::COLOR_BTNFACE)),
      m_cr3dLight(plat::getSysColor(plat::COLOR_3DLIGHT)),
      m_crHilight(plat::getSysColor(plat::COLOR_BTNHIGHLIGHT)),
      m_crShadow(plat::getSysColor(plat::COLOR_BTNSHADOW)),
      m_crDkShadow(plat::getSysColor(plat::COLOR_3DDKSHADOW)),
      m_BlackPen(plat::PS_SOLID, 1, plat::rgb(0, 0, 0))
{
}

CPvlCoolOutBarCtrl::~CPvlCoolOutBarCtrl() { destroy(); }

bool CPvlCoolOutBarCtrl::Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent,
                                std::uint32_t id, std::uint32_t flags)
{
    m_dwFlags = flags;
    return createChild(parent, rect, id, style | plat::WS_CHILD, plat::WS_EX_STATICEDGE);
}

int CPvlCoolOutBarCtrl::AddFolder(const std::string& name, std::uint32_t data)
{
    m_arFolder.push_back(std::make_unique<CBarFolder>(name, data));
    if (exists()) invalidate();
    return GetFolderCount() - 1;
}

int CPvlCoolOutBarCtrl::AddFolderBar(const std::string& name, plat::Window* child, std::uint32_t data,
                                     plat::Window* parent)
{
    const int index = AddFolder(name, data);
    CBarFolder* folder = Folder(index);
    folder->pChild = child;
    if (parent && child) child->setParent(*parent);
    if (child) {
        if (index == m_iSelFolder) PlaceChild();
        else child->show(plat::SW_HIDE);
    }
    return index;
}

int CPvlCoolOutBarCtrl::InsertItem(int folder, int index, const std::string& text, int image,
                                   std::uint32_t data)
{
    CBarFolder* f = Folder(folder < 0 ? m_iSelFolder : folder);
    if (!f) return -1;
    const int at = f->InsertItem(index, text, image, data);
    if (exists()) invalidate();
    return at;
}

CPvlCoolOutBarCtrl::CBarFolder* CPvlCoolOutBarCtrl::Folder(int index) const
{
    if (index < 0 || index >= GetFolderCount()) return nullptr;
    return m_arFolder[index].get();
}

plat::Window* CPvlCoolOutBarCtrl::GetFolderChild(int index) const
{
    const CBarFolder* f = Folder(index < 0 ? m_iSelFolder : index);
    return f ? f->pChild : nullptr;
}

std::uint32_t CPvlCoolOutBarCtrl::GetFolderData(int index) const
{
    const CBarFolder* f = Folder(index < 0 ? m_iSelFolder : index);
    return f ? f->dwData : 0;
}

plat::ImageList* CPvlCoolOutBarCtrl::SetImageList(plat::ImageList* list, int kind)
{
    plat::ImageList* old = nullptr;
    if (kind == 1) {
        old = m_pSmallImageList;
        m_pSmallImageList = list;
    } else if (kind == 2) {
        old = m_pLargeImageList;
        m_pLargeImageList = list;
    }
    return old;
}

void CPvlCoolOutBarCtrl::SetSmallIconView(bool small)
{
    m_iFirstItem = 0;
    if (small == IsSmallIconView()) return;
    if (small) m_dwFlags |= kStyleSmallIcon;
    else m_dwFlags &= ~kStyleSmallIcon;
    plat::Rect inside;
    GetInsideRect(inside);
    if (exists()) invalidateRect(inside);
}

int CPvlCoolOutBarCtrl::GetItemCount() const
{
    const CBarFolder* f = Folder(m_iSelFolder);
    return f ? f->GetItemCount() : -1;
}

plat::Window* CPvlCoolOutBarCtrl::Owner() const
{
    if (plat::Window* o = plat::Window::fromId(owner())) return o;
    return parent();
}

plat::LParam CPvlCoolOutBarCtrl::NotifyOwner(int code, plat::LParam l)
{
    plat::Window* o = Owner();
    return o ? o->send(kNotifyMessage, static_cast<plat::WParam>(code), l) : 0;
}

void CPvlCoolOutBarCtrl::DrawBitmapTransparent(plat::Dc& dc, const plat::Bitmap& bitmap, int x, int y,
                                               plat::Color transparent)
{
    if (bitmap.isNull()) return;
    plat::Dc source;
    source.selectBitmap(bitmap);
    const plat::Color back = dc.setBkColor(plat::rgb(255, 255, 255));
    const plat::Color text = dc.setTextColor(plat::rgb(0, 0, 0));
    dc.transparentBlt(x, y, bitmap.width(), bitmap.height(), source, 0, 0, bitmap.width(),
                      bitmap.height(), transparent);
    dc.setBkColor(back);
    dc.setTextColor(text);
}

// --- layout -------------------------------------------------------------------------------------

bool CPvlCoolOutBarCtrl::GetFolderRect(int index, plat::Rect& rect) const
{
    const int n = GetFolderCount();
    if (index < 0 || index >= n) return false;
    const plat::Rect client = clientRect();
    if (!m_bAllHeaders) {
        if (index != m_iSelFolder) return false;
        rect = plat::Rect{client.left, client.top - 1, client.right, client.top - 1 + m_nFolderHeight};
        return true;
    }
    if (index <= m_iSelFolder) {
        const int top = client.top - 1 + index * m_nFolderHeight;
        rect = plat::Rect{client.left, top, client.right, top + m_nFolderHeight};
    } else {
        const int bottom = client.bottom - (n - index - 1) * m_nFolderHeight;
        rect = plat::Rect{client.left, bottom - m_nFolderHeight, client.right, bottom};
    }
    return true;
}

void CPvlCoolOutBarCtrl::GetInsideRect(plat::Rect& rect) const
{
    rect = clientRect();
    const int n = GetFolderCount();
    if (n == 0) return;
    if (!m_bAllHeaders) {
        rect.top += m_nFolderHeight - 1;
        return;
    }
    rect.top += (m_iSelFolder + 1) * m_nFolderHeight - 1;
    rect.bottom -= (n - m_iSelFolder - 1) * m_nFolderHeight;
}

plat::ImageList* CPvlCoolOutBarCtrl::FolderImages(int folder) const
{
    const CBarFolder* f = Folder(folder);
    if (IsSmallIconView()) return f && f->pSmallImageList ? f->pSmallImageList : m_pSmallImageList;
    return f && f->pLargeImageList ? f->pLargeImageList : m_pLargeImageList;
}

plat::Size CPvlCoolOutBarCtrl::ItemSize(int index, const plat::Rect& inside) const
{
    const CBarFolder* f = Folder(m_iSelFolder);
    if (!f || index < 0 || index >= f->GetItemCount()) return {};
    const CBarItem& item = *f->arItems[index];
    plat::Size icon{};
    if (const plat::ImageList* images = FolderImages(m_iSelFolder); images && item.iImageIndex >= 0)
        icon = images->imageSize();
    plat::Dc dc;
    dc.selectFont(plat::stockFont(plat::DEFAULT_GUI_FONT));
    if (IsSmallIconView()) {
        const plat::Size text = dc.getTextExtent(item.strName);
        return plat::Size{icon.cx + m_nSmallLabelGap + text.cx, std::max(icon.cy, text.cy)};
    }
    plat::Rect text{0, 0, inside.width(), 0};
    dc.drawText(item.strName, text, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_CENTER);
    return plat::Size{std::max(icon.cx, text.width()),
                      icon.cy + m_nLargeLabelGap + text.height() + m_nLargeItemSpacing};
}

plat::Rect CPvlCoolOutBarCtrl::GetItemRect(int index) const
{
    plat::Rect inside;
    GetInsideRect(inside);
    if (index < m_iFirstItem || index >= std::max(0, GetItemCount())) return {};
    int top = inside.top + m_nItemInsetY;
    for (int i = m_iFirstItem; i < index; ++i) {
        top += ItemSize(i, inside).cy;
        if (IsSmallIconView()) top += m_nSmallItemSpacing;
    }
    const plat::Size size = ItemSize(index, inside);
    const int left = inside.left + m_nItemInsetX;
    if (IsSmallIconView()) return plat::Rect{left, top, left + size.cx, top + size.cy};
    // Large icons sit centred in the column.
    const int width = inside.width() - 2 * m_nItemInsetX;
    const int x = left + std::max(0, (width - size.cx) / 2);
    return plat::Rect{x, top, x + size.cx, top + size.cy};
}

plat::Rect CPvlCoolOutBarCtrl::GetIconRect(int index) const
{
    const plat::Rect item = GetItemRect(index);
    const CBarFolder* f = Folder(m_iSelFolder);
    const plat::ImageList* images = FolderImages(m_iSelFolder);
    if (item.isEmpty() || !f || !images || f->arItems[index]->iImageIndex < 0) return {};
    const plat::Size icon = images->imageSize();
    if (IsSmallIconView()) {
        const int top = item.top + (item.height() - icon.cy) / 2;
        return plat::Rect{item.left, top, item.left + icon.cx, top + icon.cy};
    }
    const int x = item.left + (item.width() - icon.cx) / 2;
    return plat::Rect{x, item.top, x + icon.cx, item.top + icon.cy};
}

plat::Rect CPvlCoolOutBarCtrl::GetLabelRect(int index) const
{
    const plat::Rect item = GetItemRect(index);
    if (item.isEmpty()) return {};
    const plat::Rect icon = GetIconRect(index);
    if (IsSmallIconView()) {
        const int left = icon.isEmpty() ? item.left : icon.right + m_nSmallLabelGap;
        return plat::Rect{left, item.top, item.right, item.bottom};
    }
    const int top = icon.isEmpty() ? item.top : icon.bottom + m_nLargeLabelGap;
    return plat::Rect{item.left, top, item.right, item.bottom - m_nLargeItemSpacing};
}

void CPvlCoolOutBarCtrl::UpdateArrows(const plat::Rect& inside)
{
    const int side = plat::getSystemMetrics(plat::SM_CXVSCROLL);
    m_rcUpArrow = plat::Rect{inside.right - kObArrowInset - side, inside.top + kObArrowInset,
                             inside.right - kObArrowInset, inside.top + kObArrowInset + side};
    m_rcDownArrow = plat::Rect{inside.right - kObArrowInset - side, inside.bottom - kObArrowInset - side,
                               inside.right - kObArrowInset, inside.bottom - kObArrowInset};
    const CBarFolder* f = Folder(m_iSelFolder);
    m_bUpArrow = f && !f->pChild && m_iFirstItem > 0;
    m_bDownArrow = 0;
    if (!f || f->pChild || f->GetItemCount() == 0) return;
    const plat::Rect last = GetItemRect(f->GetItemCount() - 1);
    m_bDownArrow = last.bottom > inside.bottom;
}

int CPvlCoolOutBarCtrl::HitTestEx(plat::Point point, int& index) const
{
    index = -1;
    if (m_bUpArrow && ObContains(m_rcUpArrow, point)) return kHitUpArrow;
    if (m_bDownArrow && ObContains(m_rcDownArrow, point)) return kHitDownArrow;
    for (int i = 0; i < GetFolderCount(); ++i) {
        plat::Rect header;
        if (!GetFolderRect(i, header)) continue;
        const plat::Rect button{header.right - kObMaxButtonRight, header.top + kObMaxButtonTop,
                                header.right - kObMaxButtonLeft, header.top + kObMaxButtonBottom};
        index = i;
        if (ObContains(button, point)) return kHitMaximise;
        if (ObContains(header, point)) return kHitFolder;
    }
    index = -1;
    const CBarFolder* f = Folder(m_iSelFolder);
    if (!f || f->pChild) return kHitNone;
    plat::Rect inside;
    GetInsideRect(inside);
    for (int i = m_iFirstItem; i < f->GetItemCount(); ++i) {
        const plat::Rect icon = GetIconRect(i);
        const plat::Rect label = GetLabelRect(i);
        if (label.top >= inside.bottom) break;
        if (ObContains(icon, point) || ObContains(label, point)) {
            index = i;
            return kHitItem;
        }
    }
    return kHitNone;
}

void CPvlCoolOutBarCtrl::PlaceChild()
{
    plat::Rect inside;
    GetInsideRect(inside);
    for (int i = 0; i < GetFolderCount(); ++i) {
        plat::Window* child = m_arFolder[i]->pChild;
        if (!child || !child->exists()) continue;
        if (i != m_iSelFolder) {
            child->show(plat::SW_HIDE);
            continue;
        }
        child->moveWindow(inside);
        child->show(plat::SW_SHOW);
    }
}

// --- painting -----------------------------------------------------------------------------------

void CPvlCoolOutBarCtrl::DrawFolder(plat::Dc& dc, int index, plat::Rect rect, bool pressed)
{
    const CBarFolder* f = Folder(index);
    if (!f) return;
    dc.fillSolidRect(rect, plat::getSysColor(plat::COLOR_SCROLLBAR));
    plat::Rect frame = rect;
    if (pressed) {
        const plat::Pen old = dc.selectPen(plat::Pen(plat::PS_SOLID, 1, m_crLineColor));
        dc.moveTo(rect.left, rect.top);
        dc.lineTo(rect.right, rect.top);
        dc.selectPen(old);
        dc.drawEdge(frame, plat::EDGE_SUNKEN, plat::BF_RECT);
    } else {
        dc.drawEdge(frame, plat::EDGE_RAISED, plat::BF_RECT);
    }
    dc.selectFont(plat::stockFont(plat::DEFAULT_GUI_FONT));
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor(plat::getSysColor(plat::COLOR_BTNTEXT));
    plat::Rect text = rect;
    dc.drawText(f->strName, text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    RegisterListControlResources();
    const auto image = plat::resources::bitmap(m_bAllHeaders ? kIdbFolderMaximise : kIdbFolderRestore);
    if (image) DrawBitmapTransparent(dc, image->bitmap(), rect.right - kObMaxButtonRight,
                                     rect.top + kObMaxButtonTop, kFolderButtonKey);
}

void CPvlCoolOutBarCtrl::PaintItem(plat::Dc& dc, int folder, int index, const plat::Rect& inside)
{
    const CBarFolder* f = Folder(folder);
    const CBarItem& item = *f->arItems[index];
    const plat::Rect icon = GetIconRect(index);
    const plat::Rect label = GetLabelRect(index);
    if (const plat::ImageList* images = FolderImages(folder); images && !icon.isEmpty())
        images->draw(dc, item.iImageIndex, icon.left, icon.top, plat::ILD_TRANSPARENT);
    dc.selectFont(plat::stockFont(plat::DEFAULT_GUI_FONT));
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor(m_crTextColor);
    if (IsSmallIconView()) {
        const int y = label.top + (label.height() - dc.getTextExtent(item.strName).cy) / 2;
        dc.textOut(label.left, y, item.strName);
    } else {
        plat::Rect r = label;
        dc.drawText(item.strName, r, plat::DT_CENTER | plat::DT_WORDBREAK);
    }
    if ((m_dwFlags & kStyleSelFrame) && index == m_iSelItem && !icon.isEmpty())
        dc.draw3dRect(ObInflate(icon, 1), m_crDkShadow, m_cr3dFace);
    else if (index == m_iLastItemHighlighted && !icon.isEmpty())
        dc.draw3dRect(ObInflate(icon, 1), m_bPressedHighlight ? m_crDkShadow : m_cr3dFace,
                      m_bPressedHighlight ? m_cr3dFace : m_crDkShadow);
}

void CPvlCoolOutBarCtrl::PaintContent(plat::Dc& dc, int folder, const plat::Rect& inside)
{
    const CBarFolder* f = Folder(folder);
    if (!f || f->pChild) return;
    dc.fillSolidRect(inside, m_crBackGroundColor);
    dc.saveDc();
    dc.intersectClipRect(inside);
    if (m_bUpArrow) dc.excludeClipRect(m_rcUpArrow);
    if (m_bDownArrow) dc.excludeClipRect(m_rcDownArrow);
    for (int i = m_iFirstItem; i < f->GetItemCount(); ++i) {
        if (GetItemRect(i).top >= inside.bottom) break;
        PaintItem(dc, folder, i, inside);
    }
    dc.restoreDc(-1);
}

void CPvlCoolOutBarCtrl::onPaint(plat::Dc& dc)
{
    plat::Rect inside;
    GetInsideRect(inside);
    UpdateArrows(inside);
    const CBarFolder* open = Folder(m_iSelFolder);
    if (!open || !open->pChild) dc.fillSolidRect(inside, m_crBackGroundColor);
    for (int i = 0; i < GetFolderCount(); ++i) {
        plat::Rect header;
        if (GetFolderRect(i, header)) DrawFolder(dc, i, header, i == m_iPressedFolder);
    }
    if (m_nSlideOffset >= 0 && !m_bmpSlideNew.isNull()) {
        // The new folder's content comes in one header height a step over the old one.
        plat::Dc oldDc, newDc;
        oldDc.selectBitmap(m_bmpSlideOld);
        newDc.selectBitmap(m_bmpSlideNew);
        const int h = inside.height();
        const int d = std::min(m_nSlideOffset, h);
        if (m_bSlideUp) {
            dc.bitBlt(inside.left, inside.top, inside.width(), h - d, oldDc, 0, d, plat::SRCCOPY);
            dc.bitBlt(inside.left, inside.top + h - d, inside.width(), d, newDc, 0, 0, plat::SRCCOPY);
        } else {
            dc.bitBlt(inside.left, inside.top + d, inside.width(), h - d, oldDc, 0, 0, plat::SRCCOPY);
            dc.bitBlt(inside.left, inside.top, inside.width(), d, newDc, 0, h - d, plat::SRCCOPY);
        }
        return;
    }
    if (!open || open->pChild) return;
    if (m_bUpArrow)
        dc.drawFrameControl(m_rcUpArrow, plat::DFC_SCROLL, plat::DFCS_SCROLLUP | (m_bUpPressed ? plat::DFCS_PUSHED : 0));
    if (m_bDownArrow)
        dc.drawFrameControl(m_rcDownArrow, plat::DFC_SCROLL, plat::DFCS_SCROLLDOWN | (m_bDownPressed ? plat::DFCS_PUSHED : 0));
    PaintContent(dc, m_iSelFolder, inside);
    if (m_iLastFolderHighlighted >= 0 && m_iLastFolderHighlighted != m_iPressedFolder) {
        plat::Rect header;
        if (GetFolderRect(m_iLastFolderHighlighted, header)) dc.draw3dRect(header, m_crHilight, m_crShadow);
    }
}

void CPvlCoolOutBarCtrl::DrawAnimItem(int dx, int dy, int index)
{
    const CBarFolder* f = Folder(m_iSelFolder);
    if (!f || index < 0 || index >= f->GetItemCount() || !exists()) return;
    const plat::Rect icon = GetIconRect(index);
    const plat::ImageList* images = FolderImages(m_iSelFolder);
    if (icon.isEmpty() || !images) return;
    auto client = getDc();
    if (!client) return;
    plat::Dc& dc = client->dc();
    dc.fillSolidRect(ObInflate(icon, 1), m_crBackGroundColor);
    images->draw(dc, f->arItems[index]->iImageIndex, icon.left + dx, icon.top + dy, plat::ILD_TRANSPARENT);
}

// --- mouse ----------------------------------------------------------------------------------------

void CPvlCoolOutBarCtrl::onMouseMove(std::uint32_t, plat::Point p)
{
    // A label editor inside the bar keeps the highlights as they are.
    if (plat::Window* focused = plat::Window::fromId(focus()); focused && focused != this &&
                                                               focused->parent() == this)
        return;
    int index = -1;
    const int hit = HitTestEx(p, index);
    const int hotFolder = hit == kHitFolder ? index : -1;
    int hotItem = hit == kHitItem ? index : -1;
    if (hotItem >= 0 && hotItem == m_iSelItem && ((m_dwFlags & kStyleSelFrame) || m_nAnimSelectedItem > 0))
        hotItem = -1;
    if (hotFolder != m_iLastFolderHighlighted || hotItem != m_iLastItemHighlighted) {
        m_iLastFolderHighlighted = hotFolder;
        m_iLastItemHighlighted = hotItem;
        invalidate(false);
    }
    if (hotFolder >= 0 || hotItem >= 0) setTimer(kTimerHover, kHoverMs);
}

void CPvlCoolOutBarCtrl::onTimer(std::uint32_t id)
{
    if (id == kTimerHover) {
        const plat::Point p = screenToClient(plat::getCursorPos());
        if (ObContains(clientRect(), p)) return;
        m_iLastFolderHighlighted = -1;
        m_iLastItemHighlighted = -1;
        killTimer(kTimerHover);
        invalidate(false);
        return;
    }
    if (id == kTimerArrow) {
        const int hit = m_bUpPressed ? kHitUpArrow : m_bDownPressed ? kHitDownArrow : kHitNone;
        const plat::Rect arrow = hit == kHitUpArrow ? m_rcUpArrow : m_rcDownArrow;
        if (hit != kHitNone && ObContains(arrow, screenToClient(plat::getCursorPos()))) ScrollStep(hit);
        return;
    }
    if (id == kTimerItemAnim) {
        if (m_iSelItem < 0) return;
        static constexpr int kDx[] = {-1, 0, 1, 0};
        static constexpr int kDy[] = {1, 0, 1, 0};
        if (m_nAnimTick >= 0 && m_nAnimTick < 4) DrawAnimItem(kDx[m_nAnimTick], kDy[m_nAnimTick], m_iSelItem);
        if (++m_nAnimTick > kObAnimTicks) m_nAnimTick = -1;
        return;
    }
    if (id == kTimerSlide) {
        plat::Rect inside;
        GetInsideRect(inside);
        m_nSlideOffset += m_nFolderHeight;
        if (m_nSlideOffset >= inside.height()) {
            m_nSlideOffset = -1;
            m_bmpSlideOld = plat::Bitmap();
            m_bmpSlideNew = plat::Bitmap();
            killTimer(kTimerSlide);
        }
        invalidate(false);
    }
}

bool CPvlCoolOutBarCtrl::ScrollStep(int hit)
{
    plat::Rect inside;
    GetInsideRect(inside);
    UpdateArrows(inside);
    if (hit == kHitUpArrow) {
        if (m_iFirstItem <= 0) return false;
        --m_iFirstItem;
    } else {
        if (!m_bDownArrow) return false;
        ++m_iFirstItem;
    }
    UpdateArrows(inside);
    invalidate(false);
    return true;
}

bool CPvlCoolOutBarCtrl::TrackPress(const std::function<void(plat::Point)>& onMove, plat::Point& release)
{
    setCapture();
    bool released = false;
    plat::trackInput(*this, [&](plat::Msg& m) {
        const plat::Point p{plat::xFromLParam(m.lParam), plat::yFromLParam(m.lParam)};
        switch (m.message) {
        case plat::WM_MOUSEMOVE:
            if (onMove) onMove(p);
            return plat::TrackAction::Consume;
        case plat::WM_LBUTTONUP:
            release = p;
            released = true;
            return plat::TrackAction::Stop;
        case plat::WM_KEYDOWN:
            return m.wParam == plat::VK_ESCAPE ? plat::TrackAction::Dispatch : plat::TrackAction::Consume;
        default:
            return plat::TrackAction::Dispatch;
        }
    });
    if (!exists()) return false;
    if (capture() == id()) releaseCapture();
    return released;
}

void CPvlCoolOutBarCtrl::TrackHeader(int index)
{
    m_iPressedFolder = index;
    invalidate(false);
    plat::Point last{};
    const bool released = TrackPress([&](plat::Point p) {
        int over = -1;
        const bool on = HitTestEx(p, over) == kHitFolder && over == index;
        if (on == (m_iPressedFolder == index)) return;
        m_iPressedFolder = on ? index : -1;
        invalidate(false);
    }, last);
    if (!exists()) return;
    m_iPressedFolder = -1;
    invalidate(false);
    if (!released) return;
    int over = -1;
    const int hit = HitTestEx(last, over);
    if ((hit == kHitFolder || hit == kHitMaximise) && over >= 0 && over != m_iSelFolder) SetSelFolder(over);
}

void CPvlCoolOutBarCtrl::TrackItem(int index)
{
    m_iLastItemHighlighted = index;
    m_bPressedHighlight = 1;
    invalidate(false);
    plat::Point last{};
    const bool released = TrackPress([&](plat::Point p) {
        int over = -1;
        const std::uint8_t on = HitTestEx(p, over) == kHitItem && over == index;
        if (on == m_bPressedHighlight) return;
        m_bPressedHighlight = on;
        invalidate(false);
    }, last);
    if (!exists()) return;
    m_bPressedHighlight = 0;
    invalidate(false);
    int over = -1;
    if (!released || HitTestEx(last, over) != kHitItem || over != index) return;
    if (m_nAnimSelectedItem > 0 && m_iSelItem >= 0) DrawAnimItem(0, 0, m_iSelItem);
    m_iSelItem = index;
    m_iLastItemHighlighted = -1;
    invalidate(false);
    NotifyOwner(kNotifyItemClicked, index);
}

void CPvlCoolOutBarCtrl::TrackArrow(int hit)
{
    (hit == kHitUpArrow ? m_bUpPressed : m_bDownPressed) = 1;
    invalidate(false);
    setTimer(kTimerArrow, kArrowMs);
    plat::Point last{};
    const bool released = TrackPress(nullptr, last);
    if (!exists()) return;
    killTimer(kTimerArrow);
    const plat::Rect arrow = hit == kHitUpArrow ? m_rcUpArrow : m_rcDownArrow;
    m_bUpPressed = m_bDownPressed = 0;
    if (released && ObContains(arrow, last)) ScrollStep(hit);
    invalidate(false);
}

void CPvlCoolOutBarCtrl::onLButtonDown(std::uint32_t, plat::Point p)
{
    setFocus();
    int index = -1;
    switch (HitTestEx(p, index)) {
    case kHitMaximise: ToggleMaximise(index); break;
    case kHitFolder: TrackHeader(index); break;
    case kHitItem: TrackItem(index); break;
    case kHitUpArrow:
    case kHitDownArrow: TrackArrow(HitTestEx(p, index)); break;
    default: break;
    }
}

bool CPvlCoolOutBarCtrl::onSetCursor(plat::WindowId, int, plat::MsgId)
{
    int index = -1;
    // Over a header the cursor stays as it is.
    return HitTestEx(screenToClient(plat::getCursorPos()), index) == kHitFolder;
}

void CPvlCoolOutBarCtrl::onSize(std::uint32_t, int, int)
{
    m_bUpArrow = m_bDownArrow = m_bUpPressed = m_bDownPressed = 0;
    PlaceChild();
}

plat::Menu CPvlCoolOutBarCtrl::BuildContextMenu(int, int index) const
{
    plat::Menu menu;
    const bool openable = m_bAllHeaders && index != m_iSelFolder;
    menu.appendMenu(plat::MF_STRING | (openable ? 0 : plat::MF_GRAYED), kCmdOpen, "打开");
    menu.appendMenu(plat::MF_STRING, kCmdMaximise, m_bAllHeaders ? "最大化" : "还原");
    return menu;
}

void CPvlCoolOutBarCtrl::onRButtonDown(std::uint32_t, plat::Point p)
{
    m_nHitInternal1 = HitTestEx(p, m_nHitInternal2);
    plat::Menu menu = BuildContextMenu(m_nHitInternal1, m_nHitInternal2);
    const plat::Point screen = clientToScreen(p);
    const std::uint32_t chosen = menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_LEFTALIGN, screen.x, screen.y, this);
    if (chosen && exists()) onCommand(chosen, 0, 0);
}

bool CPvlCoolOutBarCtrl::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id < kCmdOpen || id > kCmdLast) return false;
    const int folder = m_nHitInternal2 >= 0 ? m_nHitInternal2 : m_iSelFolder;
    if (id == kCmdOpen) SetSelFolder(folder);
    else if (id == kCmdMaximise) ToggleMaximise(folder);
    else if (plat::Window* o = Owner()) o->send(plat::WM_COMMAND, plat::makeWParam(id, code), 0);
    return true;
}

plat::LParam CPvlCoolOutBarCtrl::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != kNotifyMessage || (w != kNotifyFolderRenamed && w != kNotifyItemRenamed) || !l) return 0;
    const auto* info = reinterpret_cast<const RenameInfo*>(l);
    if (!info->text) return 0;
    if (!NotifyOwner(static_cast<int>(w), l)) return 0;
    if (w == kNotifyFolderRenamed) {
        if (CBarFolder* f = Folder(info->index)) f->strName = info->text;
    } else if (CBarFolder* f = Folder(m_iSelFolder); f && info->index >= 0 && info->index < f->GetItemCount()) {
        f->arItems[info->index]->strName = info->text;
    }
    invalidate(false);
    return 1;
}

// --- folders ----------------------------------------------------------------------------------------

void CPvlCoolOutBarCtrl::StartSlide(int from, int to)
{
    plat::Rect inside;
    GetInsideRect(inside);
    if (inside.height() <= 0 || inside.width() <= 0) return;
    auto capture = [&](int folder) {
        plat::Bitmap b(inside.width(), inside.height());
        plat::Dc dc;
        dc.selectBitmap(b);
        const int keepSel = m_iSelFolder;
        m_iSelFolder = folder;  // the items lie out as in the folder's own area
        plat::Rect own;
        GetInsideRect(own);
        own.bottom = own.top + inside.height();
        dc.setViewportOrg(-own.left, -own.top);
        dc.fillSolidRect(own, m_crBackGroundColor);
        PaintContent(dc, folder, own);
        m_iSelFolder = keepSel;
        return b;
    };
    const int keepFirst = m_iFirstItem;
    m_bmpSlideOld = capture(from);
    m_iFirstItem = 0;
    m_bmpSlideNew = capture(to);
    m_iFirstItem = keepFirst;
    m_bSlideUp = to > from;
    m_nSlideOffset = 0;
    setTimer(kTimerSlide, static_cast<std::uint32_t>(m_nAnimationTickCount));
}

void CPvlCoolOutBarCtrl::SetSelFolder(int index)
{
    if (index < 0 || index >= GetFolderCount()) return;
    if (plat::Window* child = GetFolderChild(m_iSelFolder); child && child->exists()) child->show(plat::SW_HIDE);
    const int old = m_iSelFolder;
    m_iSelFolder = index;
    if (index != old && (m_dwFlags & kStyleAnimate) && m_nAnimationTickCount >= 0 && exists()) StartSlide(old, index);
    m_iFirstItem = 0;
    m_iSelItem = -1;
    PlaceChild();
    NotifyOwner(kNotifyFolderOpened, index);
    if (exists()) invalidate();
}

void CPvlCoolOutBarCtrl::ToggleMaximise(int index)
{
    if (m_bAllHeaders && index >= 0 && index != m_iSelFolder) SetSelFolder(index);
    m_bAllHeaders = !m_bAllHeaders;
    PlaceChild();
    if (exists()) invalidate();
}
