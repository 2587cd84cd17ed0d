#include "info/ViewInfo.h"
#include "info/WindowHelpers.h"

#include "chart/figures/TechAnalysisObj.h"
#include "chart/objects/KtRequest.h"
#include "common/BitmapExport.h"
#include "common/FolderBuilder.h"
#include "common/InfoPaths.h"
#include "common/UrlText.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/IniFile.h"
#include "controls/grid/GridPaintSupport.h"
#include "formula/data/DragDataInfo.h"
#include "host/RequestChannel.h"
#include "info/UserDefInfo.h"
#include "host/CommandIds.h"
#include "host/KeyBindings.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePopups.h"
#include "info/ClientHandler.h"
#include "info/InfoListing.h"
#include "info/InfoTextCtrl.h"
#include "info/dialogs/DlgDownloadAttachFile.h"
#include "info/resources/InfoMenuResources.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Font.h"
#include "platform/system/Http.h"
#include "platform/web/Browser.h"
#include "view/OstCoolTab.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kWaitText = "数据传输中,请稍候...";
constexpr const char* kExportFailed = "导出文件失败!";
constexpr std::uint32_t kListWindowId = 257;
constexpr std::size_t kMaxOneLineAddress = 256;
// Shows the page's tab strip.
constexpr int kInfoTabStripShow = 16;

struct InfoTextAnswer {
    std::string address;
    std::string text;
    int status = 0;  // 0 text, 1 the address could not be read, 2 no such file
};

plat::MsgId InfoTextLoadedMessage() { return plat::registerMessage("Orvex Info Text Loaded"); }
// The command-failure text of the class library's strings.
std::string CommandFailedText()
{
    constexpr std::uint32_t kIdsCommandFailed = 61705;
    return plat::resources::string(kIdsCommandFailed).value_or("命令失败。");
}

// Each line of the answer followed by "\r", as the text viewer shows it.
std::string InfoTextLines(const std::string& body)
{
    std::string out;
    out.reserve(body.size() + 16);
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out += line;
        out += '\r';
        start = end + 1;
    }
    return out;
}

bool StartsWithNoCase(const std::string& text, const char* head)
{
    const std::size_t n = std::strlen(head);
    return text.size() >= n && plat::equalsNoCase(text.substr(0, n), head);
}

// The first "%s" replaced by the value, taken literally (the value is never a format).
std::string ReplaceFirstPlaceholder(std::string text, const std::string& value)
{
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

std::string TrimBlanks(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && s[start] == ' ') ++start;
    return s.substr(start);
}

// An address the page may open: http(s), or a www address (made http).
std::string OpenableAddress(const std::string& url)
{
    const std::string scheme = GetUrlScheme(url);
    if (scheme == "http" || scheme == "https") return url;
    if (StartsWithNoCase(url, "www")) return "http://" + url;
    return {};
}

std::string RgbText(plat::Color c)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "RGB(%i,%i,%i)", int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    return buf;
}

void SetRecordCode(formula::FormulaParamInfo& record, const CodeInfo& code)
{
    record.market = code.market;
    std::memcpy(record.code, code.code, sizeof record.code);
}

CodeInfo RecordCode(const formula::FormulaParamInfo& record)
{
    CodeInfo code;
    code.market = record.market;
    std::memcpy(code.code, record.code, sizeof code.code);
    return code;
}

}  // namespace

namespace {
const plat::ClassRegistration<plat::View, CViewInfo> g_viewInfoRegistration("CViewInfo");
}  // namespace

CViewInfo::CViewInfo() = default;

CViewInfo::~CViewInfo()
{
    if (m_loader.joinable()) m_loader.join();
    destroy();
}

void CViewInfo::LayoutPanes(int mode)
{
    m_ayLayoutModes.push_back(mode);
    if (mode == 1 && m_pTabStrip && m_pTabStrip->exists() && m_pTabStrip->IsListMode())
        m_pTabStrip->moveWindow(plat::Rect{0, 0, 0, 0});
}

// ----- the code record -----

void CViewInfo::SetPageCode(int firstInt, int pageKind, const CodeInfo& code)
{
    m_currentCode.first = firstInt;
    m_currentCode.second = pageKind;
    SetRecordCode(m_currentCode, code);
    m_bHasCode = true;
}

CodeInfo CViewInfo::GetPageCodeInfo() const { return RecordCode(m_currentCode); }

void CViewInfo::SetCurrentCode(const formula::FormulaParamInfo* record)
{
    CViewCutPage::SetCurrentCode(record);
    if (record) m_bHasCode = true;
    UpdatePageTabs();
    ClearItems(0);
}

void CViewInfo::SetCurrentCode(int firstInt, int pageKind, const CodeInfo& code)
{
    formula::FormulaParamInfo record = m_currentCode;
    record.first = firstInt;
    record.second = pageKind;
    SetRecordCode(record, code);
    SetCurrentCode(&record);
}

