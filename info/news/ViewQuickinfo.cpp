// The flash-news list view: page build, fragments, pushed items, load more and the theme.
#include "info/news/ViewQuickinfo.h"

#include "common/FolderBuilder.h"
#include "common/UrlText.h"
#include "common/settings/PublicData.h"
#include "info/news/QuickInfoLibApp.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/MessageBox.h"
#include "platform/system/Process.h"
#include "platform/ui/Desktop.h"
#include "platform/web/Browser.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

constexpr const char* kWhiteTheme = "白色经典";
constexpr const char* kBlackTheme = "黑色经典";
constexpr std::int64_t kLoadMoreGapSeconds = 2;
constexpr std::int64_t kOldestMarkSeconds = 604800;
constexpr const char* kLogFile = "_RTNewslog.txt";
constexpr const char* kCornerProgram = "Corrib";
// The shared last scroll position of every view's sink.
int g_lastScrollPosition = 0;

std::int64_t nowSeconds() { return plat::nowUtc(); }

std::string marketText(std::int64_t t, const char* format)
{
    const plat::DateTime d = plat::marketTime(t);
    char text[32];
    if (std::strcmp(format, "%H:%M:%S") == 0)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", d.hour, d.minute, d.second);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                      d.minute, d.second);
    return text;
}

// A "%d-%d-%d %d:%d:%d" market time; false when it does not parse.
bool parseMark(const std::string& mark, std::int64_t* t)
{
    plat::DateTime d;
    if (std::sscanf(mark.c_str(), "%d-%d-%d %d:%d:%d", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                    &d.second)
        != 6)
        return false;
    if (!plat::isValidDate(d.year, d.month, d.day) || !plat::isValidTime(d.hour, d.minute, d.second)) return false;
    *t = plat::marketMakeTime(d);
    return true;
}

void replaceAll(std::string& text, const std::string& what, const std::string& with)
{
    if (what.empty()) return;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

const char* kPageHead
    = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
      "<title>新闻快讯\t\t</title>\r\n<base target=\"_blank\" />\r\n"
      "<style type=\"text/css\">\r\n<!--\r\n#height {height:10000px;}\r\n"
      "html {scrollbar-face-color:#f0f0f0;scrollbar-highlight-color:#C0C0C0;"
      "scrollbar-3dlight-color:#C0C0C0;scrollbar-darkshadow-color:#C0C0C0;"
      "scrollbar-Shadow-color:#C0C0C0;scrollbar-arrow-color:#797979;scrollbar-track-color:#EBEBEB;}\r\n"
      "-->\r\n</style>\r\n</head>\r\n";

}  // namespace

// ---------------------------------------------------------------------------------------------
// The browser of the view, and the document that runs its operations as script.

class CHtmlViewCtrl : public plat::Browser {
public:
    CHtmlViewCtrl(CViewQuickinfo*, CQuickInfoDocEvtHandler* sink)
        : m_pSink(sink)
    {
        setSilent(true);
    }
    // The next navigation is the page's own load.
    void ExpectPageLoad() { m_bPageLoad = true; }
    bool IsDocumentReady() const { return m_bReady; }
    void SetReadyHandler(std::function<void()> ready) { m_ready = std::move(ready); }
    // A finished download changes nothing: the page tells its own state through its events.
    void OnDownloadComplete() {}

protected:
    void onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel) override
    {
        if (m_bPageLoad && mainFrame) {
            m_bPageLoad = false;
            m_bReady = false;
            return;
        }
        // Links leave the page for the desktop's browser; other schemes go nowhere.
        *cancel = true;
        if (plat::isWebUrl(url)) plat::openUrl(url);
    }
    void onDocumentComplete(const std::string& url) override
    {
        m_bReady = true;
        if (m_ready) m_ready();
    }
    void onPageEvent(const std::string& name, const std::string& data) override
    {
        if (m_pSink) DeliverPageEvent(*m_pSink, name, data);
    }
    plat::Browser* onNewWindow() override
    {
        // A link with a target opens here first: its address goes the way of any other link.
        if (!m_catcher) {
            m_catcher = std::make_unique<LinkCatcher>();
            if (!m_catcher->createBrowser(*this, plat::Rect {0, 0, 1, 1}, 0xE901)) {
                m_catcher.reset();
                return nullptr;
            }
            m_catcher->show(plat::SW_HIDE);
        }
        return m_catcher.get();
    }

