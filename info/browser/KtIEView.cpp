#include "host/CommandIds.h"
#include "info/browser/KtIEView.h"

#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "controls/OstBaseDialog.h"
#include "dialogs/DlgPrompt.h"
#include "formula/engine/FormulaText.h"
#include "info/DlgKtInfoDataBrowse.h"
#include "info/dialogs/DlgDownloadAttachFile.h"
#include "info/web/KtHtmlManView.h"
#include "info/web/PageLinks.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/FileDialog.h"
#include "platform/ui/Input.h"
#include "platform/web/Browser.h"
#include "platform/web/VisitedPages.h"

#include <algorithm>

namespace {

constexpr const char* kMsgTitleChange = "OnTitleChange";
constexpr const char* kClickUrlMessage = "HTML_MSG_CLICKURL";
constexpr const char* kVisitedPagesFile = "VisitedPages.txt";

plat::ClassRegistration<plat::View, CKtIEView> regIEView("CKtIEView");

} // namespace

// The view's browser window: its events become the view's.
class CKtIEView::Browser : public plat::Browser {
public:
    explicit Browser(CKtIEView& view) : m_view(view) {}

protected:
    void onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel) override
    {
        m_view.OnBeforeNavigate2(url, mainFrame ? 0 : 1, std::string(), {}, std::string(), cancel);
        if (mainFrame && !*cancel) m_view.OnDownloadBegin();
    }
    void onNavigateComplete(const std::string& url) override
    {
        m_view.OnCommandStateChange(kCommandForward, canGoForward());
        m_view.OnCommandStateChange(kCommandBack, canGoBack());
        m_view.OnNavigateComplete2(url);
    }
    void onDocumentComplete(const std::string& url) override
    {
        m_view.OnDownloadComplete();
        m_view.OnDocumentComplete(url);
    }
    void onTitleChange(const std::string& title) override { m_view.OnTitleChange(title); }
    void onNavigateError(const std::string& url, int status, bool* cancel) override
    {
        m_view.OnDownloadComplete();
        m_view.OnNavigateError(url, std::string(), status, cancel);
    }
    plat::Browser* onNewWindow() override { return m_view.OnNewWindow2(); }
    void onProgressChange(int progress, int progressMax) override { m_view.OnProgressChange(progress, progressMax); }

private:
    CKtIEView& m_view;
};

CKtIEView::CKtIEView() = default;

CKtIEView::~CKtIEView()
{
    ForgetDocument();
    destroy();
}

plat::Browser* CKtIEView::GetBrowser() const { return m_pBrowser && m_pBrowser->exists() ? m_pBrowser.get() : nullptr; }

int CKtIEView::onCreate()
{
    // Without the browser engine (tool programs, most tests) the view keeps no browser.
    if (!plat::Browser::engineReady()) return 0;
    if (CKtHtmlManView* manager = GetHtmlManView(); manager && manager->IsRestricted()) m_bRestricted = true;
    // Completed pages go to the program's store of visited pages (the history view lists them).
    if (plat::VisitedPageStore::file().empty())
        plat::VisitedPageStore::setFile(GetUserDataPath(kFolderSetting) + kVisitedPagesFile);
    auto browser = std::make_unique<Browser>(*this);
    browser->setRestricted(m_bRestricted);
    browser->setSilent(m_bSilent);
    browser->setDefaultTextEncoding("GBK");
    browser->setZoomLevel(m_nZoom);
    if (!browser->createBrowser(*this, clientRect(), kBrowserId)) return -1;
    browser->setContextMenuEnabled(!OnShowContextMenu());
    m_pBrowser = std::move(browser);
    return 0;
}

void CKtIEView::onDestroy()
{
    ForgetDocument();
    if (m_pBrowser) m_pBrowser->destroy();
    m_pBrowser.reset();
}

void CKtIEView::onSize(std::uint32_t type, int cx, int cy)
{
    plat::View::onSize(type, cx, cy);
    if (m_pBrowser && m_pBrowser->exists()) m_pBrowser->moveWindow(plat::Rect{0, 0, cx, cy});
}

void CKtIEView::SetSilent(bool silent)
{
    m_bSilent = silent;
    if (m_pBrowser) m_pBrowser->setSilent(silent);
}

