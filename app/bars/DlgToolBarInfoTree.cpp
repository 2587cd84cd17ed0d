#include "app/bars/DlgToolBarInfoTree.h"

#include "frame/ChildFrames.h"
#include "app/bars/InfoTreeFile.h"
#include "app/mainframe/MainFrame.h"
#include "common/FileUtils.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "controls/grid/GridPaintSupport.h"
#include "common/comm/CommLibraryAbi.h"
#include "frame/InfoItems.h"
#include "frame/KtChildFrame.h"
#include "frame/commands/MenuCommandServices.h"
#include "host/Messages.h"
#include "host/TopWindows.h"
#include "host/WorkspacePages.h"
#include "host/CommandIds.h"
#include "info/DlgKtInfoDataBrowse.h"
#include "info/browser/HtmlInfoDlg.h"
#include "info/NewsTreeCtrl.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"
#include "view/OstCoolTab.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr const char* kTabSection = "Tab设置";
constexpr const char* kShowFormulaTabKey = "左边公式页签-是否显示";
constexpr const char* kShowStockTabKey = "左边选股页签-是否显示";
constexpr const char* kShowInfoTabKey = "左边资讯页签-是否显示";
constexpr const char* kShowHtmlTabKey = "左边超文本页签-是否显示";
constexpr const char* kHtmlTabPageKey = "左边超文本页签-地址";
constexpr const char* kHtmlTabNameKey = "左边超文本页签-名称";
constexpr const char* kShowFormulaItemsKey = "是否显示公式树项";
constexpr const char* kInfoBackColour = "资讯背景颜色";
constexpr const char* kInfoTextColour = "资讯前景颜色";
constexpr const char* kInfoFont = "资讯浏览";
constexpr std::uint32_t kTreeStyle = 0x50000823;
constexpr std::uint32_t kStripFlags = 0x20000;
constexpr std::uint32_t kStripListFlag = 0x800000;
constexpr std::uint32_t kTreeTabStripStyle = 0x8000;
constexpr std::uint32_t kHtmlTabTemplate = 10275;
constexpr int kTipDefaultWidth = 400;
constexpr int kTipDefaultHeight = 300;
// Kind words of tab-strip items in the strip's notifications.
constexpr std::uint16_t kTabItemList = 0x1000;
constexpr std::uint16_t kTabItemOther = 0x2000;

InfoTipPopupMaker& LeftBarTipPopupMaker()
{
    static InfoTipPopupMaker maker;
    return maker;
}

int LeftBarTabSetting(const char* key, int fallback)
{
    return IniGetIntDef(kTabSection, key, fallback, GetAdvanceFilePath());
}

// Reads "%d,%d,%s" as the original's scanf did: the fields read so far are kept, the text ends
// at the first blank; width and height are held to the screen.
void ParseInfoTipSpec(const std::string& spec, int* width, int* height, std::string* text)
{
    const char* p = spec.c_str();
    auto readInt = [&p](int* out) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) return false;
        *out = static_cast<int>(std::clamp<long>(v, -1000000, 1000000));
        p = end;
        return true;
    };
    if (readInt(width) && *p == ',' && (++p, readInt(height)) && *p == ',') {
        ++p;
        while (*p == ' ' || *p == '\t') ++p;
        const char* start = p;
        while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
        *text = std::string(start, p);
    }
    const plat::Size screen = plat::screenSize();
    *width = std::clamp(*width, 0, std::max(0, screen.cx));
    *height = std::clamp(*height, 0, std::max(0, screen.cy));
}

} // namespace

void SetInfoTipPopupMaker(InfoTipPopupMaker maker) { LeftBarTipPopupMaker() = std::move(maker); }

CDlgToolBarInfoTree::CDlgToolBarInfoTree() = default;

CDlgToolBarInfoTree::~CDlgToolBarInfoTree()
{
    m_pTipWnd.reset();
    destroy();
}

plat::Window* CDlgToolBarInfoTree::GetFormulaTree() const { return plat::Window::fromId(m_formulaTree); }