private:
    class LinkCatcher : public plat::Browser {
    protected:
        void onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel) override
        {
            *cancel = true;
            if (plat::isWebUrl(url)) plat::openUrl(url);
        }
    };
    CQuickInfoDocEvtHandler* m_pSink;
    bool m_bPageLoad = false;
    bool m_bReady = false;
    std::function<void()> m_ready;
    std::unique_ptr<LinkCatcher> m_catcher;
};

namespace {

class BrowserQuickInfoDocument : public QuickInfoDocument {
public:
    explicit BrowserQuickInfoDocument(std::unique_ptr<CHtmlViewCtrl> browser)
        : m_browser(std::move(browser))
    {
        m_browser->SetReadyHandler([this] { Flush(); });
    }
    void Load(const std::string& html, const std::string& baseFile) override
    {
        m_queue.clear();
        m_bLoaded = true;
        m_browser->ExpectPageLoad();
        m_browser->loadHtml(html, baseFile);
    }
    bool IsLoaded() const override { return m_bLoaded; }
    void InsertHtml(bool atStart, const std::string& html) override
    {
        Run("document.body.insertAdjacentHTML(" + std::string(atStart ? "'afterbegin'," : "'beforeend',")
            + plat::Browser::scriptString(html) + ");");
    }
    void ReplaceElement(const std::string& id, const std::string& html) override
    {
        Run("(function(){var e=document.getElementById(" + plat::Browser::scriptString(id) + ");if(e)e.outerHTML=" + plat::Browser::scriptString(html)
            + ";})();");
    }
    void RemoveElement(const std::string& id) override
    {
        Run("(function(){var e=document.getElementById(" + plat::Browser::scriptString(id)
            + ");if(e&&e.parentNode)e.parentNode.removeChild(e);})();");
    }
    void ScrollTo(int top) override
    {
        Run("document.documentElement.scrollTop=" + std::to_string(top) + ";document.body.scrollTop="
            + std::to_string(top) + ";");
    }
    void SetColours(const std::string& background, const std::string& activeLink) override
    {
        Run("document.bgColor=" + plat::Browser::scriptString(background) + ";document.alinkColor=" + plat::Browser::scriptString(activeLink) + ";");
    }
    void ReplaceInElements(const std::string& from, const std::string& to) override
    {
        Run("(function(){var n=document.body.children;for(var i=0;i<n.length;++i){n[i].innerHTML="
            "n[i].innerHTML.split(" + plat::Browser::scriptString(from) + ").join(" + plat::Browser::scriptString(to) + ");}})();");
    }
    CHtmlViewCtrl* Browser() const { return m_browser.get(); }

private:
    // Operations wait for the loaded page; before that they would reach the old one.
    void Run(const std::string& script)
    {
        if (m_browser->IsDocumentReady())
            m_browser->runScript(script);
        else
            m_queue.push_back(script);
    }
    void Flush()
    {
        std::vector<std::string> queue;
        queue.swap(m_queue);
        for (const std::string& s : queue) m_browser->runScript(s);
    }
    std::unique_ptr<CHtmlViewCtrl> m_browser;
    std::vector<std::string> m_queue;
    bool m_bLoaded = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string QuickInfoTitleHtml(const std::string& title)
{
    std::string out = HtmlEscapeText(title);
    replaceAll(out, "&lt;br/&gt;", "<br/>");
    return out;
}

std::string QuickInfoNewsLink(const std::string& site, const std::string& newsId)
{
    static const char* hex = "0123456789ABCDEF";
    std::string id;
    for (unsigned char c : newsId) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.' || c == '~') {
            id += char(c);
        } else {
            id += '%';
            id += hex[c >> 4];
            id += hex[c & 15];
        }
    }
    std::string base = site;
    if (base.find("://") == std::string::npos) base = "http://" + base;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return QuickInfoTitleHtml(base) + "/content/" + id;
}

plat::Browser* CViewQuickinfo::GetBrowser() const { return m_pBrowser; }

bool CViewQuickinfo::IsPageReady() const
{
    return m_bPageBuilt && m_pBrowser && m_pBrowser->IsDocumentReady();
}