int CViewInfo::GetPageCodes(const CodeInfo* code, std::uint32_t flags)
{
    if (!code) return 0;
    m_strKeyPattern = kInfoF10KeyPattern;
    m_items.clear();
    SetRecordCode(m_currentCode, *code);
    m_bHasCode = true;
    if (GetPageKind() == kInfoPageBrowser || GetPageKind() == kInfoPageText) {
        LoadUrl(nullptr);
        return 0;
    }
    ClearItems(0);
    m_currentCode.second = kInfoPageF10;
    if ((flags & 0xFFFF) != 0) SendPageRequest();
    return 1;
}

StockUserInfo* CViewInfo::GetCurrentStock(int flag, int ignored)
{
    if (m_bHasCode && !GetCurrentPane()) {
        const CodeInfo code = GetPageCodeInfo();
        if (!code.codeText().empty())
            if (StockUserInfo* stock = FindStockByCodeInfo(&code, false)) return stock;
    }
    return CViewCutPage::GetCurrentStock(flag, ignored);
}

int CViewInfo::ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t, std::intptr_t)
{
    return GetPageCodes(stock ? &stock->key : nullptr, flags);
}

std::string CViewInfo::GetTitleText()
{
    if (TestViewStyle(kViewStyleBasicInfo)) return "基本面分析";
    if (GetPageKind() == kInfoPageBrowser) return "浏览器";
    if (m_strTitle.empty()) return "信息浏览";
    return m_strTitle;
}

int CViewInfo::UpdatePageTabs()
{
    // The framework keeps no tabs in view mode 2.
    if (IsViewMode(2)) return 0;
    RegisterInfoMenuResources();
    if (COstCoolTab* strip = GetTabCtrl(); strip && strip->GetItemCount() > 0) {
        strip->SetCurSel(-1);
        return 1;
    }
    COstCoolTab* strip = ShowTabStrip(0, nullptr);
    if (!strip) return 0;
    FormulaTabs().AddFromMenu(IDR_MENU_INFO_PAGE_TABS, strip, nullptr);
    if (strip->GetItemCount() > 0) ShowTabStrip(kInfoTabStripShow, strip);
    return 1;
}

// ----- addresses and the browser -----

int CViewInfo::OpenUrl(const std::string& url, int kind)
{
    if (!url.empty()) m_ayOpenedUrls.push_back(url);
    m_nOpenKind = kind;
    m_currentCode.first = kInfoFirstIntAddress;
    if (GetPageKind() != kInfoPageText) m_currentCode.second = kInfoPageBrowser;
    m_bHasCode = true;
    LoadUrl(&url);
    return 1;
}

void CViewInfo::LoadUrl(const std::string* url)
{
    if (!url) {
        LoadIntoBrowser({}, m_bBrowserRestricted);
        return;
    }
    // The page's own files (written by ShowText) open restricted; web addresses as they are.
    if (!m_strHtmlFile.empty() && *url == m_strHtmlFile) {
        LoadIntoBrowser(*url, true);
        return;
    }
    const std::string address = OpenableAddress(*url);
    if (address.empty()) {
        LoadIntoBrowser({}, m_bBrowserRestricted);
        return;
    }
    // An address is shown in the browser, not in the text control.
    m_nHtmlMode = 1;
    LoadIntoBrowser(address, false);
}

void CViewInfo::OpenLocalPage(const std::string& path)
{
    m_strHtmlFile = path;
    m_nHtmlMode = 1;
    OpenUrl(path, 0);
}

bool CViewInfo::TakeProgramLink(plat::WindowId page, const std::string& url)
{
    const std::string upper = plat::toUpperAscii(url);
    if (upper.find("KTINFO") == std::string::npos) return false;
    // A report's document goes to the download dialog, which fetches and opens it; the page's
    // owner (a frame, a notice dialog) has no use for it.
    if (upper.find("KTINFOKTURL") != std::string::npos) {
        CDlgDownloadAttachFile::OpenHttpDocument(url);
        return true;
    }
    // The other program links (attachments, upgrade, reservation) go to the page's owner.
    plat::Window* view = plat::Window::fromId(page);
    if (plat::Window* owner = view ? view->parent() : nullptr) {
        std::string link = url;
        owner->send(plat::registerMessage(kMsgHtmlClickUrl), 0, reinterpret_cast<plat::LParam>(&link));
    }
    return true;
}

