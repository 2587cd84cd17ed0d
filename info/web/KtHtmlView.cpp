#include "info/web/KtHtmlView.h"

#include "host/TopWindows.h"
#include "common/settings/FilterMenuPath.h"
#include "host/IndexStripCodes.h"
#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/UrlText.h"
#include "common/instruments/StockLookup.h"
#include "common/settings/PublicData.h"
#include "dialogs/DlgSelStock.h"
#include "host/CommandIds.h"
#include "host/PageAccess.h"
#include "host/PaneHost.h"
#include "host/WorkspaceActivation.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePages.h"
#include "host/WorkspaceViewKinds.h"
#include "info/KtBrowseWnd.h"
#include "info/web/PageLinks.h"
#include "info/web/SiteControlSite.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/web/Browser.h"
#include "host/TabManagerLock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using formula::FormulaParamInfo;

namespace {

constexpr int kToolBarDragHeightDefault = 20;
constexpr const char* kOptionSection = "选项";
constexpr const char* kToolBarDragHeightKey = "超文本工具条点击高度";
constexpr int kToolBarDragRightGap = 110;
constexpr int kOwnerStripHeight = 20;
constexpr int kBrowserExtraWidth = 20;
constexpr int kClientEdge = 2;
constexpr const char* kMainMenuTitle = "主菜单";
constexpr const char* kTickerStart = "<td id=kt>";
constexpr const char* kTickerEnd = "</td>";
constexpr const char* kMarqueeStart = "<MARQUEE";
constexpr const char* kMarqueeEnd = "</MARQUEE>";
constexpr const char* kNewsFile = "dynnews.ini";
constexpr std::size_t kTickerItems = 10;
constexpr plat::Color kFallingColour = 0x8000;
constexpr plat::Color kRisingColour = 0xFF;
constexpr int kCurrentView = -1;
constexpr std::uint32_t kPickSingle = 0x800;
constexpr std::uint32_t kPickBlock = 0x1000;
constexpr std::uint16_t kAllStocksMarket = 0x1101;

// The home address that the views computed last (shared by every view).
std::string g_homeAddress;

bool IsArrowChar(plat::WParam c) { return c >= 37 && c <= 40; }

std::string WithoutSign(const std::string& text)
{
    return !text.empty() && (text[0] == '+' || text[0] == '-') ? text.substr(1) : text;
}

} // namespace

CKtHtmlView::CKtHtmlView() { m_bDocHook = 1; }

CKtHtmlView::~CKtHtmlView()
{
    ForgetDocument();
    destroy();
}

plat::Browser* CKtHtmlView::GetBrowser() const { return m_pBrowserWnd && m_pBrowserWnd->exists() ? m_pBrowserWnd.get() : nullptr; }

int CKtHtmlView::onCreate()
{
    modifyStyle(plat::WS_BORDER, 0);
    // A process that never set the engine up (the tool programs, most tests) keeps the view
    // without a browser: the navigations asked for are only kept.
    if (!plat::Browser::engineReady()) return 0;
    auto browser = std::make_unique<CKtBrowseWnd>();
    m_pSite = CreateControlSite(*browser);
    if (!browser->createBrowser(*this, clientRect(), kBrowserId)) return -1;
    m_pBrowserWnd = std::move(browser);
    return 0;
}

std::unique_ptr<CSiteControlSite> CKtHtmlView::CreateControlSite(plat::Browser& browser)
{
    return std::make_unique<CSiteControlSite>(browser);
}

void CKtHtmlView::onDestroy()
{
    ForgetDocument();
    if (m_pBrowserWnd) m_pBrowserWnd->destroy();
    m_pBrowserWnd.reset();
}

void CKtHtmlView::onSize(std::uint32_t type, int cx, int cy)
{
    plat::View::onSize(type, cx, cy);
    plat::Browser* browser = GetBrowser();
    if (!browser) return;
    // The client edge goes outside the view and the page's own scroll bar beyond its right.
    browser->moveWindow(plat::Rect{-kClientEdge, -kClientEdge, cx + kClientEdge + kBrowserExtraWidth, cy + kClientEdge});
}

void CKtHtmlView::SetSilent(bool flag)
{
    if (m_pBrowserWnd) m_pBrowserWnd->setSilent(flag);
}

