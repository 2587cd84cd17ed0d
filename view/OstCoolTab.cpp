// The tab strip as a container: its three groups, the selection, list mode, measurements,
// mouse and its page-file record.
#include "host/Messages.h"
#include "view/OstCoolTab.h"

#include "common/settings/PublicData.h"
#include "platform/base/Archive.h"
#include "platform/controls/Menu.h"
#include "platform/controls/TabCtrl.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"
#include "view/ExtButtonTab.h"
#include "view/KtListBoxIndex.h"
#include "view/ViewCutPage.h"
#include "view/containers/KtTabManagerView.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kTabFontName = "Tab标签文本";
constexpr const char* kUnknownText = "未知";
constexpr int kItemPadding = 12;
constexpr int kFixedStart = 16;
constexpr int kSmallScreen = 800;
int g_screenWidthForTests = 0;

// The longest prefix of text that fits in n bytes without cutting a UTF-8 character.
std::size_t CutAtCharacter(const std::string& text, std::size_t n)
{
    if (text.size() <= n) return text.size();
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

} // namespace

COstCoolTab::COstCoolTab(std::uint32_t style) : m_dwStyle(style)
{
    CPublicData* data = GetPublicData();
    m_pFontEntry = data ? data->FindFontEntry(kTabFontName) : nullptr;
}

COstCoolTab::~COstCoolTab()
{
    m_pListBox.reset();
    destroy();
}

bool COstCoolTab::Create(plat::Window* parent, std::uint32_t windowStyle, std::uint32_t id)
{
    if (!parent || !parent->exists()) return false;
    plat::CreateParams params;
    params.style = windowStyle | plat::WS_CHILD;
    params.parent = parent;
    params.id = id;
    if (!create(params)) return false;
    if ((m_dwStyle & kTabStyleListMode) && m_pListBox) SetListMode(true);
    CreateButtons();
    LoadSkin(m_strSkinName);
    return true;
}

std::unique_ptr<COstCoolTab> CreateCoolTab(plat::Window* parent, std::uint32_t style,
                                           const std::string& skinName)
{
    auto strip = std::make_unique<COstCoolTab>(style);
    strip->SetSkinName(skinName);
    if (!strip->Create(parent, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN,
                       std::uint32_t(-1)))
        return nullptr;
    return strip;
}

// ===== items =====

int COstCoolTab::InsertItem(std::uint32_t state, int index, const std::string& text, std::int32_t id,
                            std::uintptr_t data, int width, const std::string& extra)
{
    if (IsListMode()) return -1;  // list lines come through AddListItem
    auto item = std::make_unique<OstTCItem>();
    item->text = text;
    item->id = id;
    item->data = data;
    item->width = std::int16_t(width);
    item->extra = extra;
    if (state & kTabStateFixed) {
        if (HasFixedItem(id, text)) return -1;
        m_fixedItems.push_back(std::move(item));
        return GetFixedItemCount() - 1;
    }
    item->state = state;
    OstTCItem plain = std::move(*item);
    return InsertItem(index, std::move(plain));
}

int COstCoolTab::InsertItem(int index, OstTCItem item)
{
    if (index < 0 || index > int(m_tabs.size())) index = int(m_tabs.size());
    m_tabs.insert(m_tabs.begin() + index, std::make_unique<OstTCItem>(std::move(item)));
    // The selection stays on its tab.
    if (m_nCurSel >= index) ++m_nCurSel;
    return index;
}

void COstCoolTab::AddCommandItem(std::uint32_t state, const std::string& text, const std::string& command)
{
    auto item = std::make_unique<OstTCItem>();
    item->state = state;
    item->id = kTabIdCommandItem;
    item->text = text;
    item->command = command;
    m_fixedItems.push_back(std::move(item));
}