void CViewInfo::LoadIntoBrowser(const std::string& address, bool restricted)
{
    if (!exists()) return;
    if (!m_pHandler) m_pHandler = std::make_unique<ClientHandler>();
    // A browser of the other kind goes; the page makes the one it needs.
    if (m_pHandler->GetBrowser() && !address.empty() && restricted != m_bBrowserRestricted) m_pHandler->CloseBrowser();
    if (!address.empty()) m_strBrowserAddress = address;
    if (m_pHandler->GetBrowser()) {
        if (!address.empty()) m_pHandler->LoadURL(address);
        ShowPane();
        return;
    }
    ClientBrowserSettings settings;
    settings.restricted = restricted;
    settings.takeLink = [self = id()](const std::string& url) { return TakeProgramLink(self, url); };
    const plat::Rect rect = m_rcLayout.isEmpty() ? clientRect() : m_rcLayout;
    if (m_pHandler->CreateBrowser(*this, rect, address, settings)) m_bBrowserRestricted = restricted;
    ShowPane();
}

void CViewInfo::SetOpenKind(int kind)
{
    m_nOpenKind = kind;
    if (exists()) Layout(plat::Rect {});
}

plat::Rect CViewInfo::PaneRect()
{
    if (!exists()) return {};
    // The view rectangle in device units: the client area without the page's tab strip.
    plat::Rect rc = clientRect();
    CalcLayoutRect(&rc);
    return rc;
}

void CViewInfo::Layout(const plat::Rect& rect)
{
    if (!rect.isEmpty()) m_rcLayout = rect;
    const plat::Rect view = PaneRect();
    const plat::Rect area = m_rcLayout.isEmpty() ? view : m_rcLayout;
    if (m_pHandler) m_pHandler->MoveBrowser(plat::Rect {0, 0, area.width(), area.height()});
    if (m_pTextCtrl && m_pTextCtrl->exists()) m_pTextCtrl->moveWindow(exists() ? view : area);
    if (m_pListWindow && m_pListWindow->exists() && m_bListMode) {
        // The list takes the upper part, the viewer the rest.
        const plat::Rect all = exists() ? view : area;
        const int listHeight = all.height() / 3;
        m_pListWindow->moveWindow(plat::Rect {all.left, all.top, all.right, all.top + listHeight});
        if (m_pTextCtrl && m_pTextCtrl->exists())
            m_pTextCtrl->moveWindow(plat::Rect {all.left, all.top + listHeight, all.right, all.bottom});
    }
    ShowPane();
}

bool CViewInfo::BrowserShown() const
{
    return m_nHtmlMode == 1 && m_pHandler && m_pHandler->GetBrowser();
}

std::string CViewInfo::GetTextOnScreen() const
{
    if (BrowserShown() || !m_pTextCtrl || !m_pTextCtrl->exists()) return {};
    return m_pTextCtrl->text();
}

void CViewInfo::ShowPane()
{
    plat::Browser* browser = m_pHandler ? m_pHandler->GetBrowser() : nullptr;
    const bool html = BrowserShown();
    if (browser) browser->show(html ? plat::SW_SHOW : plat::SW_HIDE);
    if (m_pTextCtrl && m_pTextCtrl->exists()) m_pTextCtrl->show(html ? plat::SW_HIDE : plat::SW_SHOW);
}

int CViewInfo::onCreate()
{
    if (CViewCutPage::onCreate() == -1) return -1;
    // Outside an active container the page's tab strip is there, hidden.
    if (!IsViewActive()) ShowTabStrip(0, nullptr);
    return 0;
}

void CViewInfo::onSize(std::uint32_t type, int cx, int cy)
{
    CViewCutPage::onSize(type, cx, cy);
    Layout(plat::Rect {0, 0, cx, cy});
}

void CViewInfo::ReleasePanes()
{
    m_items.clear();
    if (m_pTextCtrl) m_pTextCtrl->destroy();
    m_pTextCtrl.reset();
    if (m_pListWindow) m_pListWindow->destroy();
    m_pListWindow.reset();
    m_pFocusWindow = nullptr;
    m_listRecords.clear();
}

void CViewInfo::onDestroy()
{
    if (m_pHandler) m_pHandler->CloseBrowser();
    // The base releases the panes with the drawing objects.
    CViewCutPage::onDestroy();
}

void CViewInfo::ReleaseDrawObjects()
{
    ReleasePanes();
    CViewCutPage::ReleaseDrawObjects();
}

void CViewInfo::onInitialUpdate() { SetScrollSizes(0, 0, 1); }

int CViewInfo::CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
                                 int forceIntraday)
{
    const int result = CViewCutPage::CreateViewObjects(record, create, notifyFrame, extra, forceIntraday);
    if (GetPageKind() == kInfoPageBrowser) LoadUrl(nullptr);
    if (GetFirstInt() == kInfoFirstIntAddress && GetPageKind() == kInfoPageText) {
        LoadUrl(nullptr);
        SetOpenKind(0);
        ShowText(std::string(), -1, nullptr);
    }
    return result;
}

