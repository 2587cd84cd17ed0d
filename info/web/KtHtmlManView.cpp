#include "info/web/KtHtmlManView.h"

#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "controls/KtDataTip.h"
#include "controls/OstBaseDialog.h"
#include "controls/MenuXP.h"
#include "dialogs/DlgPrompt.h"
#include "host/CommandIds.h"
#include "host/WorkspaceActivation.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePopups.h"
#include "info/browser/KtDialogFavHis.h"
#include "info/browser/KtIEView.h"
#include "info/dialogs/InfoDownload.h"
#include "info/web/KtIERelationStrSetDlg.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/Button.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/controls/Static.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ipc.h"
#include "platform/web/Browser.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kClickUrlMessage = "HTML_MSG_CLICKURL";
constexpr const char* kActiveNewSection = "OstViewTab";
constexpr const char* kActiveNewKey = "ActiveNewWnd";
constexpr const char* kTextMarker = "KTINFOKTURL";
constexpr const char* kAboutBlank = "about:blank";
constexpr const char* kIEViewClass = "CKtIEView";
constexpr std::uint32_t kHelpModeOption = 0x10000000;
constexpr int kViewStyleClosable = 16;
constexpr int kViewStyleTabMenu = 0x20000;
constexpr std::size_t kMaxShortcutUrl = 2048;
constexpr int kPageBackgroundColour = 4;  // "背景"
constexpr std::uint32_t kSizeMaxShow = 3;  // WM_SIZE: another window was restored

// The caption of the split view's tab that shows the window; nothing without one.
void SetSplitTabCaption(plat::Window* page, plat::Window* window, const std::string& caption)
{
    COstCoolTab* strip = CKtTabManagerView::SplitViewTabs(page);
    if (!strip) return;
    const int index = strip->FindItemByWnd(reinterpret_cast<std::uintptr_t>(window));
    COstCoolTab::OstTCItem* item = index >= 0 ? strip->GetItemPtr(index) : nullptr;
    if (!item) return;
    item->text = caption;
    strip->invalidate();
}

// Position of needle in text ignoring ASCII case, npos when absent.
std::size_t FindNoCase(const std::string& text, const std::string& needle)
{
    return plat::toLowerAscii(text).find(plat::toLowerAscii(needle));
}

bool EndsWithNoCase(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && plat::equalsNoCase(text.substr(text.size() - tail.size()), tail);
}

// Case-insensitive ordering of names.
bool LessNoCase(const std::string& a, const std::string& b) { return plat::compareNoCase(a, b) < 0; }

// A GBK field: the text cut at a character boundary so that a zero stays at the end.
template <std::size_t N>
void SetField(std::array<char, N>& field, const std::string& utf8)
{
    field.fill(0);
    std::string gbk = plat::toGbk(utf8);
    std::size_t n = 0;
    while (n < gbk.size()) {
        const std::size_t step = static_cast<unsigned char>(gbk[n]) >= 0x80 ? 2 : 1;
        if (n + step > N - 1) break;
        n += step;
    }
    std::memcpy(field.data(), gbk.data(), std::min(n, gbk.size()));
}

template <std::size_t N>
std::string FieldText(const std::array<char, N>& field)
{
    const char* end = std::find(field.data(), field.data() + N, '\0');
    return plat::fromGbk(std::string_view(field.data(), std::size_t(end - field.data())));
}

plat::ClassRegistration<plat::View, CKtHtmlManView> regHtmlManView("CKtHtmlManView");

COstBaseDialog* g_favoritesDialog = nullptr;  // the one side dialog, cleared when it goes

} // namespace

bool WriteAppProfileInt(const std::string& section, const std::string& key, int value)
{
    if (AppServices* app = GetAppServices()) return app->WriteProfileInt(section, key, value);
    return plat::profile::writeInt(section, key, value, CPublicData::MainProfilePath());
}

// ----- the web-page record -----

