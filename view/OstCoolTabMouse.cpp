// The tab strip's mouse: fixed item actions (market, block, ranking menus, command items), the
// drop-down items, close boxes, list marks and the notifications to the owner.
#include "host/Messages.h"
#include "view/OstCoolTab.h"

#include "common/FileUtils.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "dialogs/DlgBlockManager.h"
#include "dialogs/blocks/NalTabManageSet.h"
#include "formula/data/DragDataInfo.h"
#include "host/FrameAppHost.h"
#include "host/CommandIds.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspaceOpening.h"
#include "host/WorkspacePopups.h"
#include "info/news/DlgNewsSet.h"
#include "info/web/KtHtmlView.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "quote/KtGridTable.h"
#include "quote/RequestInfo.h"
#include "view/ExtButtonTab.h"
#include "view/MarketMenu.h"
#include "view/MarketTabAction.h"
#include "view/PageFrame.h"
#include "view/core/PageOpenServices.h"
#include "view/TabManagerWnd.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"
#include "view/pagefile/KtPageInfoSetting.h"
#include "view/resources/PageMenuResources.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kDragLinkKind = 0x100B;
constexpr int kWebPageFolder = 6;
constexpr std::int32_t kIdDropDown = 0x100;
constexpr std::int32_t kIdBlock = 0x200;
constexpr std::int32_t kIdBlockDropDown = 0x400;
constexpr std::int32_t kIdFormulas = 0x2000000;
constexpr std::int32_t kIdTemplates = 0x4000000;
constexpr std::int32_t kIdUserBlocks = 0x40;
constexpr std::int32_t kRightRepaintBit = 0x200000;
constexpr std::uint32_t kNoActivateFlags = 0x201;
constexpr std::uint32_t kPageRefreshMessage = 1130;
constexpr const char* kTabSection = "Tab设置";
constexpr const char* kFixedSelKey = "K线图里TAB选中项位置";
constexpr std::size_t kNodeNameBytes = 32;

std::vector<std::string> SplitCommand(const std::string& command)
{
    for (char separator : {';', ','}) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t at = command.find(separator, start);
            parts.push_back(command.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos) break;
            start = at + 1;
        }
        if (parts.size() >= 2) return parts;
    }
    return {};
}

int LinkKind(const std::string& word)
{
    static const char* const kinds[] = {"url", "urlie", "txt", "urlnotBar", "xiadan", "urlclose"};
    for (int i = 0; i < 6; ++i)
        if (word == kinds[i]) return i + 1;
    return 0;
}

// A relative page under the web-page folder, every component checked; empty when refused.
std::string WebFolderPage(const std::string& page)
{
    std::string path;
    std::string piece;
    for (std::size_t i = 0; i <= page.size(); ++i) {
        const char c = i < page.size() ? page[i] : '/';
        if (c != '/' && c != '\\') {
            piece += c;
            continue;
        }
        if (!plat::isSafeFileName(piece)) return std::string();
        path += (path.empty() ? "" : "/") + piece;
        piece.clear();
    }
    return path.empty() ? std::string() : GetUserDataPath(kWebPageFolder) + path;
}

CKtHtmlView* FindHtmlView(plat::Window* root)
{
    if (!root) return nullptr;
    if (auto* view = dynamic_cast<CKtHtmlView*>(root)) return view;
    for (plat::Window* child : root->children())
        if (CKtHtmlView* view = FindHtmlView(child)) return view;
    return nullptr;
}

std::string CutNode(const std::string& text)
{
    std::size_t end = std::min(text.size(), kNodeNameBytes);
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

} // namespace