plat::Window* CDlgToolBarInfoTree::GetCurrentWindow() const { return plat::Window::fromId(m_currentWnd); }

// --- creation ---

int CDlgToolBarInfoTree::OnCreate()
{
    CreateTabStrip();
    AddHypertextTab();
    AddFormulaTab();
    AddInfoTab();
    AddSelectStockTab();
    if (m_pTabStrip && m_pTabStrip->GetItemCount() > 0)
        SelectTab(m_pTabStrip->GetItemPtr(0)->id);
    AddTopWindow(this, [this](const CommEventRecord& record) { OnCommData(0, reinterpret_cast<plat::LParam>(&record)); });
    return 0;
}

void CDlgToolBarInfoTree::CreateTabStrip()
{
    if (m_pTabStrip) return;
    std::uint32_t flags = kStripFlags;
    if (LeftBarTabSetting(kShowFormulaItemsKey, 0) == 0) flags |= kStripListFlag;
    m_pTabStrip = CreateCoolTab(this, flags, "");
    if (m_pTabStrip) m_pTabStrip->AddStyle(kTreeTabStripStyle);
}

void CDlgToolBarInfoTree::AddTab(plat::Window* window, const std::string& caption, int kind)
{
    m_tabWindows.push_back(window->id());
    if (m_pTabStrip) {
        COstCoolTab::OstTCItem item;
        item.text = caption;
        item.id = kind;
        item.data = reinterpret_cast<std::uintptr_t>(window);
        item.window = window->id();
        m_pTabStrip->InsertItem(m_pTabStrip->GetItemCount(), std::move(item));
    }
}

std::unique_ptr<CNewsTreeCtrl> CDlgToolBarInfoTree::MakeTree(int mode)
{
    auto tree = std::make_unique<CNewsTreeCtrl>();
    tree->m_nMode = mode;
    if (!tree->Create(kTreeStyle, plat::Rect{}, *this, kInfoTreeControlId)) return nullptr;
    if (CPublicData* data = GetPublicData(); data && data->m_pImageList)
        tree->setImageList(&data->m_pImageList->images);
    return tree;
}

void CDlgToolBarInfoTree::ReloadTree(CNewsTreeCtrl* tree, const std::string& file, plat::TreeItem* out)
{
    tree->FreeTreeItemData(0);
    tree->deleteAllItems();
    tree->m_strTreeFile = file;
    LoadInfoTreeFile(tree, file, out);
}

void CDlgToolBarInfoTree::AddFormulaTab()
{
    if (!LeftBarTabSetting(kShowFormulaTabKey, 1) || GetFormulaTree()) return;
    CApiCompile* api = ApiCompileInstance();
    if (!api) return;
    ExpressRequest request;
    request.data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id()));
    request.kind = kExpressKindFormulaTree;
    // The library answers with the id of the tree window it made as a child of the bar.
    const std::intptr_t answer = api->OpenExpressIfBound(0, &request);
    plat::Window* tree = plat::Window::fromId(static_cast<plat::WindowId>(answer));
    if (!tree || tree->parent() != this || !m_pTabStrip) return;
    m_formulaTree = tree->id();
    if (auto* view = dynamic_cast<plat::TreeView*>(tree)) {
        view->setBkColor(gridpaint::NamedColour(kInfoBackColour, plat::rgb(255, 255, 255)));
        view->setTextColor(gridpaint::NamedColour(kInfoTextColour, plat::rgb(0, 0, 0)));
    }
    AddTab(tree, "公式", kTabKindFormula);
}

void CDlgToolBarInfoTree::AddSelectStockTab()
{
    if (!LeftBarTabSetting(kShowStockTabKey, 0)) return;
    if (!m_pSelectStockTree) {
        m_pSelectStockTree = MakeTree(kNewsTreeModeStockSelection);
        if (!m_pSelectStockTree) return;
        AddTab(m_pSelectStockTree.get(), "选股", kTabKindStockSelection);
    }
    plat::TreeItem last = 0;
    ReloadTree(m_pSelectStockTree.get(), kSelectStockTreeFile, &last);
    SelectTab(kTabKindFormula);
    const plat::MsgId msg = plat::registerMessage(kCommDataMessageName);
    post(msg, msg, static_cast<plat::LParam>(last));
}