bool COstCoolTab::DeleteItem(int index)
{
    if (IsListMode() || index < 0 || index >= int(m_tabs.size())) return false;
    m_tabs.erase(m_tabs.begin() + index);
    // A stale index would mark another tab: the selection follows its tab.
    if (m_nCurSel == index) m_nCurSel = -1;
    else if (m_nCurSel > index) --m_nCurSel;
    if (m_nHotItem >= int(m_tabs.size())) m_nHotItem = -1;
    if (exists()) invalidate();
    return true;
}

bool COstCoolTab::DeleteAllItems()
{
    if (IsListMode()) {
        m_pListBox->RemoveAll();
        return true;
    }
    m_tabs.clear();
    m_nCurSel = -1;
    m_nHotItem = -1;
    m_nHotClose = -1;
    m_nFirstVisible = 0;
    m_dwStyle &= ~(kTabStyleLeftList | kTabStyleRightList);
    if (exists()) invalidate();
    return true;
}

void COstCoolTab::DeleteFixedItems()
{
    m_fixedItems.clear();
    m_nPressedFixed = -1;
    m_nFixedSel = -1;
}

int COstCoolTab::GetItemCount() const
{
    if (IsListMode()) return m_pListBox->GetRecordCount();
    return int(m_tabs.size());
}

COstCoolTab::OstTCItem* COstCoolTab::GetItemPtr(int index)
{
    if (IsListMode() || index < 0 || index >= int(m_tabs.size())) return nullptr;
    return m_tabs[std::size_t(index)].get();
}

const COstCoolTab::OstTCItem* COstCoolTab::GetItemPtr(int index) const
{
    return const_cast<COstCoolTab*>(this)->GetItemPtr(index);
}

COstCoolTab::OstTCItem* COstCoolTab::GetFixedItemPtr(int index)
{
    if (index < 0 || index >= int(m_fixedItems.size())) return nullptr;
    return m_fixedItems[std::size_t(index)].get();
}

COstCoolTab::OstTCItem* COstCoolTab::GetRightItemPtr(int index)
{
    if (index < 0 || index >= int(m_rightItems.size())) return nullptr;
    return m_rightItems[std::size_t(index)].get();
}

bool COstCoolTab::GetItem(int index, ItemInfo* info) const
{
    if (!info) return false;
    if (IsListMode()) {
        const InfoIndex* record = m_pListBox->GetRecord(index);
        if (!record) return false;
        info->lParam = reinterpret_cast<std::uintptr_t>(record);
        return true;
    }
    const OstTCItem* item = GetItemPtr(index);
    if (!item) return false;
    if ((info->mask & plat::TCIF_TEXT) && info->pszText && info->cchTextMax > 0) {
        // Always terminated, and never half a character.
        const std::size_t n = CutAtCharacter(item->text, std::size_t(info->cchTextMax - 1));
        std::memcpy(info->pszText, item->text.data(), n);
        info->pszText[n] = '\0';
    }
    if (info->mask & plat::TCIF_IMAGE) info->iImage = item->id;
    if (info->mask & plat::TCIF_PARAM) info->lParam = item->data;
    return true;
}

bool COstCoolTab::SetItem(int index, const ItemInfo& info)
{
    OstTCItem* item = GetItemPtr(index);
    if (!item) return false;
    if (info.mask & plat::TCIF_PARAM) item->data = info.lParam;
    if (info.mask & plat::TCIF_TEXT) {
        item->text = info.pszText && *info.pszText ? std::string(info.pszText) : std::string(kUnknownText);
        if (exists()) invalidate();
    }
    if (info.mask & plat::TCIF_IMAGE) item->id = info.iImage;
    return true;
}

bool COstCoolTab::SetFixedItemText(std::int32_t id, const std::string& text)
{
    for (auto* group : {&m_fixedItems, &m_rightItems})
        for (auto& item : *group)
            if (item->id == id) {
                item->text = text;
                if (exists()) invalidate();
                return true;
            }
    return false;
}

bool COstCoolTab::HasFixedItem(std::int32_t id) const
{
    for (const auto* group : {&m_fixedItems, &m_rightItems})
        for (const auto& item : *group)
            if (item->id == id) return true;
    return false;
}