void CKtIEView::onInitialUpdate()
{
    // No home page. A view on its own goes offline; the tab manager's tabs load what they are
    // asked for and what their links bring, so they never do.
    if (!GetTabManager() && !IsOffline()) SetOfflineMode(1);
    plat::View::onInitialUpdate();
}

void CKtIEView::NavigateTo(const std::string& url)
{
    m_strProgramUrl = url;
    m_bProgramLoad = true;
    if (plat::Browser* browser = GetBrowser()) browser->navigate(url);
}

void CKtIEView::GetNavigationState(bool* canBack, bool* canForward) const
{
    if (canBack) *canBack = m_bCanGoBack != 0;
    if (canForward) *canForward = m_bCanGoForward != 0;
}

std::string CKtIEView::GetLocationUrl() const
{
    const plat::Browser* browser = GetBrowser();
    return browser ? browser->locationUrl() : std::string();
}

int CKtIEView::GetZoomLevel() const { return m_pBrowser ? m_pBrowser->zoomLevel() : m_nZoom; }

void CKtIEView::SetZoomLevel(int level)
{
    m_nZoom = std::clamp(level, 0, plat::Browser::kZoomLevels - 1);
    if (m_pBrowser) m_pBrowser->setZoomLevel(m_nZoom);
}

void CKtIEView::PrintPage()
{
    if (!m_pDocument) return;
    plat::FileDialog dialog(false, "pdf", "page.pdf", plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                            "PDF (*.pdf)|*.pdf||", this);
    if (dialog.doModal() != plat::IDOK || dialog.getPathName().empty()) return;
    m_pDocument->printToPdf(dialog.getPathName());
}

void CKtIEView::SavePageAs()
{
    if (!m_pDocument) return;
    plat::FileDialog dialog(false, "htm", "page.htm", plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                            "网页 (*.htm;*.html)|*.htm;*.html||", this);
    if (dialog.doModal() != plat::IDOK || dialog.getPathName().empty()) return;
    m_pDocument->savePage(dialog.getPathName());
}

CKtHtmlManView* CKtIEView::GetHtmlManView() const { return dynamic_cast<CKtHtmlManView*>(parent()); }

CKtTabManagerView* CKtIEView::GetTabManager() const { return dynamic_cast<CKtTabManagerView*>(parent()); }

COstBaseDialog* CKtIEView::FindHostDialog() const
{
    CKtTabManagerView* manager = GetTabManager();
    if (!manager) return nullptr;
    for (plat::Window* w = manager->parent(); w; w = w->parent())
        if (auto* dialog = dynamic_cast<COstBaseDialog*>(w)) return dialog;
    return nullptr;
}

CDlgKtInfoDataBrowse* CKtIEView::FindInfoBrowseDialog() const
{
    for (plat::Window* w = parent(); w; w = w->parent())
        if (auto* dialog = dynamic_cast<CDlgKtInfoDataBrowse*>(w)) return dialog;
    return nullptr;
}

CKtBaseView* CKtIEView::GetHostBaseView() const
{
    CKtTabManagerView* manager = GetTabManager();
    return manager ? dynamic_cast<CKtBaseView*>(manager->parent()) : nullptr;
}

bool CKtIEView::IsTrustedNavigation(const std::string& url) const
{
    if (!m_strProgramUrl.empty() && url == m_strProgramUrl) return true;
    const plat::Browser* browser = GetBrowser();
    return browser && IsTrustedPage(browser->locationUrl());
}

bool CKtIEView::IsFilteredAddress(const std::string& url) const
{
    // Keys are compared whole and in their case: only the listed address itself is forbidden.
    for (const auto& [key, value] : plat::profile::sectionEntries(kFilterAddressSection, CPublicData::MainProfilePath()))
        if (key == url) return std::atoi(value.c_str()) != 0;
    return false;
}