void CDlgToolBarInfoTree::AddInfoTab()
{
    if (!LeftBarTabSetting(kShowInfoTabKey, 1)) return;
    if (!m_pInfoTree) {
        m_pInfoTree = MakeTree(kNewsTreeModeInformation);
        if (!m_pInfoTree) return;
        AddTab(m_pInfoTree.get(), "资讯", kTabKindInformation);
    }
    ReloadTree(m_pInfoTree.get(), kInfoTreeFile, nullptr);
}

void CDlgToolBarInfoTree::AddHypertextTab()
{
    if (!LeftBarTabSetting(kShowHtmlTabKey, 0) || m_pHtmlDlg) return;
    const std::string advance = GetAdvanceFilePath();
    const std::string page = IniGetStringDef(kTabSection, kHtmlTabPageKey, "leftInfo.htm", advance);
    const std::string name = IniGetStringDef(kTabSection, kHtmlTabNameKey, "公式", advance);
    auto dlg = std::make_unique<CHtmlInfoDlg>(this, &m_pHtmlDlg, page, 1, 0, kHtmlTabTemplate, 1);
    if (!dlg->exists()) {
        m_pHtmlDlg = nullptr;
        return;
    }
    dlg->m_bExpressLinks = 1;
    m_pHtmlDlgOwned = std::move(dlg);
    AddTab(m_pHtmlDlgOwned.get(), name, kTabKindHypertext);
}

// --- tabs and layout ---

void CDlgToolBarInfoTree::SelectTab(int kind)
{
    // The information browser gives way to the side bar's own pages.
    if (kind == -1 || kind == kTabKindFormula)
        if (CDlgKtInfoDataBrowse* browse = CDlgKtInfoDataBrowse::GetInstance(); browse && browse->exists())
            browse->show(plat::SW_HIDE);
    // The tabs made at creation stay; the one of the kind is selected.
    if (!m_pTabStrip) return;
    if (kind < 0) {
        m_pTabStrip->SetCurSel(-1);
        return;
    }
    for (int i = 0; i < m_pTabStrip->GetItemCount(); ++i) {
        COstCoolTab::OstTCItem* item = m_pTabStrip->GetItemPtr(i);
        if (item->id != kind) continue;
        plat::Window* window = plat::Window::fromId(item->window);
        if (!window) return;
        ShowTabWindow(window, true);
        if (window == GetFormulaTree())
            if (auto* tree = dynamic_cast<plat::TreeView*>(window))
                tree->expand(tree->getRootItem(), plat::TVE_EXPAND);
        m_pTabStrip->SetCurSel(i);
        m_pTabStrip->invalidate();
        return;
    }
}

void CDlgToolBarInfoTree::ShowTabWindow(plat::Window* window, bool show)
{
    for (plat::WindowId idOf : m_tabWindows) {
        plat::Window* w = plat::Window::fromId(idOf);
        if (!w || w == window) continue;
        w->enable(false);
        if (show) w->show(plat::SW_HIDE);
    }
    if (window) {
        window->enable(true);
        if (show) window->show(plat::SW_SHOW);
        m_currentWnd = window->id();
    }
    RecalcLayout();
}

void CDlgToolBarInfoTree::RecalcLayout()
{
    const plat::Rect client = clientRect();
    int top = client.top;
    if (m_pTabStrip) {
        plat::Rect ideal;
        m_pTabStrip->GetIdealRect(&ideal);
        const int h = ideal.height();
        m_pTabStrip->moveWindow(plat::Rect{client.left, top, client.right, top + h});
        top += h;
    }
    if (plat::Window* current = GetCurrentWindow())
        current->moveWindow(plat::Rect{client.left, top, client.right, std::max(top, client.bottom)});
    invalidate();
}