void CKtHtmlView::SetMainMenuTitle()
{
    if (plat::FrameWindow* frame = parentFrame()) frame->setText(kMainMenuTitle);
}

void CKtHtmlView::FocusBrowser()
{
    if (plat::Browser* browser = GetBrowser()) browser->setFocus();
}

void CKtHtmlView::Navigate(const std::string& url)
{
    m_navigations.push_back(url);
    // Before the initial update an address asked for is the one the view shows in place of
    // its home page; the update loads it.
    if (!m_bInitialUpdated) {
        m_strUrl = url;
        m_bUrlAsked = true;
        return;
    }
    Load(url);
}

void CKtHtmlView::Load(const std::string& url)
{
    m_strProgramUrl = url;
    if (plat::Browser* browser = GetBrowser()) browser->navigate(url);
}

void CKtHtmlView::onInitialUpdate()
{
    m_bInitialUpdated = true;
    SetSilent(true);
    // A right-hand panel shows only the page its page names, never the main menu's home page.
    const bool nothingToShow = m_bPanelView && m_strUrl.empty();
    if (!m_pOwnerWnd && !nothingToShow) {
        std::string home = m_strUrl;
        if (home.empty()) {
            AppServices* app = GetAppServices();
            home = app ? app->GetProfileString(kHomePageSection, kHomePageKey, "") : std::string();
            if (home.empty()) home = GetUserDataPath(kFolderSelfMenu) + kHomePageFile;
        }
        g_homeAddress = home;
        ShowFirstPage(g_homeAddress);
        m_bHomeShown = 1;
    } else if (!m_strUrl.empty()) {
        ShowFirstPage(m_strUrl);
    }
    m_menuManager.Init(this, kMainMenuAreaSection, kMenuModeMainMenu);
}

void CKtHtmlView::ShowFirstPage(const std::string& url)
{
    // An address the host asked for before the update is kept once.
    if (!(m_bUrlAsked && url == m_strUrl)) m_navigations.push_back(url);
    Load(url);
}

bool CKtHtmlView::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id < kMenuCommandFirst || id > kMenuCommandLast) return plat::View::onCommand(id, code, from);
    if (!WorkspaceHasFrame() || m_bInCommand) return true;
    m_bInCommand = true;
    if (id == kCmdBack) {
        if (plat::MdiFrame* main = GetMainFrameWindow()) main->mdiNext();
        WorkspaceRefreshCodeLists();
    } else {
        GetWorkspaceViewKinds().RunViewKindFrameCommand(kCurrentView, id);
    }
    m_bInCommand = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Keyboard and mouse

bool CKtHtmlView::HandleMouseDrag(const plat::Msg& msg)
{
    plat::MdiFrame* main = GetMainFrameWindow();
    plat::Window* target = m_nDragMode == kDragOwnerStrip ? m_pOwnerWnd : static_cast<plat::Window*>(main);
    if (!target || !target->exists()) return false;
    plat::Rect strip = windowRect();
    if (m_nDragMode == kDragToolBar) {
        const int height = plat::profile::readInt(kOptionSection, kToolBarDragHeightKey, kToolBarDragHeightDefault,
                                                  GetFilterMenuCfgPath());
        strip.bottom = strip.top + height;
        strip.right -= kToolBarDragRightGap;
    } else if (m_nDragMode == kDragOwnerStrip) {
        strip.bottom = strip.top + kOwnerStripHeight;
    }
    const bool inside = m_nDragMode == kDragWhole || strip.contains(msg.pt);
    if (!inside) return false;
    if (msg.message == plat::WM_LBUTTONDBLCLK) {
        if (m_nDragMode == kDragOwnerStrip || !main) return false;
        main->show(main->isZoomed() ? plat::SW_RESTORE : plat::SW_SHOWMAXIMIZED);
        return false;
    }
    if (m_nDragMode != kDragOwnerStrip && main && main->isZoomed()) return false;
    target->post(plat::WM_NCLBUTTONDOWN, plat::HTCAPTION, plat::makeLParam(msg.pt.x, msg.pt.y));
    return false;
}

void CKtHtmlView::ForwardChar(const plat::Msg& msg)
{
    WorkspaceSendToFrame(msg.message, msg.wParam, msg.lParam);
}