bool COstCoolTab::HasFixedItem(std::int32_t id, const std::string& text) const
{
    for (const auto* group : {&m_fixedItems, &m_rightItems})
        for (const auto& item : *group)
            if (item->id == id && item->text == text) return true;
    return false;
}

int COstCoolTab::FindItemByText(const std::string& text, int which) const
{
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        if ((which == 1 ? m_tabs[i]->command : m_tabs[i]->text) == text) return int(i);
    return -1;
}

int COstCoolTab::FindItemByWnd(std::uintptr_t data) const
{
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i]->data == data) return int(i);
    return -1;
}

void COstCoolTab::LayoutInRect(const plat::Rect& rect, plat::Rect* second)
{
    if (exists()) moveWindow(rect);
    if (second) second->bottom -= rect.height() + 1;
}

// ===== selection =====

int COstCoolTab::GetCurSel() const
{
    if (IsListMode()) {
        const int sel = m_pListBox->getCurSel();
        return sel < 0 ? -1 : sel;
    }
    return m_nCurSel;
}

int COstCoolTab::SetCurSel(int index, int force)
{
    if (IsListMode()) {
        if (!force && index == GetCurSel()) return -1;
        m_pListBox->setCurSel(index);
        return index;
    }
    if (index < -1 || index >= int(m_tabs.size())) return -1;
    if (!force && index == m_nCurSel) return -1;
    m_nCurSel = std::int16_t(index);
    if (index >= 0) EnsureVisible(index);
    // The strip shows the selection it holds: a selection made for a content shown by a key (Esc's
    // way back) has no click that repaints it.
    if (exists()) invalidate();
    return index;
}

void COstCoolTab::SelectAndNotify(int index)
{
    if (index < 0 || index >= int(m_tabs.size())) return;
    SetCurSel(index, 1);
    if (exists()) invalidate();
    NotifyParent(kMsgChangeActiveTab, plat::WParam(index));
}

int COstCoolTab::EnsureVisible(int index)
{
    const int n = int(m_tabs.size());
    if (index < 0 || index >= n) {
        LayoutButtons();
        return -1;
    }
    const bool horizontal = IsHorizontal();
    plat::Rect area = exists() ? clientRect() : plat::Rect{};
    area.right -= GetRightGroupWidth();
    area.left += 1, area.top += 1, area.right -= 1, area.bottom -= 1;
    const int areaStart = horizontal ? area.left : area.top;
    int areaEnd = horizontal ? area.right : area.bottom;
    int start = areaStart + kFixedStart;
    for (const auto& item : m_fixedItems) {
        start += TextWidth(item->text) + kItemPadding;
        if (!horizontal && HasLabelImage()) start += 16;
    }
    if (index < m_nFirstVisible) {
        m_nFirstVisible = std::int16_t(index);
    } else {
        int perRow = n, row = 0, column = index;
        if (m_dwStyle & kTabStyleMultiRow) {
            perRow = std::max(1, (n + 1) / std::max<int>(1, m_nRowCount));
            row = index / perRow;
            column = index % perRow;
        }
        for (int c = column; c >= 0; --c) {
            const int at = row * perRow + c;
            if (at >= n) continue;
            areaEnd -= TextWidth(m_tabs[std::size_t(at)]->text) + kItemPadding;
            if (horizontal && HasLabelImage()) areaEnd -= 16;
            if (start >= areaEnd) {
                m_nFirstVisible = std::int16_t(std::clamp(c + 1, 0, n - 1));
                break;
            }
        }
    }
    LayoutButtons();
    return 1;
}

// ===== list mode =====

bool COstCoolTab::SetListMode(bool on)
{
    if (on) m_dwStyle |= kTabStyleListMode;
    else m_dwStyle &= ~kTabStyleListMode;
    if (m_pListBox) {
        if (m_pListBox->exists()) m_pListBox->show(on ? plat::SW_SHOW : plat::SW_HIDE);
        if (on && exists() && m_pListBox->exists()) m_pListBox->moveWindow(clientRect());
        return true;
    }
    if (!on) return true;
    auto list = std::make_unique<CKtListBoxIndex>();
    if (!exists() || !list->Create(CKtListBoxIndex::kStyle, clientRect(), *this, CKtListBoxIndex::kControlId)) {
        m_dwStyle &= ~kTabStyleListMode;
        return false;
    }
    m_pListBox = std::move(list);
    return true;
}