// --- tree items ---

plat::TreeItem CDlgToolBarInfoTree::AddTreeItem(const std::string& folder, const std::string& caption,
                                                int value, const std::string& target,
                                                const std::string& extra)
{
    // A user list's record names its file as its section.
    (void)extra;
    return m_pInfoTree ? m_pInfoTree->AddInfoTreeItem(folder.empty() ? std::string(kMyInfoFolder) : folder, caption,
                                                      value, target, false)
                       : 0;
}

int CDlgToolBarInfoTree::DeleteTreeItem(const std::string& folder, const std::string& caption)
{
    if (!m_pInfoTree) return 0;
    const std::string name = folder.empty() ? std::string(kMyInfoFolder) : folder;
    const plat::TreeItem parent = m_pInfoTree->FindChildItem(name, 0);
    if (!parent) return 0;
    const plat::TreeItem item = m_pInfoTree->FindChildItem(caption, parent);
    if (!item) return 0;
    // The tree owns the records: the item's go with it.
    m_pInfoTree->ReleaseSubtreeData(item);
    m_pInfoTree->deleteItem(item);
    return 0;
}

void CDlgToolBarInfoTree::ApplyColors()
{
    const plat::Color back = gridpaint::NamedColour(kInfoBackColour, plat::rgb(255, 255, 255));
    const plat::Color text = gridpaint::NamedColour(kInfoTextColour, plat::rgb(0, 0, 0));
    for (CNewsTreeCtrl* tree : {m_pInfoTree.get(), m_pSelectStockTree.get()}) {
        if (!tree) continue;
        tree->setBkColor(back);
        tree->setTextColor(text);
    }
    if (m_pInfoTree)
        if (const plat::Font* font = gridpaint::NamedFont(kInfoFont)) m_pInfoTree->setFont(*font);
    if (m_pTabStrip) m_pTabStrip->invalidate();
}

// --- messages ---

void CDlgToolBarInfoTree::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    // The formula tree hands up the keys it does not move by: Esc goes back on the page, which
    // takes the keyboard back, as from the information tree.
    if (vk == plat::VK_ESCAPE && WorkspaceRelayKeyToPage(vk)) return;
    CExtControlBarOst::onKeyDown(vk, repeat, flags);
}

plat::LParam CDlgToolBarInfoTree::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kCommDataMessageName)) return OnCommData(w, l);
    if (msg == plat::registerMessage(kMsgChangeActiveTab)) return OnChangeActiveTab(w, l);
    if (msg == plat::registerMessage(kMsgTabRButtonUp)) return OnTabRButtonUp(w, l);
    return CExtControlBarOst::onMessage(msg, w, l);
}

plat::LParam CDlgToolBarInfoTree::OnCommData(plat::WParam w, plat::LParam l)
{
    const plat::MsgId msg = plat::registerMessage(kCommDataMessageName);
    if (w == msg) {
        if (!m_pTabStrip) return 0;
        COstCoolTab::OstTCItem* item = m_pTabStrip->GetItemPtr(m_pTabStrip->GetCurSel());
        plat::Window* window = item ? plat::Window::fromId(item->window) : nullptr;
        if (!window) return 0;
        // The tree opens its selected item; a page it opens in another frame takes the keys (they
        // stayed with the page under it, where the menu that showed the bar left them).
        const CKtChildFrame* before = GetCurrentChildFrame();
        window->send(msg, msg, 0);
        GiveKeysToShownFrame(before);
        return 0;
    }
    const auto* event = reinterpret_cast<const CommEventRecord*>(l);
    if (!event || event->event != kCommEventData || event->word4 != 4 || !event->data ||
        event->received < 2)
        return 0;
    const std::size_t length = static_cast<std::size_t>(event->received);
    const std::uint16_t type = static_cast<std::uint16_t>(event->data[0] | (event->data[1] << 8));
    if (type == kInfoTreePacket) {
        if (m_pInfoTree) ReloadTree(m_pInfoTree.get(), kInfoTreeFile, nullptr);
        // The named file is read only when the packet holds the whole field.
        if (length >= kInfoTreeFileNameOffset + kInfoTreeFileNameBytes) {
            const char* field = reinterpret_cast<const char*>(event->data + kInfoTreeFileNameOffset);
            const std::size_t n = std::find(field, field + kInfoTreeFileNameBytes, '\0') - field;
            const std::string name(plat::trimBlanks(plat::fromGbk(std::string_view(field, n))));
            if (plat::equalsNoCase(name, kSelectStockTreeFile) && m_pSelectStockTree)
                ReloadTree(m_pSelectStockTree.get(), kSelectStockTreeFile, nullptr);
        }
    } else if (type == kStockSelectionPacket && m_pSelectStockTree) {
        m_pSelectStockTree->OnCommData(event->data, event->received);
    }
    return 0;
}