void WebPageRecord::Set(const std::string& urlText, const std::string& captionText, const std::string& associationText)
{
    SetField(url, urlText);
    SetField(caption, captionText);
    SetField(association, associationText);
}

std::string WebPageRecord::Url() const { return FieldText(url); }
std::string WebPageRecord::Caption() const { return FieldText(caption); }
std::string WebPageRecord::Association() const { return FieldText(association); }

std::vector<std::uint8_t> WebPageRecord::ToBytes() const
{
    std::vector<std::uint8_t> out;
    out.reserve(kSize);
    out.insert(out.end(), url.begin(), url.end());
    out.insert(out.end(), caption.begin(), caption.end());
    out.insert(out.end(), association.begin(), association.end());
    return out;
}

bool WebPageRecord::FromBytes(const std::uint8_t* data, std::size_t size, WebPageRecord* out)
{
    if (!data || !out || size < kSize) return false;
    std::memcpy(out->url.data(), data, kUrlBytes);
    std::memcpy(out->caption.data(), data + kUrlBytes, kCaptionBytes);
    std::memcpy(out->association.data(), data + kUrlBytes + kCaptionBytes, kAssociationBytes);
    out->url.back() = out->caption.back() = out->association.back() = 0;
    return true;
}

// ----- the address bar -----

CDialogBarIE::CDialogBarIE() = default;

CDialogBarIE::~CDialogBarIE()
{
    m_pGo.reset();
    m_pCombo.reset();
    m_pLabel.reset();
    destroy();
}

bool CDialogBarIE::Create(plat::Window& owner)
{
    if (!createChild(owner, plat::Rect{0, 0, 300, CKtHtmlManView::kBarHeight}, kBarId)) return false;
    auto label = std::make_unique<plat::Static>();
    label->create("地址", plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{6, 8, 40, 24}, *this, plat::IDC_STATIC);
    auto combo = std::make_unique<CComboBoxExAddress>();
    combo->create(plat::WS_CHILD | plat::WS_VISIBLE | plat::CBS_DROPDOWN | plat::CBS_AUTOHSCROLL,
                  plat::Rect{45, 3, 200, 27}, *this, kComboId);
    auto go = std::make_unique<plat::Button>();
    go->create("转到", plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{225, 5, 258, 18}, *this, kGoButtonId);
    m_pLabel = std::move(label);
    m_pCombo = std::move(combo);
    m_pGo = std::move(go);
    return true;
}

void CDialogBarIE::onSize(std::uint32_t, int cx, int cy)
{
    if (m_pCombo && m_pCombo->exists() && m_pCombo->isVisible())
        m_pCombo->moveWindow(plat::Rect{45, 3, 45 + std::max(0, cx - 150), 3 + std::max(0, cy - 6)});
    if (m_pGo && m_pGo->exists() && m_pGo->isVisible())
        m_pGo->moveWindow(plat::Rect{cx - 75, 5, cx - 75 + 33, 5 + 13});
}

void CDialogBarIE::GoToTypedAddress()
{
    auto* owner = dynamic_cast<CKtHtmlManView*>(parent());
    if (!owner || !m_pCombo) return;
    const std::string text = m_pCombo->text();
    if (!text.empty()) owner->OpenUrl(text);
}

bool CDialogBarIE::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kGoButtonId) {
        GoToTypedAddress();
        return true;
    }
    return plat::Window::onCommand(id, code, from);
}

// ----- the page -----

CKtHtmlManView::CKtHtmlManView()
{
    // Only a host that lets the page be closed gives it the close item.
    RemoveViewStyle(kViewStyleClosable, false);
}

CKtHtmlManView::~CKtHtmlManView()
{
    m_barAddress.reset();
    destroy();
}

bool CKtHtmlManView::Create(plat::Window& parent, const plat::Rect& rect, std::uint32_t id, std::uint32_t style)
{
    m_bRestricted = true;
    return createView(parent, rect, id, nullptr, style);
}