int CQuickInfoDocEvtHandler::LastScrollPosition() { return g_lastScrollPosition; }
void CQuickInfoDocEvtHandler::SetLastScrollPosition(int position) { g_lastScrollPosition = position; }

void CQuickInfoDocEvtHandler::OnHtmlScroll(int scrollTop, int scrollHeight)
{
    if (!m_pOwner || !m_pOwner->Document() || !m_pOwner->Document()->IsLoaded()) return;
    const int previous = g_lastScrollPosition;
    g_lastScrollPosition = scrollTop;
    if (scrollTop + m_pOwner->clientRect().height() < scrollHeight) return;
    const std::int64_t now = nowSeconds();
    if (now - m_nLastSent < kLoadMoreGapSeconds) {
        m_pOwner->Document()->ScrollTo(previous);
        g_lastScrollPosition = previous;
        return;
    }
    m_pOwner->send(kMsgQuickInfoLoadMore, 0, kFragmentMore);
    m_nLastSent = now;
}

CViewQuickinfo::CViewQuickinfo(std::unique_ptr<QuickInfoDocument> document)
    : m_pDocument(std::move(document))
{
}

CViewQuickinfo::~CViewQuickinfo()
{
    JoinWorker();
    if (CQuickInfoLibApp* lib = GetQuickInfoLibApp(); lib && exists()) lib->UnregisterView(id());
    destroy();
}

void CViewQuickinfo::JoinWorker()
{
    if (m_worker.joinable()) m_worker.join();
}

bool CViewQuickinfo::Create(plat::Window& parent, const plat::Rect& rect, std::uint32_t id)
{
    return createChild(parent, rect.isEmpty() ? parent.clientRect() : rect, id, plat::WS_CHILD | plat::WS_VISIBLE);
}

void CViewQuickinfo::Log(const std::string& text)
{
    if (text.empty()) return;
    std::ofstream out(plat::withSlash(plat::programDir()) + kLogFile, std::ios::app | std::ios::binary);
    if (!out) return;
    out << marketText(nowSeconds(), "%Y-%m-%d %H:%M:%S") << ' ' << text << "\n";
}

std::string CViewQuickinfo::ColourTemplateName() const
{
    std::string colour, font, hotKey;
    if (CPublicData* data = GetPublicData()) data->GetStyleTemplates(colour, font, hotKey);
    return colour;
}

void CViewQuickinfo::LoadTheme()
{
    const std::string colour = ColourTemplateName();
    const bool white = !colour.empty() && plat::equalsNoCase(colour, kWhiteTheme);
    m_strTheme = white ? kWhiteTheme : kBlackTheme;
    m_strTextColour = white ? "#191919" : "#c7c7c7";
    m_strImportantColour = white ? "#cc4037" : "#f00000";
    m_strNewestColour = white ? "#ff8407" : "#ffff00";
    m_strBackColour = white ? "ffffff" : "#000";
}

int CViewQuickinfo::onCreate()
{
    m_nPendingLoadMore = 0;
    m_bHighlight = false;
    m_strTargetId.clear();
    m_nLastLoad = 0;
    LoadTheme();
    m_pPullClient = std::make_unique<CQuickInfoPullClient>(this);
    // Without the engine (set up before the application, off for root) the list stays empty.
    if (!m_pDocument && plat::Browser::engineReady()) {
        auto browser = std::make_unique<CHtmlViewCtrl>(this, &m_sink);
        browser->setContextMenuEnabled(false);
        browser->setPageEventsEnabled(true);
        if (browser->createBrowser(*this, clientRect(), kQuickInfoViewId)) {
            m_pBrowser = browser.get();
            m_pDocument = std::make_unique<BrowserQuickInfoDocument>(std::move(browser));
        }
    }
    m_strPagePath = GetUserDataPath(kFolderSetting) + kQuickInfoPageFile;
    m_strTimeMark = marketText(nowSeconds(), "%Y-%m-%d %H:%M:%S");
    StartFetch(kPullFirstLoad);
    return 0;
}

void CViewQuickinfo::onDestroy()
{
    killTimer(kQuickInfoHighlightTimer);
    if (CQuickInfoLibApp* lib = GetQuickInfoLibApp()) lib->UnregisterView(id());
}

