#include "controls/OstListCtrlBase.h"

#include "controls/ControlHost.h"
#include "controls/resources/ControlResources.h"
#include "formula/data/ExchangeRecords.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/controls/Resources.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/View.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"

#include <algorithm>

namespace {

constexpr plat::WParam kDoubleClickCode = plat::WM_LBUTTONDBLCLK;  // 0x0203
constexpr std::uint32_t kFocusedSelected = plat::LVIS_FOCUSED | plat::LVIS_SELECTED;
constexpr int kFirstMargin = 4;
constexpr int kOtherMargin = 6;
constexpr int kTextTop = 2;
constexpr const char* kEllipsis = "...";

bool IsNavigationKey(std::uint32_t vk) { return vk >= plat::VK_SPACE && vk <= 41; }

// The first n characters (code points) of a UTF-8 text.
std::string FirstChars(const std::string& text, int n)
{
    return std::string(plat::utf8FirstChars(text, std::size_t(std::max(0, n))));
}

int CharCount(const std::string& text) { return int(plat::utf8CharCount(text)); }

} // namespace

plat::MsgId CompileDragDataMessage()
{
    static const plat::MsgId id = plat::registerMessage("Compile Drag Data");
    return id;
}

COstListCtrlBase::COstListCtrlBase()
{
    RegisterListSplitterResources();
}

COstListCtrlBase::~COstListCtrlBase()
{
    destroy();
    FreeItemData();
}

void COstListCtrlBase::FreeItemData() { m_itemData.clear(); }

std::uintptr_t COstListCtrlBase::AttachItemData(std::unique_ptr<ListItemData> record)
{
    if (!record) return 0;
    m_itemData.push_back(std::move(record));
    return reinterpret_cast<std::uintptr_t>(m_itemData.back().get());
}

void COstListCtrlBase::LoadImages(std::uint32_t strip, plat::Color mask)
{
    m_imageList = plat::ImageList();
    if (std::optional<plat::Image> image = plat::resources::bitmap(strip))
        m_imageList.createFromStrip(*image, kListStripCell, mask);
    setImageList(&m_imageList, plat::LVSIL_SMALL);
}

void COstListCtrlBase::SetListType(int type)
{
    m_nListType = std::int8_t(type);
    if (!exists()) return;
    switch (m_nListType) {
    case 18:
    case 19:
        LoadImages(kIdbCheckStrip, kListCheckStripMask);
        return;
    case 20:
        LoadImages(kListStripShared, kListStripSharedMask);
        setExtendedStyle(plat::LVS_EX_FULLROWSELECT);
        return;
    case 21:
    case 22:
        LoadImages(m_nOwnStripId ? m_nOwnStripId : kListStripShared, kListStripSharedMask);
        setExtendedStyle(plat::LVS_EX_FULLROWSELECT);
        return;
    default:
        LoadImages(kListStripShared, kListStripSharedMask);
        setExtendedStyle(plat::LVS_EX_HEADERDRAGDROP);
        return;
    }
}

int COstListCtrlBase::onCreate()
{
    if (m_imageList.count() == 0) LoadImages(kIdbCheckStrip, kListCreateStripMask);
    setExtendedStyle(plat::LVS_EX_HEADERDRAGDROP);
    return 0;
}

void COstListCtrlBase::onDestroy()
{
    FreeItemData();
    ListView::onDestroy();
}

std::string COstListCtrlBase::FirstColumnText(int item, std::size_t maxChars) const
{
    return FirstChars(getItemText(item, 0), int(maxChars));
}

int COstListCtrlBase::GetCheckedItems(std::vector<std::unique_ptr<CheckedListItem>>& out) const
{
    plat::LvItem item;
    item.mask = plat::LVIF_IMAGE | plat::LVIF_PARAM;
    for (int i = 0; i < getItemCount(); ++i) {
        item.iItem = i;
        if (!getItem(item) || item.iImage != 1) continue;
        auto record = std::make_unique<CheckedListItem>();
        record->text = FirstColumnText(i, kCheckedTextChars);
        record->data = item.lParam;
        out.push_back(std::move(record));
    }
    return int(out.size());
}

int COstListCtrlBase::GetCheckedAreas(std::vector<formula::StockArea*>& out) const
{
    std::vector<std::unique_ptr<CheckedListItem>> ticked;
    GetCheckedItems(ticked);
    for (const auto& item : ticked) {
        auto area = std::make_unique<formula::StockArea>();
        area->name = item->text;
        area->id = std::int32_t(std::intptr_t(item->data));
        out.push_back(area.release());
    }
    return int(out.size());
}