int CKtHtmlManView::onCreate()
{
    if (CKtTabManagerView::onCreate() == -1) return -1;
    if (m_bShowAddressBar) SetAddressBarVisible(true);
    return 0;
}

void CKtHtmlManView::SetAddressBarVisible(bool show)
{
    m_bShowAddressBar = show;
    if (!show) {
        m_barAddress.reset();
    } else if (!m_barAddress && exists()) {
        auto bar = std::make_unique<CDialogBarIE>();
        if (bar->Create(*this)) m_barAddress = std::move(bar);
    }
    LayoutInnerView();
}

CKtIEView* CKtHtmlManView::GetActiveTab() const { return dynamic_cast<CKtIEView*>(GetActiveView()); }

plat::Browser* CKtHtmlManView::GetHtmlView() const
{
    CKtIEView* tab = GetActiveTab();
    return tab ? tab->GetBrowser() : nullptr;
}

bool CKtHtmlManView::OpenLinkOutside(const std::string& url) { return plat::openUrl(url); }

CKtIEView* CKtHtmlManView::NewTab(bool activate)
{
    const int previous = GetActiveIndex();
    auto* view = dynamic_cast<CKtIEView*>(AddInnerView(kIEViewClass));
    if (!view) return nullptr;
    const bool show = activate || IsActiveNewWnd() || GetActiveView() == nullptr;
    AddTabItem(kHtmlManWaitTitle, view, 0, show, 11, GetTabCtrl());
    if (!show) {
        // The tab that was current stays current (the first when none was).
        const int keep = previous >= 0 ? previous : 0;
        ActivateTab(keep);
    }
    return view;
}

int CKtHtmlManView::OpenUrl(const std::string& url, int, const std::string& title)
{
    if (url.empty()) return 0;
    m_strOpened = url;
    CKtIEView* tab = GetActiveTab();
    if (!tab) tab = NewTab(true);
    if (!tab) return 0;
    if (!title.empty()) SetTabText(title, tab);
    tab->NavigateTo(url);
    return 1;
}

int CKtHtmlManView::NavigateTab(const std::string& address, std::uint32_t, const std::string&,
                                const std::vector<std::uint8_t>&, const std::string&)
{
    CKtIEView* tab = GetActiveTab();
    if (!tab) tab = NewTab(true);
    if (!tab) return 0;
    const std::string current = tab->GetLocationUrl();
    std::string target = address.empty() ? current : address;
    if (target.empty()) target = kAboutBlank;  // the tab's home page: none is set
    if (!current.empty() && plat::equalsNoCase(target, current)) return 0;
    m_strOpened = target;
    tab->NavigateTo(target);
    return 1;
}

std::string CKtHtmlManView::GetLocationName() const
{
    CKtIEView* tab = GetActiveTab();
    return tab ? tab->GetBrowserTitle() : std::string();
}

std::string CKtHtmlManView::GetCurrentUrl() const
{
    CKtIEView* tab = GetActiveTab();
    if (!tab) return {};
    // Before the page stands (or without a browser) the address asked for.
    const std::string shown = tab->GetLocationUrl();
    return shown.empty() ? tab->GetRequestedUrl() : shown;
}

void CKtHtmlManView::SetAddressText(const std::string& address)
{
    std::string seen = plat::toLowerAscii(address);
    for (char& c : seen)
        if (c == '/') c = '\\';
    for (std::size_t p; (p = seen.find("%20")) != std::string::npos;) seen.replace(p, 3, " ");
    std::string page = plat::toLowerAscii(CKtIEView::DefaultPagePath());
    for (char& c : page)
        if (c == '/') c = '\\';
    if (seen.find(page) != std::string::npos) return;
    if (m_barAddress && m_barAddress->GetCombo()) m_barAddress->GetCombo()->setText(address);
    LearnAssociation(address);
}