int COstCoolTab::OstTCItem::DoAction(plat::Window* owner, TabStripNotification* note, plat::Point screen)
{
    plat::Window* frame = PageFrameWindow(CurrentPageFrame());
    if (id == kTabIdCommandItem) {
        const std::vector<std::string> parts = SplitCommand(command);
        if (parts.size() < 2) return 0;
        if (parts[0] == "page") {
            const std::string target = WebFolderPage(parts[1]);
            if (target.empty()) {
                WriteRunLog("refused web page of a tab command: " + parts[1]);
                return 0;
            }
            plat::Window* opened = PageFrameWindow(AsPageFrame(OpenViewFrame(std::uint16_t(kWebPageViewType), nullptr, 1)));
            CKtHtmlView* view = FindHtmlView(opened);
            if (!view) return 0;
            view->Navigate(target);
            return 1;
        }
        const int kind = LinkKind(parts[0]);
        if (kind > 0) {
            plat::Window* opened = PageFrameWindow(AsPageFrame(OpenViewFrame(std::uint16_t(kWebPageViewType), nullptr, 1)));
            if (!opened) return 0;
            formula::DragDataInfo record;
            record.request = kind;
            record.SetText(parts[1]);
            opened->send(plat::registerMessage(kMsgCompileDragData), kDragLinkKind, reinterpret_cast<plat::LParam>(&record));
        }
        return 1;
    }
    int result = 1;
    if (id == kIdFormulas || id == kIdTemplates) {
        result = 0;
    } else if (id == kIdDropDown) {
        auto* node = reinterpret_cast<TabItemData*>(data);
        return node ? node->ShowMenu(screen) : 0;
    } else if (id == kIdBlock) {
        auto* node = reinterpret_cast<TabItemData*>(data);
        const std::vector<int> blocks{node ? int(node->request.market) : 0};
        ShowMarketMenu(0, screen.x, screen.y, frame, blocks, nullptr, std::string());
    } else if (id != kIdBlockDropDown) {
        OnMarketItem(frame, screen.x, screen.y, id, state, text, &data);
    }
    if (owner) owner->send(plat::registerMessage(kMsgChangeActiveTab), reinterpret_cast<plat::WParam>(this),
                           reinterpret_cast<plat::LParam>(note));
    return result;
}

int COstCoolTab::OstTCItem::HasDropDown() const
{
    const auto* node = reinterpret_cast<const TabItemData*>(data);
    if (!node) return 0;
    if (id == kIdDropDown && !node->children.empty()) return kIdDropDown;
    if (id == kIdBlockDropDown && !node->text.empty()) return kIdBlockDropDown;
    return 0;
}

int COstCoolTab::OstTCItem::OnDropDownClick(plat::Point p, COstCoolTab* strip)
{
    auto* node = reinterpret_cast<TabItemData*>(data);
    if (!HasDropDown() || !node || !strip) return 0;
    if (id == kIdBlockDropDown && node->children.empty()) {
        const std::string file = GetUserDataPath(kFolderBlock) + "block.def";
        for (const std::string& key : plat::profile::keyNames(node->name, file)) {
            auto child = std::make_unique<TabItemData>();
            child->owner = node->owner;
            child->name = CutNode(key);
            child->request.first = 0x82;
            SetRequestClassBits(child->request, kSourceBlock);
            node->children.push_back(std::move(child));
        }
    }
    if (p.x < rect.right - dropWidth || !rect.contains(p)) return 0;
    const plat::Rect window = strip->windowRect();
    const plat::Point at{window.left + rect.left, (strip->GetStyle() & kTabStyleTop) ? window.bottom : window.top};
    if (node->ShowMenu(at) == 0) return 1;
    if (auto* host = dynamic_cast<CTableBaseWnd*>(plat::Window::fromId(node->owner)))
        if (CKtGridTable* grid = host->GetGrid()) grid->RequestRowData();
    return 1;
}