void CViewInfo::BuildContextMenu(std::uint32_t, int x, int y)
{
    if (GetPageKind() == kInfoPageBrowser || GetPageKind() == kInfoPageText) return;
    if (m_bListMode && m_pListWindow && m_pFocusWindow == m_pListWindow.get()) {
        RegisterInfoMenuResources();
        std::optional<plat::Menu> menu = plat::resources::menu(IDR_MENU_INFO_LIST);
        plat::Menu* popup = menu ? menu->getSubMenu(0) : nullptr;
        if (!popup) return;
        m_nLastContextMenu = int(IDR_MENU_INFO_LIST);
        TrackPopup(this, x, y, popup, WorkspaceOwner(), 0, 0);
        return;
    }
    if (m_pTextCtrl && m_pTextCtrl->exists()) {
        m_pTextCtrl->setFocus();
        m_nLastContextMenu = int(kTextWindowId);
        m_pTextCtrl->ShowContextMenu(x, y);
    }
}

// ----- texts -----

void CViewInfo::EnsureTextCtrl()
{
    if (m_pTextCtrl && m_pTextCtrl->exists()) {
        m_pTextCtrl->ApplyInfoColours();
        return;
    }
    if (!exists()) return;
    auto ctrl = std::make_unique<CInfoTextCtrl>(this);
    if (!ctrl->Create(plat::Rect {0, 0, 80, 100}, *this, plat::WS_CHILD | plat::WS_VISIBLE, kTextWindowId)) return;
    m_pTextCtrl = std::move(ctrl);
    Layout(plat::Rect {});
}

void CViewInfo::LoadTextFromUrl(const std::string& address)
{
    EnsureTextCtrl();
    if (!m_pTextCtrl || address.empty()) return;
    // Only web addresses are fetched.
    const std::string scheme = GetUrlScheme(address);
    if (scheme != "http" && scheme != "https") return;
    if (m_loader.joinable()) m_loader.join();
    m_strLoadedAddress = address;
    const plat::WindowId self = id();
    m_loader = std::thread([self, address] {
        plat::HttpOptions options;
        options.maxBodyBytes = kMaxTextBytes;
        options.totalTimeoutMs = 30000;
        const plat::HttpResponse answer = plat::httpGet(address, options);
        auto result = std::make_unique<InfoTextAnswer>();
        result->address = address;
        if (answer.error != plat::HttpError::None)
            result->status = 1;
        else if (!answer.ok())
            result->status = 2;
        else
            result->text = InfoTextLines(plat::isValidUtf8(answer.body) ? answer.body : plat::fromGbk(answer.body));
        plat::postMessage(self, InfoTextLoadedMessage(), 0, std::move(result));
    });
}

void CViewInfo::ShowNoInfo()
{
    // A text still on its way was asked for another instrument.
    m_strLoadedAddress.clear();
    EnsureTextCtrl();
    ShowText(kNoInfoText, 0, nullptr);
}

std::string CViewInfo::GetHtmlFilePath() const
{
    const std::string folder = GetUserDataPath(kFolderHtml);
    if (m_bHasCode && GetPageKind() > 0) return folder + std::to_string(GetPageKind()) + ".htm";
    return folder + "content.htm";
}

void CViewInfo::ShowText(const std::string& text, int html, const std::string* title)
{
    const std::string path = GetHtmlFilePath();
    const bool looksHtml = text.size() >= 4 && text[0] == '<' && (text[1] == 'P' || text[1] == 'p');
    const bool isAddress = text.size() >= 5 && (StartsWithNoCase(text, "http") || StartsWithNoCase(text, "www"));
    const bool oneLine = text.find("\r\n") == std::string::npos ||
                         text.find("\r\n") + 2 >= text.size();  // a trailing line end splits nothing
    const bool oneLineAddress = isAddress && text.size() < kMaxOneLineAddress && oneLine;
    m_nHtmlMode = (looksHtml || oneLineAddress) ? 1 : (html == -1 ? 0 : html);
    if (m_nHtmlMode == 1 && isAddress) {
        OpenUrl(text, 0);
        return;
    }
    if (m_nHtmlMode == 1) {
        std::string page = "<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n";
        if (const plat::Font* font = gridpaint::NamedFont(kInfoFontName)) {
            const plat::LogFont& lf = font->logFont();
            page += "<BASEFONT face=" + lf.faceName + " size=" + std::to_string(std::abs(lf.height) - 12) + " >";
        }
        page += "</HEAD>";
        if (title) page += "<title>" + *title + "</title>";
        page += "<BODY text=" + RgbText(gridpaint::NamedColour(kInfoTextColourName, plat::rgb(212, 212, 127))) +
                " bgColor=" + RgbText(gridpaint::NamedColour(kInfoBackColourName, plat::rgb(0, 0, 0))) + " ></body>";
        page += text;
        // A file that cannot be written leaves the page as it was.
        if (!plat::writeFileAtomic(path, page)) return;
        m_strHtmlFile = path;
        OpenUrl(path, 0);
        return;
    }
    if (!m_pTextCtrl || !m_pTextCtrl->exists()) return;
    Layout(plat::Rect {});
    m_strShownText = text;
    m_pTextCtrl->SetInfoText(text);
}