bool CKtHtmlView::preTranslateMessage(plat::Msg& msg)
{
    if (m_bForwardFunctionKeys && msg.message == plat::WM_KEYDOWN && msg.wParam >= plat::VK_F1
        && msg.wParam <= plat::VK_F12) {
        if (plat::Window* page = PageWindowOf(WorkspaceCurrentPage())) {
            GetWorkspaceActivation().ActivatePage(page, 1);
            page->send(plat::WM_KEYDOWN, msg.wParam, msg.lParam);
        }
    }
    const bool keyboard = plat::isKeyMessage(msg.message);
    if (m_pOwnerWnd || !keyboard) {
        switch (msg.message) {
        case plat::WM_CHAR:
            ForwardChar(msg);
            return true;
        case plat::WM_LBUTTONDOWN:
        case plat::WM_LBUTTONDBLCLK:
            if (m_nDragMode != kDragNone) HandleMouseDrag(msg);
            return false;
        case plat::WM_RBUTTONDOWN:
        case plat::WM_RBUTTONUP:
            return true;  // no context menu of the browser
        default:
            return plat::View::preTranslateMessage(msg);
        }
    }
    if (msg.message == plat::WM_KEYDOWN) {
        plat::Browser* browser = GetBrowser();
        switch (msg.wParam) {
        case plat::VK_ESCAPE:
            if (browser) browser->goBack();
            return true;
        case plat::VK_LEFT:
        case plat::VK_UP:
            if (browser) browser->tabFocus(false);
            return true;
        case plat::VK_RIGHT:
        case plat::VK_DOWN:
            if (browser) browser->tabFocus(true);
            return true;
        default: break;
        }
    }
    if (msg.message == plat::WM_CHAR && msg.wParam != '\r' && msg.wParam != 27 && !IsArrowChar(msg.wParam)) {
        if (NoTextInputActive(GetBrowser())) {
            ForwardChar(msg);
            return true;
        }
        return false;
    }
    return plat::View::preTranslateMessage(msg);
}

bool CKtHtmlView::NoTextInputActive(const plat::Browser* document) { return !document || !document->textInputFocused(); }

// ---------------------------------------------------------------------------------------------
// Navigation

std::string CKtHtmlView::ExtractCommandArgument(const std::string& address, const std::string& name, char separator)
{
    std::size_t p = std::string::npos;
    if (separator == '-') {
        p = address.find('?');
        if (p == std::string::npos) p = address.find('/');
    } else {
        p = address.find(separator);
    }
    if (p == std::string::npos) return {};
    const std::string rest = address.substr(p + 1);
    if (name.empty()) return rest;
    if (rest.size() < name.size() || !plat::equalsNoCase(std::string_view(rest).substr(0, name.size()), name)) return {};
    return rest.substr(name.size());
}

std::string CKtHtmlView::GetFirstQueryWord(const std::string& address)
{
    const std::size_t amp = address.find('&');
    if (amp == std::string::npos) return {};
    const std::string first = address.substr(0, amp);
    const std::size_t q = first.find('?');
    if (q == std::string::npos) return {};
    std::string word = first.substr(q + 1);
    word = word.substr(0, word.find('?'));
    if (!word.empty()) word.pop_back();
    return word;
}

bool CKtHtmlView::IsTrustedNavigation(const std::string& url) const
{
    if (!m_strProgramUrl.empty() && url == m_strProgramUrl) return true;
    const plat::Browser* browser = GetBrowser();
    return browser && IsTrustedPage(browser->locationUrl());
}