int COstCoolTab::TabItemData::ShowMenu(plat::Point screen)
{
    auto* host = dynamic_cast<CTableBaseWnd*>(plat::Window::fromId(owner));
    if (children.empty() || !host) return 0;
    plat::Menu menu;
    for (std::size_t i = 0; i < children.size(); ++i)
        menu.appendMenu(plat::MF_STRING, std::uint32_t(i + 1), std::string(plat::trimBlanks(CutNode(children[i]->name))));
    const std::uint32_t chosen =
        menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON, screen.x, screen.y, host);
    if (chosen == 0 || chosen > children.size()) return 0;
    TabItemData& child = *children[chosen - 1];
    const std::uint32_t c = RequestClassBits(child.request) & kSourceClassMask;
    if (c == kSourceBlock || c == kSourceCodeList) child.request.SetName(child.name);
    formula::FormulaParamInfo record = child.request;
    return host->ShowContent(&record, this, 0);
}

// ===== mouse =====

bool COstCoolTab::OnStripClick(plat::Point p)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        OstTCItem& item = *m_tabs[std::size_t(i)];
        if (!HasCloseImage() || item.closeRect.isEmpty() || !item.closeRect.contains(p)) continue;
        RemovePageFromTabGroup(item.text);
        // The owner still sees the tab at its index.
        NotifyParent(kMsgChangeActiveTab, plat::WParam(i), -8);
        if (i < GetItemCount()) DeleteItem(i);
        return true;
    }
    if (!m_addButton.rect.isEmpty() && m_addButton.rect.contains(p)) OnTabCommand(1210);
    const auto list = [&](int from, int to) {
        if (const int chosen = ShowTabListMenu(from, to); chosen > 0)
            NotifyParent(kMsgChangeActiveTab, plat::WParam(chosen - 1), -1);
        return true;
    };
    if (m_leftMark.index != -1 && m_leftMark.rect.contains(p)) return list(0, m_nFirstVisible);
    if (m_rightMark.index != -1 && m_rightMark.rect.contains(p)) return list(m_rightMark.index, GetItemCount());
    return false;
}

bool COstCoolTab::OnScrollMarkClick(plat::Point p)
{
    const plat::Rect client = exists() ? clientRect() : plat::Rect{};
    const int n = GetItemCount();
    int from = -1, to = -1;
    if ((m_dwStyle & kTabStyleRightList) && p.x >= client.right - 8 && p.x < client.right) {
        from = n - 1;
        to = n;
    } else if ((m_dwStyle & kTabStyleLeftList) && n > 0) {
        const OstTCItem* first = GetItemPtr(m_nFirstVisible);
        const int left = first ? first->rect.left : client.left;
        if (p.x >= left - 24 && p.x < left - 16) from = 0, to = m_nFirstVisible;
    }
    if (from < 0 && to < 0) return false;
    if (const int chosen = ShowTabListMenu(from, to); chosen > 0)
        NotifyParent(kMsgChangeActiveTab, plat::WParam(chosen - 1), -1);
    return true;
}