void CViewInfo::GetText(std::string* text, int* html) const
{
    if (text) text->clear();
    if (html) *html = m_nHtmlMode;
    if (!text) return;
    if (m_nHtmlMode == 0) {
        if (m_pTextCtrl && m_pTextCtrl->exists()) *text = m_pTextCtrl->text();
        return;
    }
    // A web address has no text of its own; a local page gives its file.
    if (m_strHtmlFile.empty() || m_strBrowserAddress != m_strHtmlFile) return;
    std::string bytes;
    if (plat::readFile(m_strHtmlFile, bytes)) *text = bytes;
}

void CViewInfo::ClearItems(int)
{
    if (m_pTextCtrl && m_pTextCtrl->exists()) m_pTextCtrl->send(kMsgInfoTextClear, kMsgInfoTextClear, 0);
}

// ----- requests and answers -----

std::unique_ptr<std::vector<std::uint8_t>> CViewInfo::BuildRequest(std::uint8_t serial, int* outLength)
{
    if (outLength) *outLength = 0;
    if (!WorkspaceHasFrame()) return nullptr;
    std::uint16_t type = 0;
    std::string key;
    const CodeInfo code = GetPageCodeInfo();
    const int pageKind = GetPageKind();
    if (pageKind == kInfoPageF10 || pageKind == kInfoPageF10Alt || m_nMode != 0) {
        const StockUserInfo* stock = FindStockByCodeInfo(&code, false);
        if (!stock) stock = FindStockByCodeTextAny(code.codeText(), 0);
        if (!stock) return nullptr;
        m_strTitle = TrimBlanks(stock->name);
        m_nHtmlMode = 0;
        Layout(plat::Rect {});
        type = kInfoIndexRequestType;
        const std::string iniKey = ReplaceFirstPlaceholder(m_strKeyPattern, GetInfoMarketName(code.market));
        std::string value;
        if (IniGetString(ReadServerSettings(), iniKey, value, GetUserDataPath(kFolderSetting) + kInfoPathFile)) {
            value = plat::toLowerAscii(value);
            if (value.find("http:") != std::string::npos && value.find("%s") != std::string::npos) {
                m_nHtmlMode = 1;
                Layout(plat::Rect {});
                const std::string address = ReplaceFirstPlaceholder(value, TrimBlanks(code.codeText()));
                m_strLastAddress = address;
                OpenUrl(address, 0);
                return nullptr;
            }
        }
        key = m_strKeyPattern;
    } else if (pageKind == kInfoPageText) {
        return nullptr;
    } else if (pageKind == kInfoPageBrowser) {
        m_nHtmlMode = 1;
        LoadUrl(nullptr);
        return nullptr;
    } else if (pageKind >= int(kInfoCustomPlaceholder) && pageKind <= kInfoPageUserDefLast) {
        std::string name;
        const std::string entry = ReadUserDefInfoEntry(kUserDefInfoFile, pageKind - kInfoPageUserDefBase, &name, nullptr);
        if (entry.empty()) return nullptr;
        m_strTitle = name;
        const std::size_t comma = entry.find(',');
        if (comma != std::string::npos) {
            const std::string first = entry.substr(0, comma);
            std::string rest = entry.substr(comma + 1);
            if (const std::size_t next = rest.find(','); next != std::string::npos) rest.resize(next);
            if (first == "1") {
                m_nHtmlMode = 1;
                LoadUrl(&rest);
                Layout(plat::Rect {});
                return nullptr;
            }
            key = rest;
        } else {
            key = entry;
        }
        m_nHtmlMode = 0;
        Layout(plat::Rect {});
        type = kInfoSourceTextRequestType;
    } else {
        return nullptr;
    }
    CodeInfo mapped = code;
    ToExchangeIndexCode(&code, &mapped);
    auto request = LoadLocalInfoData(&mapped, serial, type, key, std::int32_t(id()), nullptr, "", "", kInfoPathFile);
    if (request) m_requestSerial.Asked(serial);
    if (request && outLength) *outLength = int(request->size());
    return request;
}

std::uint8_t* CViewInfo::BuildRequest(StockUserInfo**, std::uint8_t serial, int* outLength, int, int,
                                      std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    int length = 0;
    auto request = BuildRequest(serial, &length);
    if (outLength) *outLength = 0;
    if (!request || length <= 0) return nullptr;
    m_lastRequest = std::move(*request);
    if (outLength) *outLength = int(m_lastRequest.size());
    return m_lastRequest.data();
}