bool COstCoolTab::IsListMode() const { return m_pListBox && (m_dwStyle & kTabStyleListMode); }

int COstCoolTab::AddListItem(const InfoIndex& record)
{
    if (!IsListMode()) return -1;
    return m_pListBox->AddItem(record);
}

// ===== measurements =====

const plat::Font* COstCoolTab::StripFont() const { return m_pFontEntry ? m_pFontEntry->GetFont() : nullptr; }

int COstCoolTab::TextWidth(const std::string& text) const
{
    plat::Dc measure;
    plat::FontSelect font(measure, StripFont());
    return measure.getTextExtent(text).cx;
}

plat::Size COstCoolTab::MeasureA() const
{
    plat::Dc measure;
    plat::FontSelect font(measure, StripFont());
    return measure.getTextExtent("A");
}

void COstCoolTab::SetScreenWidthForTests(int width) { g_screenWidthForTests = width; }

int COstCoolTab::ScreenWidth()
{
    return g_screenWidthForTests > 0 ? g_screenWidthForTests : plat::getSystemMetrics(plat::SM_CXSCREEN);
}

plat::Size COstCoolTab::GetIdealSize()
{
    if (IsListMode()) return plat::Size{-1, -1};
    const plat::Size a = MeasureA();
    plat::Size size{a.cx + 1, a.cy + 4};
    if (m_dwStyle & kTabStyleMultiRow) {
        const int h = size.cy;
        const int limit = ScreenWidth() <= kSmallScreen ? 9 : 12;
        if (int(m_tabs.size()) > limit) {
            m_nRowCount = 2;
            size.cy = h * 2 + h / 2;
        } else {
            m_nRowCount = 1;
            size.cy = h + h / 4;
        }
    }
    return size;
}

bool COstCoolTab::GetIdealRect(plat::Rect* rect)
{
    if (m_fixedItems.empty() && m_tabs.empty() && m_rightItems.empty()) {
        if (rect) *rect = plat::Rect{};
        return false;
    }
    const plat::Size size = GetIdealSize();
    if (rect) *rect = plat::Rect{0, 0, size.cx, size.cy + size.cy / 5};
    return true;
}

int COstCoolTab::GetRightGroupWidth()
{
    int width = m_nButtonsWidth;
    for (const auto& item : m_rightItems) width += TextWidth(item->text) + kItemPadding;
    return width;
}

void COstCoolTab::LayoutButtons()
{
    m_nButtonsWidth = 0;
    if (!exists()) return;
    const plat::Rect client = clientRect();
    const bool horizontal = IsHorizontal();
    int edge = horizontal ? client.right : client.bottom;
    int total = 0;
    bool any = false;
    int top = client.top + 1, bottom = client.bottom - 1;
    for (const StripButton& b : m_buttons) {
        if (!b.laidOut || !b.button || !b.button->exists()) continue;
        any = true;
        const plat::Rect ideal = b.button->GetIdealSize();
        if (horizontal) {
            if (b.button->controlId() == kTabButtonClose) {
                top = client.top + (client.height() - ideal.height()) / 2;
                bottom = top + ideal.height();
            }
            b.button->moveWindow(plat::Rect{edge - ideal.width(), top, edge, bottom});
            edge -= ideal.width();
            total += ideal.width();
        } else {
            b.button->moveWindow(plat::Rect{client.left, edge - ideal.height(), client.right, edge});
            edge -= ideal.height();
            total += ideal.height();
        }
    }
    if (!any) return;
    m_nButtonsWidth = std::int16_t(total + 16 + ((m_dwStyle & kTabStyleAddButton) ? 32 : 0));
}

