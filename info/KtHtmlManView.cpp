#include "info/KtHtmlManView.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"
#include "platform/web/Browser.h"

namespace {

constexpr std::uint32_t kHtmlManBrowserId = 0xE900;
constexpr std::uint32_t kHtmlManBarId = 0xE901;

} // namespace

// The page's browser: the program's own openings load; a link the user follows once a page
// stands goes outside.
class CKtHtmlManView::PageBrowser : public plat::Browser {
public:
    explicit PageBrowser(CKtHtmlManView& owner) : m_owner(owner) {}
    bool m_bProgramLoad = false;

protected:
    void onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel) override
    {
        if (!m_owner.TakeNavigation(url, mainFrame)) *cancel = true;
    }
    void onDocumentComplete(const std::string&) override { m_bProgramLoad = false; }
    void onNavigateError(const std::string&, int, bool* cancel) override
    {
        m_bProgramLoad = false;
        *cancel = true;
    }
    void onTitleChange(const std::string& title) override { m_owner.OnTitle(title); }

private:
    CKtHtmlManView& m_owner;
};

CKtHtmlManView::CKtHtmlManView() = default;

CKtHtmlManView::~CKtHtmlManView()
{
    m_pBrowser.reset();
    m_pBar.reset();
    destroy();
}

bool CKtHtmlManView::Create(plat::Window& parent, const plat::Rect& rect, std::uint32_t id,
                            std::uint32_t style)
{
    return createChild(parent, rect, id, style);
}

void CKtHtmlManView::OnInitialUpdate()
{
    if (!exists() || m_pBrowser) return;
    if (m_nBarMode && !m_pBar) {
        auto bar = std::make_unique<plat::Window>();
        if (bar->createChild(*this, plat::Rect{}, kHtmlManBarId)) m_pBar = std::move(bar);
    }
    // Without the browser engine (it is set up before the application) the page stays empty.
    if (!plat::Browser::engineReady()) return;
    auto browser = std::make_unique<PageBrowser>(*this);
    browser->setRestricted(m_bRestricted);
    browser->setSilent(true);
    browser->setDefaultTextEncoding("GBK");
    if (!browser->createBrowser(*this, clientRect(), kHtmlManBrowserId)) return;
    m_pBrowser = std::move(browser);
    Layout();
}

void CKtHtmlManView::SetBarMode(int mode)
{
    m_nBarMode = mode;
    if (mode == 0) m_pBar.reset();
    Layout();
}

void CKtHtmlManView::Navigate(const std::string& url) { OpenUrl(url, 0, {}); }

int CKtHtmlManView::OpenUrl(const std::string& url, int, const std::string& title)
{
    if (url.empty()) return 0;
    if (m_strTabTitle.empty() || !title.empty()) m_strTabTitle = title.empty() ? kHtmlManWaitTitle : title;
    m_strTitle.clear();
    m_strOpened = url;
    if (!m_pBrowser) OnInitialUpdate();
    if (!m_pBrowser) return 0;
    m_pBrowser->m_bProgramLoad = true;
    m_pBrowser->navigate(url);
    return 1;
}

std::string CKtHtmlManView::GetLocationName() const
{
    if (!m_strTitle.empty()) return m_strTitle;
    return m_strTabTitle == kHtmlManWaitTitle ? std::string() : m_strTabTitle;
}

plat::Browser* CKtHtmlManView::GetHtmlView() const { return m_pBrowser.get(); }

bool CKtHtmlManView::OpenLinkOutside(const std::string& url) { return plat::openUrl(url); }

bool CKtHtmlManView::TakeNavigation(const std::string& url, bool mainFrame)
{
    if (!mainFrame || !m_pBrowser || m_pBrowser->m_bProgramLoad) return true;
    // A link the user followed: server pages never take the program's window elsewhere.
    OpenLinkOutside(url);
    return false;
}

void CKtHtmlManView::OnTitle(const std::string& title)
{
    m_strTitle = title;
    plat::Window* up = parent();
    if (!up) return;
    const std::string copy = title;
    up->send(plat::registerMessage(kMsgOnTitleChange), 0, reinterpret_cast<plat::LParam>(&copy));
}

void CKtHtmlManView::Layout()
{
    if (!exists()) return;
    plat::Rect r = clientRect();
    if (m_pBar && m_pBar->exists()) {
        m_pBar->moveWindow(plat::Rect{r.left, r.top, r.right, std::min(r.bottom, r.top + kBarHeight)});
        r.top = std::min(r.bottom, r.top + kBarHeight);
    }
    if (m_pBrowser && m_pBrowser->exists()) m_pBrowser->moveWindow(r);
}

void CKtHtmlManView::onSize(std::uint32_t, int, int) { Layout(); }

plat::LParam CKtHtmlManView::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgGetHtmlView) return w == 1 ? reinterpret_cast<plat::LParam>(GetHtmlView()) : 0;
    return plat::Window::onMessage(msg, w, l);
}
