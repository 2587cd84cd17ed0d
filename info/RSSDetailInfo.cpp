#include "info/RSSDetailInfo.h"

#include "common/FolderBuilder.h"
#include "common/UrlText.h"
#include "info/FeedItem.h"
#include "info/web/KtHtmlManView.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "host/TopWindows.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/Desktop.h"
#include "platform/web/Browser.h"

#include <algorithm>

namespace {

constexpr plat::DluRect kRssViewerRect{0, 0, 402, 198};

// The template the program installs when the folder has none: UTF-8, said so in its head.
constexpr const char* kRssDefaultTemplate =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
    "<title>『strTitle』</title>\r\n"
    "<style>body{font-family:宋体,sans-serif;font-size:14px;margin:12px}h1{font-size:18px}"
    ".meta{color:#666;font-size:12px}</style></head>\r\n"
    "<body><h1>『strTitle』</h1>\r\n"
    "<p class=\"meta\">『strDate』 『strAuthor』 『strCategory』</p>\r\n"
    "<div>『strDescription』</div>\r\n"
    "<p><a href=\"『strLink』\">『strLink』</a></p></body></html>\r\n";

struct RssTemplate {
    std::string text;  // UTF-8
    bool gbk = false;  // the file was GBK: the page is written back in GBK
};

RssTemplate& rssTemplate()
{
    static RssTemplate cached;
    return cached;
}

std::unique_ptr<CRSSDetailInfo>& rssViewer()
{
    static std::unique_ptr<CRSSDetailInfo> viewer;
    return viewer;
}
CRSSDetailInfo* g_pRssViewer = nullptr;

plat::DialogTemplate rssViewerTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CRSSDetailInfo::kDialogId;
    tpl.caption = "资讯内容浏览器";
    tpl.rect = kRssViewerRect;
    tpl.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME | plat::WS_MINIMIZEBOX |
                plat::WS_MAXIMIZEBOX;
    return tpl;
}

std::string rssFolder() { return GetUserDataPath(kFolderRssItemData); }

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void removeAll(std::string& text, const std::string& word) { replaceAll(text, word, {}); }

const RssTemplate& loadTemplate()
{
    RssTemplate& cached = rssTemplate();
    if (!cached.text.empty()) return cached;
    const std::string path = rssFolder() + CRSSDetailInfo::kTemplateFile;
    if (!plat::fileExists(path)) plat::writeFileAtomic(path, kRssDefaultTemplate);
    std::string bytes;
    if (!plat::readFile(path, bytes)) return cached;
    cached.gbk = !plat::isValidUtf8(bytes);
    cached.text = cached.gbk ? plat::fromGbk(bytes) : bytes;
    return cached;
}

} // namespace