int COstCoolTab::ShowTabListMenu(int from, int to)
{
    const int count = int(m_tabs.size());
    const int first = from < 0 ? 0 : from;
    const int last = to < 0 || to > count ? count : to;
    if (first >= last) return 0;
    plat::Menu menu;
    for (int i = first; i < last; ++i) {
        char text[256];
        ItemInfo info;
        info.mask = plat::TCIF_TEXT;
        info.pszText = text;
        info.cchTextMax = sizeof text;
        GetItem(i, &info);
        const std::uint32_t flags = plat::MF_STRING | (i == m_nCurSel ? plat::MF_CHECKED : 0);
        menu.appendMenu(flags, std::uint32_t(i + 1), std::to_string(i + 1) + "、" + text);
    }
    const plat::Point at = plat::getCursorPos();
    const std::uint32_t chosen = menu.trackPopupMenu(
        plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON, at.x, at.y, this);
    if (chosen == 0 || int(chosen) > count) return 0;
    SetCurSel(int(chosen) - 1, 1);
    return int(chosen);
}

bool COstCoolTab::RefreshFont()
{
    if (exists() && isVisible()) {
        m_nFirstVisible = 0;
        EnsureVisible(m_nCurSel);
        invalidate();
    }
    return true;
}

void COstCoolTab::onSize(std::uint32_t, int, int)
{
    if (IsListMode()) {
        if (m_pListBox->exists()) m_pListBox->moveWindow(clientRect());
        return;
    }
    m_nFirstVisible = 0;
    EnsureVisible(m_nCurSel);
    PlaceInnerWindow();
}

void COstCoolTab::SetInnerWindow(plat::Window* window)
{
    m_inner = window ? window->id() : 0;
    PlaceInnerWindow();
}

plat::Rect COstCoolTab::InnerWindowRect()
{
    constexpr int kInnerLeft = 400;
    const plat::Rect client = exists() ? clientRect() : plat::Rect{};
    const int right = client.right - GetRightGroupWidth() - 3;
    // A strip narrower than the left part leaves the window no width rather than a negative one.
    return plat::Rect{kInnerLeft, client.top + 3, std::max(kInnerLeft, right), std::max(client.top + 3, client.bottom - 2)};
}

void COstCoolTab::PlaceInnerWindow()
{
    plat::Window* inner = GetInnerWindow();
    if (!inner || !inner->exists() || !exists() || IsListMode()) return;
    inner->moveWindow(InnerWindowRect());
}

// ===== mouse =====

int COstCoolTab::HitTest(plat::Point p, int* group) const
{
    const plat::Rect client = exists() ? clientRect() : plat::Rect{};
    const bool multi = (m_dwStyle & kTabStyleMultiRow) != 0;
    auto find = [&](const std::vector<std::unique_ptr<OstTCItem>>& items, std::size_t from) {
        for (std::size_t i = from; i < items.size(); ++i) {
            const plat::Rect& r = items[i]->rect;
            if (!multi && !r.isEmpty() && r.left > client.right) break;
            if (!r.isEmpty() && r.contains(p)) return int(i);
        }
        return -1;
    };
    int hit = find(m_fixedItems, 0);
    int which = 0;
    if (hit < 0) hit = find(m_tabs, std::size_t(std::max<int>(0, m_nFirstVisible))), which = 1;
    if (hit < 0) hit = find(m_rightItems, 0), which = 2;
    if (group) *group = hit < 0 ? -1 : which;
    return hit;
}

int COstCoolTab::HitTestTab(plat::Point p) const
{
    int group = -1;
    const int hit = HitTest(p, &group);
    return group == 1 ? hit : -1;
}

void COstCoolTab::NotifyParent(const char* message, plat::WParam w, int code)
{
    plat::Window* owner = parent();
    if (!owner) return;
    TabStripNotification note;
    note.nCode = code;
    note.pStrip = this;
    owner->send(plat::registerMessage(message), w, reinterpret_cast<plat::LParam>(&note));
}