void COstCoolTab::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    RecalcItemRects();
    if (flags != kNoActivateFlags)
        if (auto* host = dynamic_cast<CTableBaseWnd*>(parent()))
            if (CKtGridTable* grid = host->GetGrid()) grid->ForwardToParentPage(grid->GetOwnerView());
    int group = -1;
    const int hit = HitTest(p, &group);
    const plat::Point screen = plat::getCursorPos();
    if (group == 0) {
        m_nPressedFixed = std::int16_t(hit);
        OstTCItem& item = *m_fixedItems[std::size_t(hit)];
        if (item.id == kIdUserBlocks) {
            CDlgBlockManager manager(8, nullptr);
            manager.doModal();
            formula::FormulaParamInfo record;
            record.first = 0x82;
            SetRequestClassBits(record, kSourceCodeList);
            record.market = 0x6000;
            record.SetName("自选板块");
            if (auto* host = dynamic_cast<CTableBaseWnd*>(parent())) {
                host->LoadTabs(&record, 0, std::string(), nullptr, nullptr);
                if (GetItemCount() > 0) {
                    SetCurSel(0, 1);
                    NotifyParent(kMsgChangeActiveTab, 0, -1);
                }
            }
            if (CViewCutPage* page = CurrentFramePage()) page->send(kPageRefreshMessage, 0, 0);
            return;
        }
        TabStripNotification note;
        note.nCode = -3;
        note.pStrip = this;
        if (item.DoAction(parent(), &note, screen) == 0) {
            plat::profile::writeString(kTabSection, kFixedSelKey, std::to_string(hit), GetAdvanceFilePath());
            m_nFixedSel = std::int16_t(hit);
        }
        return;
    }
    if (group == 2) {
        OstTCItem& item = *m_rightItems[std::size_t(hit)];
        if ((item.id & kRightRepaintBit) && exists()) invalidateRect(item.rect);
        TabStripNotification note;
        note.nCode = -3;
        note.pStrip = this;
        item.DoAction(parent(), &note, screen);
        return;
    }
    if (OnStripClick(p)) return;
    if (group != 1) return;
    // Dragging does not reorder tabs: the press ends with the release, Escape or the right button.
    if (!m_strOrderFile.empty() && !m_strOrderSection.empty() && exists()) {
        setCapture();
        plat::trackInput(*this, [](plat::Msg& m) {
            switch (m.message) {
            case plat::WM_LBUTTONUP:
            case plat::WM_RBUTTONDOWN: return plat::TrackAction::Stop;
            case plat::WM_KEYDOWN:
                return m.wParam == plat::VK_ESCAPE ? plat::TrackAction::Stop : plat::TrackAction::Consume;
            case plat::WM_MOUSEMOVE: return plat::TrackAction::Consume;
            default: return plat::TrackAction::Dispatch;
            }
        });
        plat::Window::releaseCapture();
        if (!exists()) return;
    }
    OstTCItem& item = *m_tabs[std::size_t(hit)];
    if (item.OnDropDownClick(p, this)) return;
    if (!item.dropRect.isEmpty() && item.dropRect.contains(p) && dynamic_cast<CTableBaseWnd*>(parent())) {
        if (parent()->send(plat::registerMessage(kTabChangeHlMessage), plat::WParam(hit),
                           reinterpret_cast<plat::LParam>(&item)) == 0)
            return;
        SetCurSel(hit, 1);
        if (exists()) invalidate();
        NotifyParent(kMsgChangeActiveTab, plat::WParam(hit), -1);
        return;
    }
    if (hit == m_nCurSel && !(item.state & kTabStateReselect)) return;
    SelectAndNotify(hit);
    OnTabSelected(m_nCurSel);
}

void COstCoolTab::onLButtonDblClk(std::uint32_t, plat::Point p)
{
    RecalcItemRects();
    const int index = HitTestTab(p);
    if (index < 0) return;
    SetCurSel(index, 1);
    if (exists()) invalidate();
    NotifyParent(kMsgChangeActiveTab, plat::WParam(index), -2);
}

void COstCoolTab::onRButtonDown(std::uint32_t, plat::Point p)
{
    RecalcItemRects();
    if (OnScrollMarkClick(p)) return;
    int group = -1;
    const int hit = HitTest(p, &group);
    if (group != 0) return;
    TabStripNotification note;
    note.nCode = -5;
    note.pStrip = this;
    m_fixedItems[std::size_t(hit)]->DoAction(parent(), &note, plat::getCursorPos());
}

// ===== commands =====

void COstCoolTab::OnTabCommand(std::uint32_t command)
{
    if (command != kTabSetupCommand) return;
    auto* host = dynamic_cast<CTableBaseWnd*>(parent());
    if (!host) return;
    CKtGridTable* grid = host->GetGrid();
    formula::FormulaParamInfo record = grid ? grid->requestInfo : *host->GetShownRequest();
    if (host->HasUserTabs()) {
        CNalTabManageSet dialog;
        dialog.m_tabLines = host->GetTabLines();
        dialog.m_nMode = CNalTabManageSet::kModeCallerList;
        if (dialog.DoModal() != plat::IDOK) return;
        CViewCutPage* page = host->GetOwnerPage();
        host->LoadTabs(&record, 2, std::string(), &dialog.m_tabLines, page ? page->ContainerRecord().EnsureSettings() : nullptr);
        return;
    }
    PageFrame* frame = host->GetParentChildFrame();
    if (!frame) frame = CurrentPageFrame();
    CNalTabManageSet dialog;
    dialog.m_strCategory = CNalTabManageSet::DisplayOfSection(CTableBaseWnd::GetTabTitleOfRecord(&record, frame));
    if (dialog.DoModal() != plat::IDOK) return;
    const std::string code = CNalTabManageSet::SectionOfSet(dialog.m_strCategory);
    if (frame) frame->SaveTabName(code);
    host->LoadTabs(&record, 1, code, nullptr, nullptr);
}