void CViewQuickinfo::onSize(std::uint32_t type, int cx, int cy)
{
    if (m_pBrowser) m_pBrowser->moveWindow(clientRect());
}

void CViewQuickinfo::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    const plat::Rect r = clientRect();
    if (!(p.y > r.top && p.y < r.top + 25 && p.x > r.right - 25 && p.x < r.right)) {
        defaultProc();
        return;
    }
    invalidateRect(plat::Rect {r.right - 30, r.top, r.right, r.top + 25});
    const std::string program = plat::withSlash(plat::programDir()) + kCornerProgram;
    if (plat::isExecutableFile(program)) plat::startDetachedProcess(program, {std::to_string(id())}, plat::programDir());
}

void CViewQuickinfo::PassKeyToPage(plat::MsgId msg, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    // Esc (its key and its character) does nothing on the list, as the page would leave on it.
    plat::Window* page = parent();
    if (!page || key == plat::VK_ESCAPE) return;
    page->send(msg, key, plat::makeLParam(int(repeat), int(flags)));
}

void CViewQuickinfo::onKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    PassKeyToPage(plat::WM_KEYDOWN, key, repeat, flags);
}

void CViewQuickinfo::onKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    PassKeyToPage(plat::WM_KEYUP, key, repeat, flags);
}

void CViewQuickinfo::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    PassKeyToPage(plat::WM_CHAR, ch, repeat, flags);
}

void CViewQuickinfo::StartFetch(int mode)
{
    JoinWorker();
    m_bFetching = true;
    const plat::WindowId self = id();
    const std::string mark = m_strTimeMark;
    m_strFetchMark = mark;
    // Only the exchange runs here; items, page and document change on the UI thread.
    m_worker = std::thread([self, mark, mode] {
        CQuickInfoPullClient client;
        auto pulled = std::make_unique<PulledNews>(client.Fetch(mark, mode));
        plat::postMessage(self, kMsgQuickInfoFetched, plat::WParam(mode), std::move(pulled));
    });
}

void CViewQuickinfo::OnFetched(int mode, std::unique_ptr<PulledNews> pulled)
{
    JoinWorker();
    m_bFetching = false;
    if (!pulled) pulled = std::make_unique<PulledNews>();
    const std::string mark = m_pPullClient->Apply(*pulled, m_strFetchMark, mode);
    if (mode == kPullFirstLoad) {
        m_strTimeMark = mark;
        BuildPage();
        return;
    }
    if (mark.empty()) {
        RemoveLastElement();
        m_nPendingLoadMore = 0;
        return;
    }
    m_strTimeMark = mark;
    m_nLastLoad = m_nFetchArrival;
}

void CViewQuickinfo::AddNewsItem(std::unique_ptr<FlashNewsItem> item, int code)
{
    if (!item) return;
    Entry e {std::move(item), NewElementId()};
    if (code == kPullFirstLoad)
        m_initial.push_back(std::move(e));
    else if (code == kPullLoadMore)
        m_more.push_back(std::move(e));
    else if (code == kFragmentPlain)
        m_pushed.push_front(std::move(e));
}

const FlashNewsItem* CViewQuickinfo::FirstItem() const
{
    for (const List* list : {&m_pushed, &m_initial, &m_more})
        if (!list->empty()) return list->front().item.get();
    return nullptr;
}

const std::string& CViewQuickinfo::ElementIdOf(const FlashNewsItem* item) const
{
    static const std::string none;
    for (const List* list : {&m_pushed, &m_initial, &m_more})
        for (const Entry& e : *list)
            if (e.item.get() == item) return e.elementId;
    return none;
}

void CViewQuickinfo::ShowNewsItem(FlashNewsItem* item, int code)
{
    if (!item) return;
    BuildFragment(*item, code);
    InsertBuffer(code);
}

void CViewQuickinfo::BuildFragment(const FlashNewsItem& item, int mode)
{
    BuildFragmentWithId(item, mode, ElementIdOf(&item));
}