plat::Window* COstListCtrlBase::ParentsParent() const
{
    plat::Window* p = parent();
    return p ? p->parent() : nullptr;
}

void COstListCtrlBase::ReportCheck(int item, plat::WParam code)
{
    plat::Window* owner = parent();
    if (!owner) return;
    m_notifyItem = plat::LvItem{};
    m_notifyItem.mask = plat::LVIF_IMAGE | plat::LVIF_PARAM;
    m_notifyItem.iItem = item;
    getItem(m_notifyItem);
    m_notifyItem.iSubItem = 0;
    const plat::WParam w = code ? code : reinterpret_cast<plat::WParam>(owner);
    owner->send(CompileDragDataMessage(), w, reinterpret_cast<plat::LParam>(&m_notifyItem));
}

void COstListCtrlBase::SetCheckImage(int item, int image)
{
    setItemImage(item, image);
    invalidate(false);
    ReportCheck(item, 0);
}

void COstListCtrlBase::ToggleCheck(int item)
{
    plat::LvItem it;
    it.mask = plat::LVIF_IMAGE;
    it.iItem = item;
    if (!getItem(it)) return;
    SetCheckImage(item, it.iImage == 0 ? 1 : 0);
}

void COstListCtrlBase::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    m_ptPress = clientToScreen(p);
    if (plat::Window* owner = parent()) owner->send(kListOwnerMessage, kListPressCode, 0);
    if (!exists()) return;
    if (IsCheckList()) {
        std::uint32_t hit = 0;
        const int item = hitTest(p, &hit);
        bool counts = item >= 0;
        if (counts && m_nListType == 19) {
            plat::Rect icon;
            counts = getItemRect(item, &icon, plat::LVIR_ICON) && icon.contains(p);
        }
        if (counts) ToggleCheck(item);
        if (!exists()) return;
    }
    defaultProc();
}

void COstListCtrlBase::onLButtonDblClk(std::uint32_t flags, plat::Point p)
{
    defaultProc();
    plat::Window* owner = parent();
    if (!owner || !exists()) return;
    const int s = getSelectionMark();
    if (s < 0) return;
    const std::uintptr_t data = getItemData(s);
    switch (m_nListType) {
    case 1:
    case 8:
        owner->send(kListOwnerMessage, kDoubleClickCode, 10);
        return;
    case 2:
        owner->send(kListOwnerMessage, 2, plat::LParam(data));
        return;
    case 17:
        if (plat::Window* pp = ParentsParent()) pp->send(kListOwnerMessage, kDoubleClickCode, plat::LParam(data));
        return;
    case 4:
    case 16:
        m_notifyText = FirstColumnText(s, kRowTextChars);
        owner->send(kListOwnerMessage, kDoubleClickCode, reinterpret_cast<plat::LParam>(&m_notifyText));
        return;
    case 18:
    case 19:
        ReportCheck(s, kDoubleClickCode);
        return;
    case 21:
        owner->send(kListOwnerMessage, kDoubleClickCode, plat::LParam(data));
        if (exists() && parent()) parent()->send(plat::WM_LBUTTONDBLCLK, flags, plat::makeLParam(p.x, p.y));
        return;
    case 22:
        owner->send(kListOwnerMessage, 22, plat::LParam(data));
        return;
    case 23:
        owner->send(kListOwnerMessage, 23, 0);
        return;
    default:
        return;
    }
}

void COstListCtrlBase::OnItemChanged(const plat::NmListView& nm)
{
    if (m_nListType == 22 || nm.iItem == -1 || nm.uNewState != kFocusedSelected) return;
    plat::Window* owner = parent();
    if (!owner) return;
    const std::uintptr_t data = getItemData(nm.iItem);
    m_notifyText = FirstColumnText(nm.iItem, kRowTextChars);
    const plat::LParam text = reinterpret_cast<plat::LParam>(&m_notifyText);
    switch (m_nListType) {
    case 2:
        return;
    case 17:
        if (plat::Window* pp = ParentsParent()) pp->send(kListOwnerMessage, 17, plat::LParam(data));
        return;
    case 21:
        owner->send(kListOwnerMessage, 21, plat::LParam(data));
        return;
    case 16:
        owner->send(kListOwnerMessage, 16, text);
        return;
    case 4:
    case 8:
        owner->send(kListOwnerMessage, plat::makeWParam(std::uint32_t(m_nListType), std::uint32_t(data)), text);
        return;
    default:
        owner->send(kListOwnerMessage, plat::WParam(std::uint32_t(std::int32_t(m_nListType))), text);
        return;
    }
}