void CViewInfo::SendPageRequest()
{
    const std::uint8_t serial = NextRequestSerial(1);
    int length = 0;
    auto request = BuildRequest(serial, &length);
    if (request && length > 0) {
        SendInfoPacket(request->data(), length, 1);
        return;
    }
    const int pageKind = GetPageKind();
    if ((pageKind == kInfoPageBrowser || (pageKind == kInfoPageText && !m_pTextCtrl)) && m_nMode == 0)
        OpenUrl(std::string(), pageKind == kInfoPageText ? 0 : m_nOpenKind);
}

int CViewInfo::SendInfoPacket(const std::uint8_t* packet, int length, std::uint32_t flags)
{
    return RequestSendPacket(packet, length, flags, 0);
}

int CViewInfo::OnAcceptData(const CommEventRecord* record)
{
    if (!record || !m_pTextCtrl) return 0;
    return m_pTextCtrl->OnCommData(record) ? 1 : 0;
}

bool CViewInfo::OnInfoIndexArrived(int kind, const CommEventRecord* record)
{
    std::vector<InfoIndex> items;
    if (!GetInfoFilePath(kind, record, &items, nullptr, false)) return false;
    m_items = std::move(items);
    Layout(plat::Rect {});
    return true;
}

int CViewInfo::RouteInnerCommand(int code, void* data)
{
    if (code != kInfoOpenLinkCode || !data) return 0;
    // The record's text field (GBK, at most its own size) holds the address.
    const auto* record = static_cast<const formula::DragDataInfo*>(data);
    const std::string bytes(record->text, strnlen(record->text, formula::DragDataInfo::kTextSize));
    OpenUrl(plat::isValidUtf8(bytes) ? bytes : plat::fromGbk(bytes), 0);
    return 1;
}

void CViewInfo::SetDisplayMode(int mode)
{
    m_nMode = mode;
    if (mode != 0) m_bListMode = 0;
}

void CViewInfo::SerializePageData(plat::Archive& ar)
{
    CViewCutPage::SerializePageData(ar);
    if (ar.isStoring()) {
        ar.writeU32(GetArchiveValue());
    } else {
        // A truncated archive leaves the page as it was.
        std::uint32_t value = 0;
        if (!ar.readU32(value)) return;
        m_nHtmlMode = int(value & 0xFF);
        m_nMode = int((value >> 8) & 0xFF);
    }
    if (m_nHtmlMode == 1) LoadUrl(nullptr);
}

// ----- list mode -----

void CViewInfo::FreeListRecords()
{
    if (m_pListWindow && m_pListWindow->exists()) m_pListWindow->deleteAllItems();
    m_listRecords.clear();
}