int CKtHtmlManView::LearnAssociation(const std::string& address)
{
    if (m_pair.association.empty()) return 0;
    StockUserInfo* stock = const_cast<CKtHtmlManView*>(this)->GetCurrentStock(0);
    const std::string code = stock ? stock->key.codeText() : std::string();
    if (code.empty()) return 0;
    const std::size_t at = address.find(code);
    if (at == std::string::npos) return 0;
    std::string pattern = address;
    pattern.replace(at, code.size(), "%s");
    m_pair.association = pattern;
    return 1;
}

void CKtHtmlManView::FillWebPageRecord(WebPageRecord* record) const
{
    if (record) record->Set(GetCurrentUrl(), m_pair.caption, m_pair.association);
}

bool CKtHtmlManView::CloseActiveTab()
{
    if (CKtTabManagerView::CloseActiveTab()) return true;
    if (CKtIEView* tab = GetActiveTab()) tab->NavigateTo(kAboutBlank);
    return false;
}

void CKtHtmlManView::ClearActiveTab()
{
    if (CKtIEView* tab = GetActiveTab()) tab->NavigateTo(kAboutBlank);
}

plat::LParam CKtHtmlManView::OnTabDocumentComplete(plat::WParam, plat::LParam)
{
    // The bar follows the shown tab's address.
    if (CKtIEView* tab = GetActiveTab(); tab && m_barAddress && m_barAddress->GetCombo()) {
        const std::string url = tab->GetLocationUrl();
        if (!url.empty() && m_barAddress->GetCombo()->text() != url) SetAddressText(url);
    }
    return 0;
}

plat::Rect CKtHtmlManView::GetInnerRect()
{
    plat::Rect rc = CKtTabManagerView::GetInnerRect();
    if (m_barAddress && m_barAddress->exists()) {
        plat::Rect bar{rc.left, rc.top, rc.right, std::min(rc.bottom, rc.top + kBarHeight)};
        if (m_barAddress->rectInParent() != bar) m_barAddress->moveWindow(bar);
        rc.top = bar.bottom;
    }
    // The tab fills the rest, 2 pixels wider than the page.
    rc.right += 2;
    return rc;
}

void CKtHtmlManView::LayoutInnerView()
{
    if (!exists()) return;
    const plat::Rect rc = GetInnerRect();
    plat::View* view = GetActiveView();
    if (!view || !view->exists()) return;
    if (view->rectInParent() != rc) view->moveWindow(rc, false);
    view->show(plat::SW_SHOW);
    view->send(plat::WM_SIZE, kSizeMaxShow, plat::LParam((rc.height() << 16) | (rc.width() & 0xFFFF)));
}

void CKtHtmlManView::onDraw(plat::Dc& dc)
{
    if (GetActiveView()) return;
    if (CPublicData* data = GetPublicData())
        if (const ColorProperty* c = data->GetColorProperty(kPageBackgroundColour)) dc.fillSolidRect(clientRect(), c->crColor);
}

void CKtHtmlManView::onTimer(std::uint32_t id)
{
    // The bar's own timer (its id is the page's address) is not the page's.
    if (m_barAddress && id == std::uint32_t(reinterpret_cast<std::uintptr_t>(this))) return;
    CKtTabManagerView::onTimer(id);
}

bool CKtHtmlManView::SerializeLayout(plat::Archive& ar, const std::string& title)
{
    return CKtTabManagerView::SerializeLayout(ar, title) && SerializePageStrings(ar);
}

bool CKtHtmlManView::SerializePageStrings(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeString(GetCurrentUrl());
        ar.writeString(m_pair.caption);
        ar.writeString(m_pair.association);
        return ar.ok();
    }
    std::string address, caption, association;
    if (!ar.readString(address) || !ar.readString(caption) || !ar.readString(association)) return false;
    m_pair.caption = caption;
    m_pair.association = association;
    if (!address.empty()) OpenUrl(address);
    SetSplitTabCaption(this, parent(), caption);
    return true;
}

int CKtHtmlManView::OnKeyDown(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (ch == plat::VK_ESCAPE) {
        RefreshData(1);
        return 1;
    }
    return CKtTabManagerView::OnKeyDown(ch, repeat, flags);
}