plat::LParam CDlgToolBarInfoTree::OnChangeActiveTab(plat::WParam w, plat::LParam l)
{
    const auto* note = reinterpret_cast<const TabStripNotification*>(l);
    const int code = note ? note->nCode : -1;
    if (code == -6 || !m_pTabStrip) return 0;
    const COstCoolTab::OstTCItem* item = nullptr;
    if (code == -3 || code == -5) {
        item = reinterpret_cast<const COstCoolTab::OstTCItem*>(w);
        if (!item) return 0;
        if (item->id == kTabItemOther) return 1;
        if (item->id == kTabItemList) {
            const int chosen = m_pTabStrip->TrackTabMenu(-1, -1);
            if (chosen <= 0) return 0;
            const COstCoolTab::OstTCItem* picked = m_pTabStrip->GetItemPtr(chosen - 1);
            if (picked) ShowTabWindow(plat::Window::fromId(picked->window), true);
            return 1;
        }
    } else {
        const int index = static_cast<int>(static_cast<std::intptr_t>(w));
        if (index < 0) return 0;
        item = m_pTabStrip->GetItemPtr(index);
    }
    if (!item) return 0;
    plat::Window* window = plat::Window::fromId(item->window);
    if (!window) return 0;
    if (code == -2) return 1;
    if (code == -8) {
        if (CMainFrame* main = GetMainFrame()) main->send(plat::WM_COMMAND, kSideBarCommand, 0);
        return 1;
    }
    ShowTabWindow(window, true);
    if (item->id == kTabKindHypertext)
        if (auto* dlg = dynamic_cast<CHtmlInfoDlg*>(window)) dlg->GetHtmlView()->Navigate(dlg->GetPage());
    return 1;
}

plat::LParam CDlgToolBarInfoTree::OnTabRButtonUp(plat::WParam w, plat::LParam l)
{
    if (!l) return 0;
    const auto* note = reinterpret_cast<const TabStripNotification*>(l);
    const auto index = static_cast<std::int32_t>(static_cast<std::intptr_t>(w));
    if (index != note->nCode) OnChangeActiveTab(w, l);
    return index == -7 && note->nCode == -7 ? 1 : 0;
}

bool CDlgToolBarInfoTree::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->code == plat::TVN_GETINFOTIP && m_pInfoTree &&
        header->from == m_pInfoTree->id()) {
        *result = OnGetInfoTip(reinterpret_cast<plat::NmTvGetInfoTip*>(header));
        return true;
    }
    return CExtControlBarOst::onNotify(w, header, result);
}