void CViewInfo::AddListItem(const std::string& text, int image, std::unique_ptr<InfoIndexRecord> record, bool selected)
{
    const int at = m_pListWindow->insertItem(-1, text, image);
    if (at < 0) return;
    m_pListWindow->setItemData(at, reinterpret_cast<std::uintptr_t>(record.get()));
    if (selected) {
        m_pListWindow->ensureVisible(at);
        m_pListWindow->setItemState(at, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    }
    m_listRecords.push_back(std::move(record));
}

void CViewInfo::ShowInfoItems(const std::string& keyPattern, const void* select, const StockUserInfo* stock,
                              const std::vector<InfoDateGroup>* groups, std::vector<InfoIndex*>* items,
                              const std::vector<InfoIndexRecord>* favourites, const std::string& caption,
                              const std::string& section, const std::string& key, const std::string& iniFile)
{
    if (!exists()) return;
    // The list window is made on the first listing.
    if (!m_pListWindow) {
        auto list = std::make_unique<plat::ListView>();
        if (!list->create(plat::WS_CHILD | plat::WS_VISIBLE | plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS,
                          plat::Rect {0, 0, 100, 100}, *this, kListWindowId))
            return;
        list->insertColumn(0, "", plat::LVCFMT_LEFT, 600);
        m_pListWindow = std::move(list);
        RefreshPage();
    }
    EnsureTextCtrl();
    m_bListMode = 1;
    m_nMode = 0;
    m_pFocusWindow = m_pListWindow.get();
    FreeListRecords();
    m_pListWindow->setFocus();
    m_strKeyPattern = keyPattern;
    m_pPendingItem = select;
    m_strSection = section;
    m_strKey = key;
    m_strIniFile = iniFile;
    if (!groups && !items && !favourites) return;
    m_pListStock = nullptr;
    if (stock && WorkspaceHasFrame()) {
        m_pListStock = FindStockByCodeInfo(&stock->key, false);
        if (!m_pListStock) return;
    }
    m_strTitle = caption;
    if (m_strTitle.empty() && m_pListStock) m_strTitle = TrimBlanks(m_pListStock->name) + "-资讯信息";

    bool selected = false;
    for (ListedInfoRecord& entry : CollectInfoListing(groups, items, favourites)) {
        const bool hit = select && entry.source == select;
        selected = selected || hit;
        const InfoIndex& item = entry.copy->item;
        AddListItem(InfoListingText(entry.date, item.time(), item.title()), entry.image, std::move(entry.copy), hit);
    }
    if (!selected && m_pListWindow->getItemCount() > 0) {
        m_pListWindow->ensureVisible(0);
        m_pListWindow->setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    }
    Layout(plat::Rect {});
}

int CViewInfo::OnListNotify(plat::WParam w, const void* record)
{
    m_pPendingItem = record;
    if (!record || w != plat::WM_LBUTTONDBLCLK) return -1;
    if (!WorkspaceHasFrame()) return -1;
    ShowText(kWaitText, -1, nullptr);
    if (!m_pListWindow) return -1;
    // The item's kind is kept with the list item itself (its record copy), not only its image.
    const InfoIndexRecord* copy = nullptr;
    int image = -1;
    for (int i = 0; i < m_pListWindow->getItemCount(); ++i) {
        if (reinterpret_cast<const void*>(m_pListWindow->getItemData(i)) != record) continue;
        copy = reinterpret_cast<const InfoIndexRecord*>(m_pListWindow->getItemData(i));
        plat::LvItem item;
        item.mask = plat::LVIF_IMAGE;
        item.iItem = i;
        if (m_pListWindow->getItem(item)) image = item.iImage;
        break;
    }
    if (!copy || image < 0) return -1;
    const StockUserInfo* stock = m_pListStock;
    RequestItemText(*copy, image == kListImageFavouriteRecord, stock ? stock->key : GetPageCodeInfo(), m_strKeyPattern, m_strSection,
                    m_strKey, m_strIniFile);
    m_pListWindow->setFocus();
    return 0;
}

void CViewInfo::SwitchListFocus()
{
    plat::Window* list = m_pListWindow.get();
    plat::Window* viewer = m_pTextCtrl.get();
    m_pFocusWindow = m_pFocusWindow == list ? viewer : list;
    Layout(plat::Rect {});
    if (m_pFocusWindow && m_pFocusWindow->exists()) m_pFocusWindow->setFocus();
}

void CViewInfo::OnLButtonDblClk(std::uint32_t flags, int x, int y)
{
    if (m_bListMode) {
        SwitchListFocus();
        return;
    }
    CViewCutPage::OnLButtonDblClk(flags, x, y);
}

int CViewInfo::OnKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    const KeyCommand command = KeyCommandFor(PageKeyContext(), vk);
    if (command == KeyCommand::Open) {
        if (m_bListMode) {
            SwitchListFocus();
            return 1;
        }
        return CViewCutPage::OnKeyDown(vk, repeat, flags);
    }
    // Esc goes back from a page that shows a browser as well: without a text viewer it had no
    // way out by the keyboard.
    if (command == KeyCommand::Back && !m_bListMode) return RefreshData(1) ? 1 : 0;
    if (!m_pTextCtrl || !m_pTextCtrl->exists()) return 0;
    if (command == KeyCommand::Back) {
        if (m_pFocusWindow != m_pListWindow.get()) {
            SwitchListFocus();
            return 1;
        }
        return CViewCutPage::OnKeyDown(vk, repeat, flags);
    }
    m_pTextCtrl->setFocus();
    const plat::LParam keyData = plat::LParam((repeat & 0xFFFF) | (std::uint32_t(flags) << 16));
    m_pTextCtrl->send(plat::WM_KEYDOWN, vk, keyData);
    if (keyData == 0x1000) SetDisplayMode(1);
    return 1;
}

bool CViewInfo::RequestItemText(const InfoIndexRecord& record, bool favourite, const CodeInfo& listCode,
                                const std::string& keyPattern, const std::string& section, const std::string& key,
                                const std::string& iniFile)
{
    CodeInfo code = listCode;
    std::string pattern = keyPattern, part = section, name = key, ini = iniFile;
    // A favourite carries its own instrument and source entry.
    if (favourite) {
        code = CodeInfo::fromBytes(record.code.data());
        ParseInfoSourceEntry(record.source, pattern, part, name, ini);
        if (ini.empty()) ini = kInfoPathFile;
    }
    CodeInfo mapped = code;
    ToExchangeIndexCode(&code, &mapped);
    const std::uint8_t serial = NextRequestSerial(1);
    auto request = LoadLocalInfoData(&mapped, serial, kInfoTextRequestType, pattern, std::int32_t(id()),
                                     &record.item, part, name, ini);
    if (!request || request->empty()) return false;
    m_requestSerial.Asked(serial);
    const bool infoServer = plat::equalsNoCase(ini, "secrettree.ini") || plat::equalsNoCase(ini, "baseinfotree.ini");
    return SendInfoPacket(request->data(), int(request->size()), infoServer ? 5 : 1) > 0;
}