bool CKtHtmlManView::preTranslateMessage(plat::Msg& msg)
{
    // Enter in the address box goes to the typed address.
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_RETURN && m_barAddress) {
        for (plat::Window* w = plat::Window::fromId(plat::Window::focus()); w; w = w->parent()) {
            if (w != m_barAddress.get()) continue;
            m_barAddress->GoToTypedAddress();
            return true;
        }
    }
    return CKtTabManagerView::preTranslateMessage(msg);
}

void CKtHtmlManView::OnLButtonDown(std::uint32_t flags, int x, int y)
{
    CPublicData* data = GetPublicData();
    if (data && data->HasOptions(kHelpModeOption, 0)) {
        m_bHelpPressed = true;
        return;
    }
    CKtTabManagerView::OnLButtonDown(flags, x, y);
}

void CKtHtmlManView::OnLButtonUp(std::uint32_t flags, int x, int y)
{
    CPublicData* data = GetPublicData();
    if (data && data->HasOptions(kHelpModeOption, 0)) {
        m_bHelpPressed = false;
        const plat::Point at = plat::getCursorPos();
        ShowDataTip(at.x, at.y, std::string(), data->GetHelpText(m_strHelpName), kDataTipPinned, id(), nullptr);
        data->ClearOptions(kHelpModeOption, 0);
        return;
    }
    CKtTabManagerView::OnLButtonUp(flags, x, y);
}

// ----- favourites -----

std::string CKtHtmlManView::FavoritesFolder()
{
    std::string folder = plat::profile::readString(kFavoritesSection, kFavoritesKey, kFavoritesDefault,
                                                   CPublicData::MainProfilePath());
    if (folder.empty()) folder = kFavoritesDefault;
    if (folder.front() != '/') folder = GetProgramDir() + folder;
    return plat::withSlash(folder);
}

int CKtHtmlManView::BuildFavoritesMenu(const std::string& folder, int firstIndex, plat::Menu* menu,
                                       std::vector<std::string>* addresses)
{
    if (!menu || !addresses) return firstIndex;
    const std::string dir = plat::withSlash(folder);
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::string>> entries;  // text, address
    for (const plat::DirEntry& e : plat::listDir(dir)) {
        if (e.name.empty() || e.name[0] == '.') continue;  // hidden
        if (e.isDir) {
            folders.push_back(e.name);
            continue;
        }
        if (!EndsWithNoCase(e.name, ".url")) continue;
        std::string text = e.name.substr(0, e.name.size() - 4);
        std::string url = plat::profile::readString("InternetShortcut", "URL", "", dir + e.name, kMaxShortcutUrl);
        // A new entry goes before the first that is not smaller.
        auto at = std::find_if(entries.begin(), entries.end(), [&](const auto& p) { return !LessNoCase(p.first, text); });
        entries.insert(at, {std::move(text), std::move(url)});
    }
    std::sort(folders.begin(), folders.end(), LessNoCase);
    int index = firstIndex;
    int position = 0;
    for (const std::string& name : folders) {
        plat::Menu sub;
        std::vector<std::string> subAddresses;
        const int next = BuildFavoritesMenu(dir + name, index, &sub, &subAddresses);
        if (sub.getMenuItemCount() == 0) continue;  // an empty folder gives no sub-menu
        menu->insertPopup(std::uint32_t(position++), plat::MF_BYPOSITION, name, sub);
        addresses->insert(addresses->end(), subAddresses.begin(), subAddresses.end());
        index = next;
    }
    for (auto& [text, url] : entries) {
        menu->appendMenu(plat::MF_STRING, std::uint32_t(++index), text);
        addresses->push_back(url);
    }
    return index;
}