bool COstListCtrlBase::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_DRAWITEM && l) {
        auto* dis = reinterpret_cast<plat::DrawItemStruct*>(l);
        if (dis->ctlType != plat::ODT_LISTVIEW) return false;
        DrawItem(*dis);
        *result = 1;
        return true;
    }
    if (msg == plat::WM_NOTIFY && l) {
        auto* header = reinterpret_cast<plat::NotifyHeader*>(l);
        if (header->code != plat::LVN_ITEMCHANGED) return false;
        if (m_nListType != 22) *result = 0;
        OnItemChanged(*reinterpret_cast<plat::NmListView*>(header));
        return true;
    }
    return false;
}

void COstListCtrlBase::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (m_nListType == 20) {
        if (plat::Window* pp = ParentsParent()) pp->send(plat::WM_KEYDOWN, vk, reinterpret_cast<plat::LParam>(pp));
        return;
    }
    if (IsCheckList()) {
        if (vk == plat::VK_SPACE) {
            const int s = getSelectionMark();
            if (s >= 0) ToggleCheck(s);
        } else if (vk == 'A') {
            const bool ctrl = plat::getKeyState(plat::VK_CONTROL) < 0;
            const bool shift = plat::getKeyState(plat::VK_SHIFT) < 0;
            if (ctrl || shift) {
                const int image = ctrl ? 1 : 0;
                for (int i = 0; i < getItemCount() && exists(); ++i) SetCheckImage(i, image);
            }
        }
        if (!exists()) return;
    } else if (m_nListType == 21 && !IsNavigationKey(vk)) {
        if (plat::Window* owner = parent(); owner && dynamic_cast<plat::View*>(owner))
            owner->send(plat::WM_KEYDOWN, vk, plat::LParam(plat::makeWParam(repeat, flags)));
        if (!exists()) return;
    }
    ListView::onKeyDown(vk, repeat, flags);
}

void COstListCtrlBase::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (m_nListType == 20) {
        if (plat::Window* main = HostMainFrame()) main->send(plat::WM_CHAR, ch, reinterpret_cast<plat::LParam>(this));
        return;
    }
    if (m_nListType == 21) {
        if (plat::MdiFrame* main = HostMainFrame())
            if (plat::Window* active = main->activeChild())
                active->send(plat::WM_CHAR, ch, plat::LParam(plat::makeWParam(repeat, flags)));
        if (!exists()) return;
    }
    defaultProc();
}

void COstListCtrlBase::onRButtonDown(std::uint32_t flags, plat::Point p)
{
    if (m_nListType == 20) {
        if (plat::Window* pp = ParentsParent()) pp->send(plat::WM_RBUTTONUP, 0, 0);
        skipDefaultMouse();
        return;
    }
    defaultProc();
}

void COstListCtrlBase::onMouseMove(std::uint32_t flags, plat::Point p)
{
    const int t = m_nListType;
    if (m_bDragEnabled && (flags & plat::MK_LBUTTON) && t != 4 && t != 16 && t != 17 && t != 21) {
        const int s = getSelectionMark();
        if (s >= 0 && (getItemState(s, plat::LVIS_SELECTED) & plat::LVIS_SELECTED)) {
            TrackItemDrag(flags, p);
            if (!exists()) return;
        }
    }
    defaultProc();
    if (t == 21 && isVisible()) plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
}