void CViewQuickinfo::BuildFragmentWithId(const FlashNewsItem& item, int mode, const std::string& id)
{
    if (mode != kFragmentAppend) m_strHtml.clear();
    const std::string& titleColour = mode == kFragmentNewest ? m_strNewestColour
                                     : item.level == 3       ? m_strImportantColour
                                                             : m_strTextColour;
    std::string& h = m_strHtml;
    h += "<div  class=\"flashrow\"";
    if (!id.empty()) h += " id=\"" + id + "\"";
    h += " > <table border=\"0\"><tr><td valign=\"top\"><p style=\"margin:6px 3px 6px 3px;line-height:120%;"
         "overflow:hidden;text-align:left;";
    h += "\t\t\t\t\t\t  ";
    h += "\"><font color=\"";
    h += m_strTextColour;
    h += "\" size=\"2.75\" face=\"Microsoft YaHei\">";
    h += "<img src=\"image_time.png\"alt=\"\"style=\"display: block;width: 12px;height: 12px;float: left;"
         "margin-right: 5px;margin-top:4px;\">";
    h += QuickInfoTitleHtml(item.timeText.substr(0, 5));
    h += "&nbsp;&nbsp;&nbsp;";
    h += "</font><font color=\"";
    h += titleColour;
    h += "\" size=\"2.75\" face=\"Microsoft YaHei\">";
    h += QuickInfoTitleHtml(item.title);
    if (item.kind == kNewsKindLong) {
        h += "<b><a href=\"";
        h += QuickInfoNewsLink(ReadQuickInfoSettings().newsSite, item.newsId);
        h += "\">";
        h += "<img src=\"more.png\" alt=\"\" style=\"display: inline-block;border:none;width: 45px;height: 15px;"
             "vertical-align: sub;\">";
        h += "</a></b></br>";
    } else {
        h += "</br>";
    }
    h += "</font></p></td></tr></table></div>";
}

void CViewQuickinfo::BuildPage()
{
    // A fragment of an item pushed before the page is in its list already.
    m_strHtml.clear();
    for (const List* list : {&m_pushed, &m_initial, &m_more})
        for (const Entry& e : *list) BuildFragment(*e.item, kFragmentAppend);
    std::string page = kPageHead;
    page += " <body bgcolor=";
    page += m_strBackColour;
    page += " >";
    page += m_strHtml;
    page += "</body></html>";
    m_strHtml = std::move(page);
    plat::makeFileDirs(m_strPagePath);
    if (!plat::writeFileAtomic(m_strPagePath, m_strHtml)) Log("QuickInfoLib_Error: cannot write " + m_strPagePath);
    m_bPageBuilt = true;
    m_bIndicatorShown = false;
    if (m_pDocument) m_pDocument->Load(m_strHtml, m_strPagePath);
}

plat::LParam CViewQuickinfo::InsertBuffer(int where)
{
    if (!m_pDocument || !m_pDocument->IsLoaded()) return 0;
    m_pDocument->InsertHtml(where == kFragmentPlain, m_strHtml);
    return 1;
}

plat::LParam CViewQuickinfo::ChangeElement(int how)
{
    if (!m_pDocument || !m_pDocument->IsLoaded()) return 0;
    if (m_strTargetId.empty()) return 1;
    if (how == kFragmentMore)
        m_pDocument->ReplaceElement(m_strTargetId, m_strHtml);
    else
        m_pDocument->RemoveElement(m_strTargetId);
    return 1;
}

void CViewQuickinfo::RemoveLastElement()
{
    if (m_bIndicatorShown && m_pDocument && m_pDocument->IsLoaded()) m_pDocument->RemoveElement(kLoadingElementId);
    m_bIndicatorShown = false;
    m_nPendingLoadMore = 0;
}

bool CViewQuickinfo::FindAndApply(const FlashNewsItem& item)
{
    m_bFound = false;
    m_strTargetId.clear();
    for (List* list : {&m_pushed, &m_initial, &m_more}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->item->newsId != item.newsId) continue;
            m_bFound = true;
            m_strTargetId = it->elementId;
            if (item.action == 2) {
                it->item->title = item.title;
                BuildFragmentWithId(item, kFragmentPlain, it->elementId);
            } else {
                list->erase(it);
            }
            return true;
        }
    }
    return false;
}