void CKtHtmlView::OnBeforeNavigate2(const std::string& url, std::uint32_t flags, const std::string& targetFrame,
                                    const std::vector<std::uint8_t>& postData, const std::string& headers, bool* cancel)
{
    m_heardNavigations.push_back(url);
    bool ignored = false;
    if (!cancel) cancel = &ignored;
    const bool trusted = IsTrustedNavigation(url);
    if (HandlePageLink(&m_menuManager, url, flags, cancel, trusted)) return;
    if (m_pOwnerWnd && !plat::equalsNoCase(url, m_strUrl)) {
        if (m_pOwnerWnd->send(plat::registerMessage(kHtmlClickUrlMsg), 0, plat::LParam(url.c_str())) != 0) {
            *cancel = true;
            return;
        }
    }
    auto* owner = dynamic_cast<CHtmlPageOwner*>(m_pOwnerWnd);
    const std::string express = ExtractCommandArgument(url, kExpressCommandWord, '-');
    if (!express.empty()) {
        *cancel = true;
        if (!trusted)
            LogRefusedPageCommand(kExpressCommandWord, url);
        else if (owner)
            owner->OnExpressCommand(express);
        return;
    }
    const std::string word = GetFirstQueryWord(url);
    const bool addUser = plat::equalsNoCase(word, std::string(kAddUserCommandWord) + "=");
    const bool connect = plat::equalsNoCase(word, kHttpConnectCommandWord);
    const bool downIndex = plat::equalsNoCase(word, kDownIndexCommandWord);
    if ((addUser || connect || downIndex) && !trusted) {
        LogRefusedPageCommand(addUser ? kAddUserCommandWord : word, url);
        *cancel = true;
        return;
    }
    if (addUser) {
        const std::string query = ExtractCommandArgument(url, std::string(), '?');
        if (!query.empty() && owner) owner->OnAddUserCommand(query);
        *cancel = true;
    } else if (connect) {
        WorkspaceRunCommand(kCmdHttpConnect);
        *cancel = true;
    } else {
        *cancel = downIndex;
    }
}

void CKtHtmlView::NotifyOwnerDocument(bool notFound)
{
    if (!m_pOwnerWnd || !m_pOwnerWnd->exists()) return;
    const plat::MsgId m = plat::registerMessage(kHtmlClickUrlMsg);
    m_pOwnerWnd->send(m, m, notFound ? m + 1 : m);
}

void CKtHtmlView::OnDocumentComplete(const std::string& url)
{
    CMoreHtmlView::OnDocumentComplete(url);
    // A new page has neither ticker nor marquee: what was asked for goes in again (asked before
    // the engine had the page, the marquee would stay empty: it is asked once, two seconds after
    // the strip is made).
    if (!m_strShownTicker.empty()) ShowIndexTickerText();
    if (!m_strShownMarquee.empty()) ShowNewsMarqueeText();
    NotifyOwnerDocument(false);
}

void CKtHtmlView::OnNavigateError(const std::string& url) { NotifyOwnerDocument(true); }

// ---------------------------------------------------------------------------------------------
// Code commands

int CKtHtmlView::OpenCodeCommand(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t at = text.find(';', from);
        const std::string piece = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (!piece.empty()) pieces.push_back(piece);
        if (at == std::string::npos) break;
        from = at + 1;
    }
    if (pieces.empty() || !WorkspaceHasFrame()) return 0;
    const int k = std::atoi(pieces[0].c_str());
    const bool hasFlags = pieces.size() >= 2;
    const std::uint32_t t2 = hasFlags ? std::uint32_t(std::strtoul(pieces[1].c_str(), nullptr, 10)) : 0;
    FormulaParamInfo record;
    record.first = k;
    bool chosen = false;
    PageAccess* page = nullptr;
    auto pick = [&](std::uint32_t option) {
        CDlgSelStock picker(GetMainFrameWindow());
        picker.m_nOption = option;
        picker.m_pRecord = &record;
        return picker.DoModal() == plat::IDOK;
    };
    switch (k) {
    case 96:
    case 36:
    case 105:
        record.second = hasFlags ? (t2 & 0xFFFF) : 0x30;
        chosen = pick(kPickSingle);
        break;
    case 130:
    case 256:
    case 272: {
        if (k == 272)
            record.second = hasFlags ? (t2 | 0x100) : 0x140;
        else
            record.second = hasFlags ? (t2 | 0x8000) : 0x8100;
        record.market = kAllStocksMarket;
        if (!pick(kPickBlock)) break;
        const bool multi = k == 256 || (k == 272 && (record.second & 0xFF) == 0x4A);
        if (multi) {
            std::memset(record.code, 0, sizeof record.code);
            record.market = 0;
            PageAccess* outer = GetWorkspaceViewKinds().OpenViewKindPage(kCmdMultiStock);
            page = outer ? PageAccessOf(outer->GetInnerView()) : nullptr;
            if (!page) return 0;
        } else {
            page = GetWorkspaceViewKinds().OpenViewKindPage(kViewReport);
        }
        chosen = true;
        break;
    }
    case 80:
        if (hasFlags) {
            record.second = t2;
            chosen = true;
        }
        break;
    default: break;
    }
    if (!chosen && k >= 16 && k <= 34) {
        if (const StockUserInfo* index = GetIndexStock(k)) {
            record.market = index->key.market;
            const std::string code = index->key.codeText();
            std::memcpy(record.code, code.data(), std::min(code.size(), sizeof record.code));
            chosen = true;
        }
    }
    if (!chosen) return 0;
    m_codeInfo = record;
    if (!page) page = GetWorkspaceViewKinds().OpenViewKindPage(kCurrentView);
    if (!page) return 0;
    page->PagePane()->CreateViewObjects(&record, 1, 1, 0, 0);
    page->PagePane()->RecalcPageLayout(plat::Rect{}, -1);
    page->PageWindow()->invalidate(true);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Status strip pages