std::string NormalizeRssDate(const std::string& dateIn)
{
    std::string date = dateIn;
    std::transform(date.begin(), date.end(), date.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    for (const char* zone : {"GMT", "PST", "EST"}) removeAll(date, zone);
    for (const char* day : {"MON,", "TUE,", "WED,", "THU,", "FRI,", "SAT,", "SUN,"}) removeAll(date, day);
    date = std::string(plat::trimBlanks(date));
    const std::size_t dash = date.rfind('-');
    // A numeric zone offset at the end goes with the blank before it.
    if (dash != std::string::npos && date.size() - dash - 1 == 4) {
        date.erase(dash == 0 ? 0 : dash - 1);
        while (!date.empty() && (date.back() == ' ' || date.back() == '\t')) date.pop_back();
    }
    return date;
}

CRSSDetailInfo::CRSSDetailInfo(plat::Window* parent, CRSSDetailInfo** holder)
    : COstBaseDialog(rssViewerTemplate(), parent), m_ppHolder(holder)
{
    if (m_ppHolder) *m_ppHolder = this;
    if (!createModeless(parent)) return;
    // Centred on the main window (the screen without one).
    plat::Rect around = parent && parent->exists() ? parent->windowRect() : plat::Rect{};
    if (around.isEmpty()) around = plat::Rect{0, 0, 1024, 768};
    const plat::Rect r = windowRect();
    setWindowPos(0, around.left + (around.width() - r.width()) / 2, around.top + (around.height() - r.height()) / 2, 0,
                 0, plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    ShowWindowEx(plat::SW_SHOW);
}

CRSSDetailInfo::~CRSSDetailInfo()
{
    m_pBrowser.reset();
    if (exists()) destroy();
    if (m_ppHolder && *m_ppHolder == this) *m_ppHolder = nullptr;
}

bool CRSSDetailInfo::OnInitDialog()
{
    auto page = std::make_unique<CKtHtmlManView>();
    if (page->Create(*this, clientRect(), kBrowserId)) {
        page->OnInitialUpdate();
        page->SetBarMode(0);
        page->OpenUrl("about:blank");
        m_pBrowser = std::move(page);
    }
    FitBrowser();
    return true;
}

void CRSSDetailInfo::ShowItem(const CFeedItem* item, bool openLink, bool useCurrentPage)
{
    if (!item || !m_pBrowser) return;
    if (openLink) {
        // Only web addresses of the feed are followed.
        if (plat::isWebUrl(item->link)) m_pBrowser->Navigate(item->link);
        return;
    }
    const std::string html = BuildItemHtml(*item);
    const std::string path = WriteDisplayFile(html);
    if (useCurrentPage) {
        if (!m_pBrowser->GetHtmlView()) return;
    }
    if (!path.empty()) m_pBrowser->Navigate(path);
}

std::string CRSSDetailInfo::BuildItemHtml(const CFeedItem& item)
{
    const RssTemplate& tpl = loadTemplate();
    if (tpl.text.empty()) return {};
    std::string html = tpl.text;
    // The fields are text; only the description is the feed's markup (the page runs no script).
    replaceAll(html, "『strTitle』", HtmlEscapeText(item.title));
    replaceAll(html, "『strLink』", plat::isWebUrl(item.link) ? HtmlEscapeText(item.link) : std::string());
    replaceAll(html, "『strDate』", HtmlEscapeText(NormalizeRssDate(item.date)));
    replaceAll(html, "『strAuthor』", HtmlEscapeText(item.author));
    replaceAll(html, "『strCategory』", HtmlEscapeText(item.category));
    replaceAll(html, "『strDescription』", item.description);
    return html;
}

std::string CRSSDetailInfo::WriteDisplayFile(const std::string& html)
{
    const std::string path = rssFolder() + kDisplayFile;
    const std::string bytes = rssTemplate().gbk ? plat::toGbk(html) : html;
    return plat::writeFileAtomic(path, bytes) ? path : std::string();
}

void CRSSDetailInfo::FitBrowser()
{
    if (m_pBrowser && m_pBrowser->exists()) m_pBrowser->moveWindow(clientRect());
}

void CRSSDetailInfo::onSize(std::uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    FitBrowser();
}

void CRSSDetailInfo::OnCancel() { show(plat::SW_HIDE); }

void CRSSDetailInfo::onNcDestroy()
{
    if (m_ppHolder && *m_ppHolder == this) *m_ppHolder = nullptr;
    m_ppHolder = nullptr;
    COstBaseDialog::onNcDestroy();
}

void CRSSDetailInfo::ForgetTemplateForTests() { rssTemplate() = RssTemplate{}; }

CRSSDetailInfo* ShowRssItemDetail(const CFeedItem* item, bool openLink, bool useCurrentPage)
{
    if (!g_pRssViewer) {
        rssViewer().reset();
        rssViewer() = std::make_unique<CRSSDetailInfo>(GetMainFrameWindow(), &g_pRssViewer);
    }
    CRSSDetailInfo* viewer = g_pRssViewer;
    if (!viewer || !viewer->exists()) return nullptr;
    if (!viewer->isVisible()) viewer->ShowWindowEx(plat::SW_SHOW);
    if (viewer->isIconic()) viewer->ShowWindowEx(plat::SW_SHOWNORMAL);
    viewer->ShowItem(item, openLink, useCurrentPage);
    return viewer;
}

void CloseRssItemDetail()
{
    rssViewer().reset();
    g_pRssViewer = nullptr;
}