void COstCoolTab::onRButtonUp(std::uint32_t, plat::Point p)
{
    RecalcItemRects();
    const int index = HitTestTab(p);
    if (index >= 0) NotifyParent(kMsgTabRButtonUp, static_cast<plat::WParam>(index));
}

void COstCoolTab::onMouseMove(std::uint32_t, plat::Point p)
{
    int group = -1;
    const int hit = HitTest(p, &group);
    m_nHotClose = -1;
    if (group == 1) {
        for (std::size_t i = 0; i < m_tabs.size(); ++i)
            if (!m_tabs[i]->closeRect.isEmpty() && m_tabs[i]->closeRect.contains(p)) m_nHotClose = std::int16_t(i);
    }
    const std::int16_t hot = group == 1 ? std::int16_t(hit) : std::int16_t(-1);
    if (hot != m_nHotItem) {
        m_nHotItem = hot;
        if (exists()) invalidate();
    }
}

void COstCoolTab::onMouseLeave()
{
    m_nHotItem = -1;
    if (exists()) invalidate();
}

// ===== the page-file record =====

bool COstCoolTab::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        const int count = int(m_tabs.size());
        if (count <= 1) {
            ar.writeU8(0);
            return ar.ok();
        }
        ar.writeU8(1);
        const bool selected = m_nCurSel >= 0 && m_nCurSel < count;
        ar.writeU32(std::uint32_t(count - (selected ? 1 : 0)));
        auto* manager = dynamic_cast<CKtTabManagerView*>(parent());
        for (int i = 0; i < count; ++i) {
            if (i == m_nCurSel) continue;
            const OstTCItem& item = *m_tabs[std::size_t(i)];
            ar.writeString(item.text);
            // Only a page of the container's own is written: any other data is no page.
            CViewCutPage* page = manager ? manager->FindTabPage(item.data) : nullptr;
            ar.writeU8(page ? 1 : 0);
            if (page && !page->SerializeLayout(ar, item.text)) return false;
        }
        return ar.ok();
    }
    std::uint8_t hasTabs = 0;
    if (!ar.readU8(hasTabs)) return false;
    if (!hasTabs) return true;
    std::uint32_t count = 0;
    if (!ar.readU32(count)) return false;
    auto* manager = dynamic_cast<CKtTabManagerView*>(parent());
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string text;
        std::uint8_t hasPage = 0;
        if (!ar.readString(text) || !ar.readU8(hasPage)) return false;
        if (!hasPage) continue;
        // The container makes the page and its tab; a page record has no length to skip by, so
        // under any other parent what follows can't be read.
        if (!manager || !manager->SerializeLayout(ar, text)) return false;
    }
    return true;
}

// ===== mode buttons of the formula tab groups =====

int COstCoolTab::AddModeButton(std::uint32_t flags, const std::string& text)
{
    m_modeButtons.push_back({flags, text});
    if (m_nActiveMode < 0) m_nActiveMode = 0;
    return GetModeButtonCount() - 1;
}

COstCoolTab::ModeButton* COstCoolTab::GetModeButton(int index)
{
    if (index < 0 || index >= GetModeButtonCount()) return nullptr;
    return &m_modeButtons[std::size_t(index)];
}

// ===== the companion strip and the layout button =====

void COstCoolTab::ShowSubStrip(bool show, plat::Window* page)
{
    plat::Window* companion = GetCompanion();
    if (!companion) return;
    m_bShowCompanion = show;
    if (companion->exists()) {
        companion->show(show ? plat::SW_SHOW : plat::SW_HIDE);
        companion->enable(show);
    }
    if (auto* view = dynamic_cast<CViewCutPage*>(page)) view->RecalcPageLayout(plat::Rect{}, -1);
}

void COstCoolTab::ShowLayoutButton(bool show)
{
    if (plat::Window* button = exists() ? childById(kLayoutButtonId) : nullptr)
        button->show(show ? plat::SW_SHOW : plat::SW_HIDE);
}