void CKtHtmlManView::ShowFavoritesMenu()
{
    plat::Menu favorites;
    std::vector<std::string> addresses;
    BuildFavoritesMenu(FavoritesFolder(), 0, &favorites, &addresses);
    plat::Menu root;
    root.appendPopup("新建", favorites);
    plat::Menu* popup = root.getSubMenu(0);
    if (!popup) return;
    const plat::Point at = plat::getCursorPos();
    const std::uint32_t chosen = popup->trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON,
                                                       at.x, at.y, this);
    if (chosen >= 1 && chosen <= addresses.size()) OpenUrl(addresses[chosen - 1]);
}

bool CKtHtmlManView::AddFavorite()
{
    CKtIEView* tab = GetActiveTab();
    if (!tab) return false;
    const std::string url = tab->GetLocationUrl();
    std::string title = tab->GetBrowserTitle();
    if (title.empty()) title = url;
    if (url.empty() || !plat::isSafeFileName(title)) return false;
    const std::string folder = FavoritesFolder();
    if (!plat::makeDirs(folder)) return false;
    // The shortcut's own layout: its address in [InternetShortcut] URL.
    return plat::writeFileAtomic(folder + title + ".url", "[InternetShortcut]\r\nURL=" + url + "\r\n");
}

void CKtHtmlManView::OrganizeFavorites()
{
    const std::string folder = FavoritesFolder();
    plat::makeDirs(folder);
    plat::openFolder(folder);
}

void CKtHtmlManView::ShowFavoritesDialog()
{
    auto* dialog = dynamic_cast<CKtDialogFavHis*>(g_favoritesDialog);
    if (!dialog) {
        dialog = new CKtDialogFavHis(this, &g_favoritesDialog);  // it deletes itself once closed
        g_favoritesDialog = dialog;
    }
    if (!dialog->exists()) {
        dialog->m_strFavoritesFolder = FavoritesFolder();
        if (!dialog->Create(this)) return;
    }
    dialog->show(plat::SW_SHOWNORMAL);
}

// ----- menus -----

std::uint32_t CKtHtmlManView::ShowTabMenu(plat::Point at)
{
    CKtIEView* tab = GetActiveTab();
    bool canBack = false, canForward = false;
    if (tab) tab->GetNavigationState(&canBack, &canForward);
    const int zoom = tab ? tab->GetZoomLevel() : plat::Browser::kDefaultZoomLevel;
    plat::Menu sizes;
    const struct {
        std::uint32_t id;
        const char* text;
    } sizeItems[] = {{15, "最小(&A)"}, {14, "较小(&S)"}, {13, "中(&M)"}, {12, "较大(&L)"}, {11, "最大(&G)"}};
    for (const auto& item : sizeItems) {
        const bool checked = 5 - int(item.id % 10) == zoom;
        sizes.appendMenu(plat::MF_STRING | (checked ? plat::MF_CHECKED : 0u), item.id, item.text);
    }
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING | (canBack ? 0u : plat::MF_GRAYED), kTabBack, "后退(&B)");
    menu.appendMenu(plat::MF_STRING | (canForward ? 0u : plat::MF_GRAYED), kTabForward, "前进(&F)");
    menu.appendSeparator();
    menu.appendMenu(plat::MF_STRING, kTabStop, "停止(&P)");
    menu.appendMenu(plat::MF_STRING, kTabRefresh, "刷新(&R)");
    menu.appendSeparator();
    menu.appendMenu(plat::MF_STRING, kTabCopy, "复制(&C)");
    menu.appendMenu(plat::MF_STRING, kTabPrint, "打印");
    menu.appendMenu(plat::MF_STRING, kTabSaveAs, "另存为(&A)...");
    menu.appendSeparator();
    menu.appendPopup("字体大小(&X)", sizes);
    menu.appendSeparator();
    menu.appendMenu(plat::MF_STRING | (IsActiveNewWnd() ? plat::MF_CHECKED : 0u), kTabActivateNewest,
                    "总是激活最后一个窗口(&W)");
    if (TestViewStyle(kViewStyleClosable)) {
        menu.appendSeparator();
        menu.appendMenu(plat::MF_STRING, kTabClose, "关闭(&C)");
    }
    const std::uint32_t chosen = menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON,
                                                     at.x, at.y, this);
    if (chosen) RunTabMenuCommand(chosen);
    return chosen;
}