plat::LParam CViewQuickinfo::OnPushedItem(const FlashNewsItem* pushed)
{
    if (!pushed) return 1;
    try {
        FlashNewsItem item = *pushed;
        item.title.erase(std::remove_if(item.title.begin(), item.title.end(),
                                        [](char c) { return c == '\n' || c == '\r' || c == '\t'; }),
                         item.title.end());
        item.timeText = marketText(item.time, "%H:%M:%S");
        if (item.action != 1) {
            if (FindAndApply(item)) ChangeElement(item.action);
            return 1;
        }
        if (m_bHighlight) {
            killTimer(kQuickInfoHighlightTimer);
            EndHighlight();
        }
        auto copy = std::make_unique<FlashNewsItem>(std::move(item));
        FlashNewsItem* shown = copy.get();
        AddNewsItem(std::move(copy), kFragmentPlain);
        BuildFragment(*shown, shown->kind == kNewsKindEconomic ? kFragmentPlain : kFragmentNewest);
        InsertBuffer(kFragmentPlain);
        if (shown->kind != kNewsKindEconomic) {
            setTimer(kQuickInfoHighlightTimer, kQuickInfoHighlightMs);
            m_bHighlight = true;
        }
    } catch (const std::exception&) {
        Log(std::string("QuickInfoLib_Error: ") + std::strerror(errno));
    }
    return 1;
}

void CViewQuickinfo::EndHighlight()
{
    m_bHighlight = false;
    if (m_pushed.empty()) return;
    BuildFragment(*m_pushed.front().item, kFragmentPlain);
    m_strTargetId = m_pushed.front().elementId;
    ChangeElement(kFragmentMore);
}

void CViewQuickinfo::onTimer(std::uint32_t timerId)
{
    if (timerId != kQuickInfoHighlightTimer) return;
    killTimer(kQuickInfoHighlightTimer);
    EndHighlight();
}

plat::LParam CViewQuickinfo::LoadMore()
{
    const std::int64_t now = nowSeconds();
    m_nLastRequest = now;
    if (now - m_nLastLoad < kLoadMoreGapSeconds) return 0;
    // One exchange at a time.
    if (m_bFetching) return 0;
    std::int64_t mark = 0;
    if (!m_strTimeMark.empty() && parseMark(m_strTimeMark, &mark) && now - mark > kOldestMarkSeconds) {
        plat::messageBox(this, "已加载到最底部", {}, plat::MB_OK);
        return 0;
    }
    ++m_nPendingLoadMore;
    m_strHtml = "<div align=\"center\" id=\"";
    m_strHtml += kLoadingElementId;
    m_strHtml += "\"><img src='加载更多.gif'/width=\"16px\" height=\"16px\"></div>";
    if (m_nPendingLoadMore == 1 && InsertBuffer(kFragmentMore)) m_bIndicatorShown = true;
    if (!plat::isNetworkAvailable()) return 0;
    m_nFetchArrival = now;
    StartFetch(kPullLoadMore);
    return 1;
}

void CViewQuickinfo::CheckTheme()
{
    const std::string colour = ColourTemplateName();
    if (colour.empty() || plat::equalsNoCase(colour, m_strTheme)) return;
    LoadTheme();
    if (!m_pDocument || !m_pDocument->IsLoaded()) return;
    m_pDocument->SetColours(m_strBackColour, "#000");
    const bool black = m_strTheme == kBlackTheme;
    m_pDocument->ReplaceInElements(black ? "#191919" : "#c7c7c7", m_strTextColour);
}

plat::LParam CViewQuickinfo::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    switch (msg) {
    case kMsgQuickInfoInsert: return InsertBuffer(int(l));
    case kMsgQuickInfoChange: return ChangeElement(int(l));
    case kMsgQuickInfoLoadMore: return LoadMore();
    case kMsgQuickInfoItem: return OnPushedItem(reinterpret_cast<const FlashNewsItem*>(l));
    case kMsgQuickInfoFetched: OnFetched(int(w), takePayload<PulledNews>()); return 0;
    default: return plat::Window::onMessage(msg, w, l);
    }
}

std::unique_ptr<CViewQuickinfo> CreateQuickInfoView(plat::Window* parent, std::unique_ptr<QuickInfoDocument> document)
{
    if (!parent) return nullptr;
    auto view = std::make_unique<CViewQuickinfo>(std::move(document));
    if (!view->Create(*parent, parent->clientRect(), kQuickInfoViewId)) return nullptr;
    if (CQuickInfoLibApp* lib = GetQuickInfoLibApp()) lib->RegisterView(view->id());
    return view;
}