// ----- printing and export -----

void CViewInfo::OnFilePrintPreview()
{
    if (!m_pTextCtrl || !m_pTextCtrl->exists()) return;
    m_bPreview = 1;
    m_pTextCtrl->ApplyInfoTextColour(1);
    m_pTextCtrl->ApplyInfoBackColour(1);
    // The page is the printed view; its printing goes to the viewer.
    if (RunPrintPreview(this)) return;
    ShowMessage(CommandFailedText(), {}, plat::MB_OK);
    m_bPreview = 0;
}

bool CViewInfo::RunPrintPreview(plat::View* printed) { return DoPrintPreview(0, printed, true); }

plat::LParam CViewInfo::OnPrintMessage(plat::WParam w, plat::LParam l)
{
    if (w == 0 && l == 0) {
        m_bPreview = 0;
        if (m_pTextCtrl) {
            m_pTextCtrl->ApplyInfoColours();
            m_pTextCtrl->OnEndPrinting();
        }
    }
    return 0;
}

bool CViewInfo::onPreparePrinting(plat::PrintInfo& info)
{
    if (!m_pTextCtrl || !m_pTextCtrl->exists()) return false;
    return CViewCutPage::onPreparePrinting(info);
}

void CViewInfo::OnBeginPrinting(plat::Dc* dc, plat::PrintInfo* info)
{
    if (m_pTextCtrl && dc && info) m_pTextCtrl->OnBeginPrinting(*dc, *info);
}

void CViewInfo::OnPrint(plat::Dc* dc, plat::PrintInfo* info)
{
    if (m_pTextCtrl && dc && info) m_pTextCtrl->OnPrint(*dc, *info);
}

void CViewInfo::OnEndPrinting(plat::Dc*, plat::PrintInfo*)
{
    if (m_pTextCtrl) m_pTextCtrl->OnEndPrinting();
}

int CViewInfo::ExportToFile(const std::string& path, int kind, int)
{
    if (kind != 2) return CViewCutPage::ExportToFile(path, kind) ? 0 : -1;
    if (CopyToBitmap(path, this, 0)) return 0;
    ShowMessage(kExportFailed, kInfoPromptCaption, plat::MB_ICONWARNING);
    return -1;
}

int CViewInfo::RefreshPage(int, int)
{
    if (m_pTextCtrl && m_pTextCtrl->exists()) m_pTextCtrl->ApplyInfoColours();
    if (m_pListWindow && m_pListWindow->exists()) {
        const plat::Color back = gridpaint::NamedColour(kInfoBackColourName, plat::rgb(0, 0, 0));
        m_pListWindow->setBkColor(back);
        m_pListWindow->setTextBkColor(back);
        m_pListWindow->setTextColor(gridpaint::NamedColour(kInfoTextColourName, plat::rgb(212, 212, 127)));
        if (const plat::Font* font = gridpaint::NamedFont(kInfoFontName)) m_pListWindow->setFont(*font);
    }
    return 0;
}

void CViewInfo::ShowMessage(const std::string& text, const std::string& caption, std::uint32_t type)
{
    plat::messageBox(this, text, caption, type);
}

plat::LParam CViewInfo::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == InfoTextLoadedMessage()) {
        std::unique_ptr<InfoTextAnswer> answer = takePayload<InfoTextAnswer>();
        if (!answer || answer->address != m_strLoadedAddress) return 0;
        if (answer->status == 1) ShowMessage("CInternetException", {}, plat::MB_OK);
        if (answer->status != 0) {
            // The viewer keeps what it showed.
            ShowMessage("fail", {}, plat::MB_OK);
            m_strShownText = "fail";
            return 0;
        }
        m_strShownText = answer->text;
        if (!answer->text.empty() && m_pTextCtrl) m_pTextCtrl->SetInfoText(answer->text);
        // The text is what the page shows now, in place of a page its browser showed.
        m_nHtmlMode = 0;
        ShowPane();
        return 0;
    }
    if (msg == kMsgInfoListNotify) return OnListNotify(w, reinterpret_cast<const void*>(l));
    return CViewCutPage::onMessage(msg, w, l);
}

bool CViewInfo::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    // The viewer's own commands.
    if (id >= kPageAnalysisFirst && id <= kMenuPageCommandLast) {
        if (m_pTextCtrl && m_pTextCtrl->exists()) m_pTextCtrl->send(plat::WM_COMMAND, id, 0);
        return true;
    }
    // Taken so that no one else runs them here.
    if ((id >= kCmdBrowserBack && id <= kCmdBrowserRefresh) || id == kCmdWebFavourites || id == kCmdWebAddFavourite || id == kCmdWebGoAddress || id == kCmdWebPageMenu) return true;
    return CViewCutPage::onCommand(id, code, from);
}