void CKtHtmlManView::RunTabMenuCommand(std::uint32_t id)
{
    CKtIEView* tab = GetActiveTab();
    plat::Browser* browser = tab ? tab->GetBrowser() : nullptr;
    switch (id) {
    case kTabBack:
        if (browser) browser->goBack();
        break;
    case kTabForward:
        if (browser) browser->goForward();
        break;
    case kTabStop:
        if (browser) browser->stop();
        break;
    case kTabRefresh:
        if (tab) tab->Refresh();
        break;
    case kTabPrint:
        if (tab) tab->PrintPage();
        break;
    case kTabSaveAs:
        if (tab) tab->SavePageAs();
        break;
    case kTabClose:
        CloseActiveTab();
        break;
    case kTabActivateNewest:
        SetActiveNewWnd(!IsActiveNewWnd());
        WriteAppProfileInt(kActiveNewSection, kActiveNewKey, IsActiveNewWnd() ? 1 : 0);
        break;
    case kTabCopy:
        if (tab) tab->send(plat::WM_COMMAND, kCmdCopy, 0);
        break;
    default:
        if (id >= kTabZoomLargest && id <= kTabZoomSmallest && tab) tab->SetZoomLevel(int(kTabZoomSmallest - id));
        break;
    }
}

int CKtHtmlManView::OnTabRButtonUp(plat::WParam w, const TabStripNotification* note)
{
    if (note && CKtTabManagerView::OnTabRButtonUp(w, note) != 0) return 1;
    ShowTabMenu(plat::getCursorPos());
    return 1;
}

void CKtHtmlManView::ShowPageContextMenu(plat::Point at)
{
    for (plat::Window* w = parent(); w; w = w->parent())
        if (dynamic_cast<CDlgPrompt*>(w)) return;
    if (!WorkspaceHasFrame()) return;  // before any child frame there is nothing to offer
    if (GetWorkspaceFrames().FrameIsViewType(kSplitAnalysisViewType) || GetWorkspaceFrames().FrameIsSplitPage()) {
        RunFrameMenu(at);
        return;
    }
    if (TestViewStyle(kViewStyleTabMenu)) {
        ShowTabMenu(at);
        return;
    }
    std::optional<plat::Menu> resource = TabManagerMenu();
    plat::Menu* popup = resource ? resource->getSubMenu(0) : nullptr;
    if (!popup) return;
    while (popup->getMenuItemCount() > 1) popup->deleteMenu(std::uint32_t(popup->getMenuItemCount() - 1), plat::MF_BYPOSITION);
    const std::uint32_t chosen = popup->trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY, at.x, at.y, this);
    if (chosen == kCmdBrowserBack) RefreshData(1);
}

void CKtHtmlManView::RunFrameMenu(plat::Point at)
{
    if (!WorkspaceHasFrame()) return;
    std::optional<plat::Menu> resource = TabManagerMenu();
    plat::Menu* popup = resource ? resource->getSubMenu(0) : nullptr;
    if (!popup) return;
    if (!GetWorkspaceFrames().FrameIsViewType(kSplitAnalysisViewType)) {
        popup->deleteMenu(kCmdCloseTab, plat::MF_BYCOMMAND);
        popup->deleteMenu(kCmdTabsOnTop, plat::MF_BYCOMMAND);
        popup->deleteMenu(0, plat::MF_BYPOSITION);
    } else {
        WorkspaceBuildFrameMenu(popup, this, 1);
    }
    popup->appendSeparator();
    popup->appendMenu(plat::MF_STRING, kCmdAssociation, "设置关联字串...");
    MenuXpInitPopup(this, popup, true, false);
    const std::uint32_t chosen = popup->trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY, at.x, at.y, this);
    if (chosen == 0) return;
    if (chosen == kCmdAssociation) {
        CKtIERelationStrSetDlg dialog(this);
        dialog.m_pPair = &m_pair;
        if (dialog.DoModal() != plat::IDOK) return;
        SetSplitTabCaption(this, parent(), m_pair.caption);
        return;
    }
    if (plat::Window* split = SplitViewOf(this)) GetWorkspaceActivation().ActivateView(split, true);
    WorkspaceRunCommand(chosen);
}