plat::LParam CDlgToolBarInfoTree::OnGetInfoTip(plat::NmTvGetInfoTip* tip)
{
    InfoItemMapPair& maps = InfoItemMaps();
    if (!tip || maps.empty() || !m_pInfoTree) return 0;
    tip->text.clear();  // the tree shows no tip of its own
    const std::string itemText = m_pInfoTree->getItemText(tip->hItem);
    const InfoItemRecord* record = nullptr;
    if (auto it = maps.first.find(itemText); it != maps.first.end())
        record = &it->second;
    else if (auto it2 = maps.second.find(itemText); it2 != maps.second.end())
        record = &it2->second;
    if (!record) return 0;

    std::string text = itemText;
    if (!record->m_strTip.empty()) {
        int width = kTipDefaultWidth;
        int height = kTipDefaultHeight;
        std::string shown;
        ParseInfoTipSpec(record->m_strTip, &width, &height, &shown);
        char sizes[40];
        std::snprintf(sizes, sizeof sizes, ";%d;%d;", width, height);
        text = shown + sizes + itemText;
    }
    if (m_hTipItem && !plat::equalsNoCase(m_strTipKey, itemText)) {
        CancelTip();
    } else if (!m_hTipItem) {
        m_hTipItem = tip->hItem;
        m_strTipText = text;
        m_strTipKey = itemText;
        m_nTipTimer = static_cast<int>(kInfoTipTimer);
        setTimer(kInfoTipTimer, kInfoTipDelayMs, true);
    }
    return 0;
}

void CDlgToolBarInfoTree::CancelTip()
{
    m_hTipItem = 0;
    m_strTipKey.clear();
    m_strTipText.clear();
    if (m_nTipTimer != -1) killTimer(kInfoTipTimer);
    m_nTipTimer = -1;
}

void CDlgToolBarInfoTree::onTimer(std::uint32_t timerId)
{
    if (timerId == kInfoTipTimer) {
        if (m_hTipItem && !m_strTipKey.empty() && !m_strTipText.empty() && m_pInfoTree) {
            const plat::Point cursor = plat::getCursorPos();
            plat::Rect r;
            const bool overTree = m_pInfoTree->windowRect().contains(cursor);
            if (overTree && m_pInfoTree->getItemRect(m_hTipItem, &r, true) &&
                r.contains(m_pInfoTree->screenToClient(cursor))) {
                m_pTipWnd.reset();
                if (LeftBarTipPopupMaker()) m_pTipWnd = LeftBarTipPopupMaker()(*this, m_strTipText);
            }
        }
        CancelTip();
    }
    CExtControlBarOst::onTimer(timerId);
}

void CDlgToolBarInfoTree::onDestroy()
{
    m_pTipWnd.reset();
    CancelTip();
    RemoveTopWindow(this);
}

// --- the frame's bar ---

CDlgToolBarInfoTree* CreateLeftDockBar(CMainFrame& frame)
{
    if (auto* bar = dynamic_cast<CDlgToolBarInfoTree*>(frame.FindBar(kLeftDockBarType)))
        if (bar->exists()) return bar;
    auto bar = std::make_unique<CDlgToolBarInfoTree>();
    if (!bar->Create(frame, "", kLeftDockBarStyle, kLeftDockBarType)) return nullptr;
    bar->enableDocking(kLeftDockBarSides);
    return dynamic_cast<CDlgToolBarInfoTree*>(frame.AdoptBar(kLeftDockBarType, std::move(bar)));
}

int ShowLeftDockBar(int kind, int show)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame) return 0;
    auto* bar = dynamic_cast<CDlgToolBarInfoTree*>(frame->FindBar(kLeftDockBarType));
    if (!bar || !bar->exists()) return 0;
    const bool visible = frame->isControlBarVisible(*bar);
    const bool target = show < 0 ? !visible : show != 0;
    frame->showControlBar(*bar, target);
    if (!target) {
        bar->SelectTab(-1);
    } else {
        bar->SelectTab(kind);
        const plat::MsgId msg = plat::registerMessage(kCommDataMessageName);
        bar->post(msg, msg, 0);
    }
    return 1;
}

// --- the info-tree page's reload ---

bool CDlgToolBarInfoTree::ReloadInfoTree(const std::string& file)
{
    if (!m_pInfoTree) return false;
    ReloadTree(m_pInfoTree.get(), file, nullptr);
    return true;
}