std::string CKtHtmlView::BuildIndexTickerText(const std::vector<DrawIndexInfo>& items)
{
    std::string out;
    const std::size_t n = std::min(items.size(), kTickerItems);
    for (std::size_t i = 0; i < n; ++i) {
        const DrawIndexInfo& item = items[i];
        const std::string& text = item.text;
        const char sign = text.empty() ? '\0' : text[0];
        // The texts come from the quote servers: they go into the page as text only.
        const std::string bare = HtmlEscapeText(WithoutSign(text));
        switch (i % 5) {
        case 0: out += HtmlEscapeText(text); break;
        case 1: {
            plat::Color colour = 0;
            if (sign == '-')
                colour = kFallingColour;
            else if (item.colour)
                colour = item.colour->crColor;
            else if (sign == '+')
                colour = kRisingColour;
            char head[64];
            std::snprintf(head, sizeof head, "<span style=\"color:#%02x%02x%02x\"> ", unsigned(colour & 0xFF),
                          unsigned((colour >> 8) & 0xFF), unsigned((colour >> 16) & 0xFF));
            out += head + bare;
            break;
        }
        case 2: out += std::string(sign == '+' ? "▲" : sign == '-' ? "▼" : "") + bare + "</span>"; break;
        case 3: break;
        default: out += bare; break;
        }
    }
    return out;
}

int CKtHtmlView::ShowIndexTicker(const std::vector<DrawIndexInfo>& items)
{
    m_strShownTicker = BuildIndexTickerText(items);
    ShowIndexTickerText();
    return 0;
}

void CKtHtmlView::ShowIndexTickerText()
{
    m_nTickerWritten = 0;
    SetInnerHtmlBetween(m_strShownTicker, kTickerStart, kTickerEnd, [this](int written) { m_nTickerWritten = written; });
}

void CKtHtmlView::ShowNewsMarqueeText()
{
    m_nMarqueeWritten = 0;
    SetInnerHtmlBetween(m_strShownMarquee, kMarqueeStart, kMarqueeEnd, [this](int written) { m_nMarqueeWritten = written; });
}

bool CKtHtmlView::BuildNewsMarqueeText(std::string* text)
{
    const std::string file = GetUserDataPath(kFolderSetting) + kNewsFile;
    if (!plat::fileExists(file)) return false;
    std::string out;
    for (const std::string& section : plat::profile::sectionNames(file)) {
        std::vector<std::string> values;
        for (const std::string& key : plat::profile::keyNames(section, file))
            values.push_back(plat::profile::readString(section, key, "", file));
        if (values.size() < 2) continue;
        // The news texts come from the servers: escaped before they join the page.
        out += HtmlEscapeText(values[0]) + " " + HtmlEscapeText(values[1]);
        if (values.size() >= 3) out += " " + HtmlEscapeText(values[2]);
    }
    if (text) *text = out;
    return true;
}

int CKtHtmlView::ShowNewsMarquee()
{
    std::string text;
    if (!BuildNewsMarqueeText(&text)) return 0;
    m_strShownMarquee = text;
    ShowNewsMarqueeText();
    return 1;
}

void CKtHtmlView::LockTabManager() { ::LockTabManager(); }
void CKtHtmlView::UnlockTabManager() { ::UnlockTabManager(); }

void RegisterHtmlViewClasses() { plat::ClassRegistry::add<plat::View, CKtHtmlView>("CKtHtmlView"); }