// ----- text download -----

std::string CKtHtmlManView::TextDownloadPath(const std::string& name)
{
    if (!plat::isSafeFileName(name + ".txt")) return {};
    return GetUserDataPath(kFolderSetting) + kOutTxtFolder + "/" + name + ".txt";
}

plat::LParam CKtHtmlManView::OnClickUrl(plat::WParam w, plat::LParam l)
{
    const plat::MsgId click = plat::registerMessage(kClickUrlMessage);
    if (w == click) {
        CloseActiveTab();
        return 1;
    }
    // lParam is an address: only a sender in this process passes one.
    if (!l || plat::Ipc::cameFromOutside(click, w, l)) return 0;
    const std::string& address = *reinterpret_cast<const std::string*>(l);
    const std::size_t p = FindNoCase(address, kTextMarker);
    if (p == std::string::npos || p < 2) return 1;
    if (address.find('&') == std::string::npos) return 0;
    const std::string name = address.substr(address.rfind('&') + 1);
    const std::string source = address.substr(0, p - 1);
    // Only a web source is fetched, into a file named by a single safe name.
    if (!plat::isWebUrl(source)) return 0;
    const std::string path = TextDownloadPath(name);
    if (path.empty() || !plat::makeFileDirs(path)) return 0;
    if (HttpFetchToFile(source, path, false, 0, true).empty()) return 0;
    if (CKtIEView* tab = GetActiveTab()) tab->NavigateTo(path);
    return 1;
}

// ----- messages and commands -----

plat::LParam CKtHtmlManView::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kClickUrlMessage)) return OnClickUrl(w, l);
    if (msg == kMsgLastTabClosed) return reinterpret_cast<plat::LParam>(static_cast<plat::Window*>(NewTab(w != 0)));
    return CKtTabManagerView::onMessage(msg, w, l);
}

bool CKtHtmlManView::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    CKtIEView* tab = GetActiveTab();
    switch (id) {
    case kCmdBrowserBack:
    case kCmdBrowserForward:
    case kCmdBrowserStop:
    case kCmdBrowserRefresh:
        if (tab) tab->send(plat::WM_COMMAND, id, 0);
        return true;
    case kCmdWebFavourites:
        ShowFavoritesMenu();
        return true;
    case kCmdWebAddFavourite:
        AddFavorite();
        return true;
    case kCmdWebGoAddress:
        if (m_barAddress) m_barAddress->GoToTypedAddress();
        return true;
    case kCmdWebPageMenu:
        ShowPageContextMenu(plat::Point{0, 0});
        return true;
    case kCmdFavoritesDialog:
        ShowFavoritesDialog();
        return true;
    case kFavoriteLabelId:
        if (code == plat::STN_CLICKED) AddFavorite();
        return true;
    case kAddressBoxId:
        return true;  // the page's address box: its choices do nothing
    default:
        return CKtTabManagerView::onCommand(id, code, from);
    }
}

bool CKtHtmlManView::onUpdateCommand(plat::CmdUi& ui)
{
    CKtIEView* tab = GetActiveTab();
    bool canBack = false, canForward = false;
    if (tab) tab->GetNavigationState(&canBack, &canForward);
    if (ui.id() == kCmdBrowserBack) {
        ui.enable(canBack);
        return true;
    }
    if (ui.id() == kCmdBrowserForward) {
        ui.enable(canForward);
        return true;
    }
    return CKtTabManagerView::onUpdateCommand(ui);
}