bool COstCoolTab::onCommand(std::uint32_t id, std::uint32_t, plat::WindowId)
{
    if (id >= 1200 && id <= 1211) {
        OnButtonCommand(id);
        return true;
    }
    if (id < kTabCommandFirst || id > kTabSetupCommand) return false;
    OnTabCommand(id);
    return true;
}

// ===== the buttons =====

namespace {

struct ButtonSpec {
    std::uint32_t id;
    std::uint32_t style;  // 0: always made
    const char* horizontal;
    const char* vertical;
    int width;   // in widths of "文"; 0: 12 pixels square
    bool visible;
    int config;
};

constexpr std::uint32_t kStyleListButton = 0x200000;
constexpr std::uint32_t kStyleCloseButton = 0x800000;
constexpr std::uint32_t kStyleLayoutButton = 0x10;
constexpr std::uint32_t kStyleMenuButton = 0x2000000;
constexpr std::uint32_t kStyleTabListButton = 0x40000000;
constexpr std::uint32_t kStyleOrderButton = 0x1000000;
constexpr std::uint32_t kStyleUserButton = 0x4000000;
constexpr std::uint32_t kStyleSettingsButton = 0x20000000;
constexpr std::uint32_t kNewsSettingsButton = 1208;
constexpr std::uint32_t kTabListButtonId = 1209;

} // namespace

void COstCoolTab::CreateButtons()
{
    m_buttons.clear();
    const plat::Size w = exists() ? plat::Size{std::max(1, TextWidth("文")), std::max(1, MeasureA().cy)} : plat::Size{12, 12};
    const bool horizontal = IsHorizontal();
    const auto add = [&](std::uint32_t id, const std::string& caption, bool visible, bool laidOut, int cx, int cy,
                         int config, int icon) {
        auto button = std::make_unique<CExtButtonTab>(config);
        if (!button->create(caption, plat::BS_PUSHBUTTON | (visible ? plat::WS_VISIBLE : 0u), plat::Rect{}, *this, id))
            return;
        button->SetIdealSize(cx, cy);
        button->SetIconIndex(icon);
        m_buttons.push_back({std::move(button), laidOut});
    };
    add(1202, "", (m_dwStyle & kStyleListButton) != 0, (m_dwStyle & kStyleListButton) != 0, w.cx, w.cy, 0, 2);
    add(1201, "", false, false, 0, 0, 0, 4);
    if (m_dwStyle & kStyleCloseButton) add(kTabButtonClose, "", true, true, 12, 12, 0, 10);
    const std::string layoutCaption = horizontal ? "版面" : "版";
    const int layoutWidth = (horizontal ? 4 : 2) * w.cx;
    if (m_dwStyle & kStyleLayoutButton) add(kTabButtonLayout, layoutCaption, true, true, layoutWidth, w.cy, 0, -1);
    else if (m_dwStyle & kStyleMenuButton) add(kTabButtonMenu, layoutCaption, true, true, layoutWidth, w.cy, 0, -1);
    else if (m_dwStyle & kStyleTabListButton) add(kTabListButtonId, "签", true, true, layoutWidth, w.cy, 0, -1);
    if (m_dwStyle & kStyleOrderButton) add(1205, "下单", true, true, 3 * w.cx, w.cy, 0, -1);
    if (m_dwStyle & kStyleUserButton) add(kTabButtonUser, "手机炒股", true, true, 5 * w.cx, w.cy, int(kTabButtonUser), -1);
    if (m_dwStyle & kStyleSettingsButton)
        add(kNewsSettingsButton, "设置", true, true, 3 * w.cx, w.cy + w.cy / 2, int(kNewsSettingsButton), -1);
    LayoutButtons();
}