bool COstListCtrlBase::TrackItemDrag(std::uint32_t flags, plat::Point point)
{
    const plat::Rect area = windowRect();
    // A drop needs the pointer released elsewhere than where the button went down.
    const plat::Point start = m_ptPress ? *m_ptPress : clientToScreen(point);
    plat::Point last = start;
    bool cancelled = false;
    const std::optional<plat::Cursor> inside = plat::resources::cursor(kIdcDragInside);
    const std::optional<plat::Cursor> outside = plat::resources::cursor(kIdcDragOutside);
    setCapture();
    plat::trackInput(*this, [&](plat::Msg& m) {
        switch (m.message) {
        case plat::WM_MOUSEMOVE: {
            last = m.pt;
            const bool in = area.contains(m.pt);
            if (const auto& c = in ? inside : outside) plat::setCursor(*c);
            if (m_nListType == 8)
                if (plat::Window* owner = parent()) {
                    plat::Point at = m.pt;
                    owner->send(CompileDragDataMessage(), kListDragOver, reinterpret_cast<plat::LParam>(&at));
                }
            return plat::TrackAction::Consume;
        }
        case plat::WM_LBUTTONUP:
            last = m.pt;
            return plat::TrackAction::Stop;
        case plat::WM_RBUTTONDOWN:
            return plat::TrackAction::Stop;
        case plat::WM_KEYDOWN:
            if (m.wParam == plat::VK_ESCAPE) {
                cancelled = true;
                return plat::TrackAction::Stop;
            }
            return plat::TrackAction::Consume;
        default:
            return plat::isKeyMessage(m.message) ? plat::TrackAction::Consume : plat::TrackAction::Dispatch;
        }
    });
    if (!exists()) return false;
    if (capture() == id()) releaseCapture();
    // Esc ends a drag without a drop; a drop needs the pointer moved, and outside the list.
    if (!cancelled && last != start && !area.contains(last) && m_nListType == 8) {
        if (plat::Window* owner = parent()) {
            plat::Point at = last;
            owner->send(CompileDragDataMessage(), kListDragDrop, reinterpret_cast<plat::LParam>(&at));
        }
    } else {
        plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
    }
    return false;
}

std::string COstListCtrlBase::ShortenToWidth(const plat::Dc& dc, const std::string& text, int width)
{
    if (dc.getTextExtent(text).cx <= width) return text;
    // The longest prefix of characters that fits.
    const int total = CharCount(text);
    int n = 0;
    while (n < total && dc.getTextExtent(FirstChars(text, n + 1)).cx <= width) ++n;
    if (n == 0) return text;
    if (n >= 3) return FirstChars(text, std::max(0, n - 4)) + kEllipsis;
    return FirstChars(text, 1) + kEllipsis;
}

void COstListCtrlBase::DrawItem(plat::DrawItemStruct& dis)
{
    if (!dis.dc) return;
    plat::Dc& dc = *dis.dc;
    const int saved = dc.saveDc();
    const int item = int(dis.itemId);
    const plat::Rect row = dis.rcItem;

    plat::LvItem it;
    it.mask = plat::LVIF_IMAGE;
    it.iItem = item;
    getItem(it);
    const std::string first = FirstColumnText(item, kRowTextChars);
    plat::Rect icon;
    const int iconWidth = getItemRect(item, &icon, plat::LVIR_ICON) ? icon.right : 0;

    dc.setBkMode(plat::TRANSPARENT);
    dc.fillSolidRect(row, bkColor());
    const bool drewImage = it.iImage >= 0 && it.iImage < m_imageList.count();
    if (drewImage) m_imageList.draw(dc, it.iImage, row.left, row.top, plat::ILD_TRANSPARENT);
    dc.selectFont(font());
    if (dis.itemState & plat::ODS_SELECTED) {
        const int left = row.left + (drewImage ? kListStripCell : 0);
        const int width = std::min(dc.getTextExtent(first).cx + iconWidth + iconWidth / 2, getColumnWidth(0));
        dc.frameRect(plat::Rect{left, row.top, left + width, row.bottom}, plat::Brush(kListSelectionFrame));
        if (drewImage) m_imageList.draw(dc, it.iImage, row.left, row.top, plat::ILD_TRANSPARENT);
    }

    dc.setTextColor(textColor());
    int left = row.left + iconWidth;
    std::string text = first;
    for (int col = 0; col < columnCount(); ++col) {
        if (col > 0) text = getItemText(item, col);
        if (text.empty()) break;
        const int margin = col == 0 ? kFirstMargin : kOtherMargin;
        int available = getColumnWidth(col) - margin;
        if (col == 0 && row.left == 0) available -= iconWidth;
        const std::string shown = ShortenToWidth(dc, text, available);
        const int inner = dc.saveDc();
        dc.intersectClipRect(plat::Rect{left, row.top, left + std::max(0, available + margin), row.bottom});
        dc.textOut(left + margin, row.top + kTextTop, shown);
        dc.restoreDc(inner);
        left += available + margin;
    }
    dc.restoreDc(saved);
}