void CKtIEView::OnBeforeNavigate2(const std::string& url, std::uint32_t flags, const std::string&,
                                  const std::vector<std::uint8_t>&, const std::string&, bool* cancel)
{
    bool ignored = false;
    if (!cancel) cancel = &ignored;
    if (OfflineRefuses() || IsFilteredAddress(url)) {
        *cancel = true;
        return;
    }
    if (HandlePageLink(nullptr, url, flags, cancel, IsTrustedNavigation(url))) {
        plat::Window* up = parent() ? parent()->parent() : nullptr;
        if (dynamic_cast<CDlgPrompt*>(up)) up->post(plat::WM_COMMAND, plat::IDCANCEL, 0);
        return;
    }
    // A page link of no known verb stays cancelled, but the words below are still read: the
    // report links ("…&KTINFOKTURL&name&kind") have page-link parts too.
    const bool unknownPageLink = *cancel;
    const std::string upper = plat::toUpperAscii(url);
    if (upper.find("CLOSEWINDOW") != std::string::npos) {
        if (CKtHtmlManView* manager = GetHtmlManView()) {
            *cancel = true;
            const plat::MsgId click = plat::registerMessage(kClickUrlMessage);
            manager->post(click, click, 0);
        }
        return;
    }
    if (upper.find("KTINFOKTURL") != std::string::npos) {
        *cancel = true;
        // The dialog fetches over HTTP only; the file is named by the second-to-last part. A
        // link without one ends the dialog before and opens none.
        CDlgDownloadAttachFile::OpenHttpDocument(url);
        return;
    }
    if (upper.find("KTINFOATTATCH") != std::string::npos || upper.find("KTINFOQUICKUPDATE") != std::string::npos ||
        upper.find("KTINFORESERVATION") != std::string::npos) {
        if (CDlgKtInfoDataBrowse* dialog = FindInfoBrowseDialog()) {
            const std::string link = url;
            if (dialog->send(plat::registerMessage(kClickUrlMessage), 0, plat::LParam(&link)) != 0) {
                *cancel = true;
                return;
            }
        }
    }
    if (unknownPageLink) return;
    // Server content of a one-page host: a link the user follows opens in the desktop's browser.
    if (m_bRestricted && !m_bProgramLoad && flags == 0) {
        CKtHtmlManView::OpenLinkOutside(url);
        *cancel = true;
        return;
    }
    if (CKtTabManagerView* manager = GetTabManager()) manager->RecalcPageLayout(plat::Rect{}, 0);
    if (OfflineRefuses()) *cancel = true;
}

bool CKtIEView::OfflineRefuses() const
{
    // Offline, only the program's own loads (its pages, the default page) and the links the user
    // follows still go.
    const plat::Browser* browser = GetBrowser();
    return m_bOffline && !m_bProgramLoad && !(browser && browser->navigationFollowsLink());
}

void CKtIEView::OnNavigateComplete2(const std::string& url)
{
    if (CKtTabManagerView* manager = GetTabManager()) {
        const plat::Browser* browser = GetBrowser();
        manager->SetAddressText(browser ? browser->locationUrl() : url);
    }
}

void CKtIEView::OnStatusTextChange(const std::string& text)
{
    m_strStatusText = text;
    if (text.find("完毕") != std::string::npos || text.find("正在打开网页") != std::string::npos ||
        plat::equalsNoCase(text, m_strTitle))
        m_strStatusText.clear();
}

void CKtIEView::OnCommandStateChange(int command, bool enable)
{
    if (command == kCommandForward) m_bCanGoForward = enable ? 1 : 0;
    else if (command == kCommandBack) m_bCanGoBack = enable ? 1 : 0;
}

void CKtIEView::OnDownloadBegin()
{
    if (CKtTabManagerView* manager = GetTabManager()) manager->SetTabBusy(this, true);
}

void CKtIEView::OnDownloadComplete()
{
    m_bProgramLoad = false;
    if (CKtTabManagerView* manager = GetTabManager()) manager->SetTabBusy(this, false);
}

void CKtIEView::OnTitleChange(const std::string& text)
{
    if (CKtTabManagerView* manager = GetTabManager()) {
        std::string shown = text;
        if (plat::gbkLength(text) > std::size_t(kTabTitleBytes))
            shown = formula::CutTextAtLength(text, kTabTitleBytes) + "...";
        manager->SetTabText(shown, this);
    }
    m_strTitle = text;
    plat::Window* up = parent() ? parent()->parent() : nullptr;
    if (up) up->send(plat::registerMessage(kMsgTitleChange), 0, reinterpret_cast<plat::LParam>(&m_strTitle));
}

plat::Browser* CKtIEView::OnNewWindow2()
{
    if (FindHostDialog() || !parent()) return nullptr;
    auto* view = reinterpret_cast<plat::Window*>(parent()->send(kMsgIEViewNewTab, 0, 0));
    auto* tab = dynamic_cast<CKtIEView*>(view);
    return tab ? tab->GetBrowser() : nullptr;
}