CExtButtonTab* COstCoolTab::GetButton(std::uint32_t id) const
{
    for (const StripButton& b : m_buttons)
        if (b.button && b.button->controlId() == id) return b.button.get();
    return nullptr;
}

std::vector<std::uint32_t> COstCoolTab::GetLaidOutButtonIds() const
{
    std::vector<std::uint32_t> ids;
    for (const StripButton& b : m_buttons)
        if (b.laidOut && b.button) ids.push_back(b.button->controlId());
    return ids;
}

void COstCoolTab::OnButtonCommand(std::uint32_t id)
{
    switch (id) {
    case 1201:
    case 1202:
    case kTabListButtonId:
        if (const int chosen = ShowTabListMenu(); chosen > 0) {
            if (exists()) invalidate();
            NotifyParent(kMsgChangeActiveTab, plat::WParam(chosen - 1), -1);
        }
        return;
    case kTabButtonClose: NotifyParent(kMsgChangeActiveTab, plat::WParam(m_nCurSel), -8); return;
    case kTabButtonUser:
        if (CExtButtonTab* button = GetButton(kTabButtonUser)) button->Run(topLevel());
        return;
    case kTabButtonMenu:
    case kTabButtonAdd:
    case kTabButtonLayout: ShowLayoutMenu(id); return;
    case kTabButtonOrder: {
        const CExtButtonTab* button = GetButton(kTabButtonOrder);
        const plat::Rect r = button ? button->windowRect() : windowRect();
        ShowOrderProgramsMenu(this, r.left, r.bottom);
        return;
    }
    case kTabButtonSettings: {
        CDlgNewsSet dialog;
        dialog.doModal();
        return;
    }
    default: return;
    }
}

plat::Point COstCoolTab::LayoutMenuPoint(std::uint32_t id) const
{
    if (id == kTabButtonMenu || id == kTabButtonLayout) {
        const CExtButtonTab* button = GetButton(kTabButtonLayout);
        if (!button) button = GetButton(kTabButtonMenu);
        if (button) {
            const plat::Rect r = button->windowRect();
            return plat::Point{r.left, r.bottom};
        }
    }
    const plat::Rect& add = m_addButton.rect;
    return clientToScreen(plat::Point{IsHorizontal() ? add.left : add.right, add.bottom});
}

void COstCoolTab::ShowLayoutMenu(std::uint32_t id)
{
    const plat::Point at = LayoutMenuPoint(id);
    if (id == kTabButtonLayout) {
        ShowMainPageTabMenu(at.x, at.y, m_nCurSel);
        return;
    }
    if (const PageFrame* from = CurrentPageFrame()) {
        RegisterPageMenuResources();
        std::optional<plat::Menu> menu = plat::resources::menu(kIdrMenuTabLayout);
        plat::Menu* popup = menu ? menu->getSubMenu(0) : nullptr;
        if (!popup) return;
        // The frame says which of its layout commands apply, and receives the chosen one.
        if (const std::uint32_t chosen = GetWorkspacePopups().TrackFrameMenu(*popup, at)) {
            WorkspaceRunCommand(chosen);
            GiveKeysToShownFrame(from);
        }
        return;
    }
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kCmdNewLayout, "新建");
    menu.appendMenu(plat::MF_STRING, kCmdOpenLayout, "打开");
    const std::uint32_t chosen =
        menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON, at.x, at.y, this);
    if (chosen == kCmdNewLayout) GetWorkspaceOpening().NewLayout(topLevel());
}