void CKtIEView::OnDocumentComplete(const std::string& url)
{
    if (plat::Window* up = parent()) up->send(kMsgIEViewDocumentComplete, 0, 0);
    CMoreHtmlView::OnDocumentComplete(url);
}

void CKtIEView::OnNavigateError(const std::string&, const std::string&, int status, bool* cancel)
{
    if (cancel) *cancel = true;
    if (plat::Browser::isNetworkFailure(status)) post(plat::registerMessage(kMsgTitleChange), 0, 0);
}

bool CKtIEView::OnShowContextMenu() const { return FindHostDialog() != nullptr; }

std::string CKtIEView::DefaultPagePath() { return GetUserDataPath(kFolderSetting) + kDefaultPageFile; }

int CKtIEView::LoadDefaultPage()
{
    const std::string path = DefaultPagePath();
    if (!plat::fileExists(path)) return 0;
    NavigateTo(path);
    return 1;
}

bool CKtIEView::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    plat::Browser* browser = GetBrowser();
    switch (id) {
    case kCmdBrowserBack:
        if (browser) browser->goBack();
        return true;
    case kCmdBrowserForward:
        if (browser) browser->goForward();
        return true;
    case kCmdBrowserStop:
        if (browser) browser->stop();
        return true;
    case kCmdBrowserRefresh:
        Refresh();
        return true;
    case kCmdWebFavourites:
    case kCmdWebAddFavourite:
    case kCmdWebGoAddress:
        return true;  // the page's; they stop here
    default:
        return CMoreHtmlView::onCommand(id, code, from);
    }
}

bool CKtIEView::onUpdateCommand(plat::CmdUi& ui)
{
    switch (ui.id()) {
    case kCmdBrowserBack:
        ui.enable(m_bCanGoBack != 0);
        return true;
    case kCmdBrowserForward:
        ui.enable(m_bCanGoForward != 0);
        return true;
    case kCmdBrowserStop:
    case kCmdBrowserRefresh:
        ui.enable(true);
        return true;
    default:
        return CMoreHtmlView::onUpdateCommand(ui);
    }
}

plat::LParam CKtIEView::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgTitleChange)) return LoadDefaultPage();
    return CMoreHtmlView::onMessage(msg, w, l);
}

bool CKtIEView::preTranslateMessage(plat::Msg& msg)
{
    const bool ctrl = plat::getKeyState(plat::VK_CONTROL) < 0;
    CKtTabManagerView* manager = GetTabManager();
    if (msg.message == plat::WM_RBUTTONDOWN && (ctrl || (msg.wParam & plat::MK_CONTROL)) && manager) {
        manager->ShowTabContextMenu(plat::getCursorPos());
        return true;
    }
    if (plat::isKeyMessage(msg.message)) {
        if (msg.wParam == plat::VK_ESCAPE) {
            if (COstBaseDialog* dialog = FindHostDialog()) dialog->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
            else if (msg.message == plat::WM_KEYDOWN && manager) manager->RefreshData(1);
            return true;
        }
        // The combinations act on the key going down only (its release would act again).
        const bool shift = plat::getKeyState(plat::VK_SHIFT) < 0;
        if (msg.message == plat::WM_KEYDOWN && ctrl && !shift && msg.wParam == 'N') {
            auto* view = parent() ? reinterpret_cast<plat::Window*>(parent()->send(kMsgIEViewNewTab, 1, 0)) : nullptr;
            if (auto* tab = dynamic_cast<CKtIEView*>(view)) tab->NavigateTo(GetLocationUrl());
            return true;
        }
        if (msg.message == plat::WM_KEYDOWN && ctrl && shift && msg.wParam == 'X') {
            if (manager) manager->ClearActiveTab();
            return true;
        }
    }
    return CMoreHtmlView::preTranslateMessage(msg);
}

std::string ReadInternetShortcutUrl(const std::string& file)
{
    constexpr std::size_t kMaxUrl = 2048;
    std::string url = plat::profile::readString("DEFAULT", "BASEURL", "", file, kMaxUrl);
    if (url.empty()) url = plat::profile::readString("InternetShortcut", "URL", "", file, kMaxUrl);
    return url;
}
