#include "info/news/ViewMini.h"

#include "info/ClientHandler.h"
#include "info/news/DlgNewsSet.h"
#include "info/news/ViewQuickInfoRt.h"
#include "platform/base/Archive.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/ui/Desktop.h"
#include "platform/web/Browser.h"
#include "quote/tree/GridTableTreeDisplay.h"
#include "view/ViewSuspensionPage.h"
#include "view/views/TabMini.h"
#include "view/views/ViewQuickInfoIndex.h"

namespace {

constexpr const char* kMiniQuoteTab = "自选";
constexpr std::uint32_t kNewsPaneStripStyle =
    plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN;

} // namespace

std::string CalendarAddress()
{
    const std::string host(plat::trimBlanks(
        plat::profile::readString(kNewsSetSection, kCalendarHostKey, kCalendarHostDefault, NewsSettingsFile())));
    const std::string address = "http://" + host + "/getTent";
    // A host that makes no plain web address (a path, a user part) opens nothing.
    if (host.empty() || host.find_first_of("/\\@?#") != std::string::npos || !plat::isWebUrl(address)) return {};
    return address + "#here";
}

// ===== the calendar page =====

CViewRL::CViewRL() = default;

CViewRL::~CViewRL()
{
    if (m_pClient) m_pClient->CloseBrowser();
    destroy();
}

int CViewRL::OnCreate()
{
    m_strAddress = CalendarAddress();
    if (m_strAddress.empty()) return 0;
    auto client = std::make_unique<ClientHandler>();
    if (client->CreateBrowser(*this, clientRect(), m_strAddress)) m_pClient = std::move(client);
    return 0;
}

void CViewRL::OnSize(std::uint32_t, int cx, int cy)
{
    if (m_pClient) m_pClient->MoveBrowser(plat::Rect{0, 0, cx + 2, cy});
}

plat::LParam CViewRL::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == InfoModuleOperateMessage()) return OnInfoModuleOperate(w, l);
    return CViewCutPage::onMessage(msg, w, l);
}

// ===== the mini view =====

CViewMini::CViewMini() = default;

CViewMini::~CViewMini()
{
    m_pFlash.reset();
    m_pCalendar.reset();
    m_pQuote.reset();
    destroy();
}

int CViewMini::OnCreate()
{
    if (CViewCutPage::OnCreate() == -1) return -1;
    const std::uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE;
    if (!m_pFlash) {
        auto page = std::make_unique<CViewQuickInfoIndex>();
        if (page->createView(*this, plat::Rect{}, 0, nullptr, style)) m_pFlash = std::move(page);
    }
    if (!m_pCalendar) {
        auto page = std::make_unique<CViewRL>();
        if (page->createView(*this, plat::Rect{}, 0, nullptr, style)) m_pCalendar = std::move(page);
    }
    if (!m_pQuote) {
        auto page = std::make_unique<CGridTableTreeDisplay>();
        if (page->createView(*this, plat::Rect{}, 0, nullptr, style)) {
            page->OpenTab(kMiniQuoteTab);
            page->m_wndTree.m_dwOwnerFlags |= treepage::kMiniMode;
            page->RequestPageData();
            m_pQuote = std::move(page);
        }
    }
    if (!GetTabCtrl()) {
        auto strip = std::make_unique<CTabMini>();
        if (strip->Create(this, kNewsPaneStripStyle, std::uint32_t(-1))) SetTabCtrl(std::move(strip));
    }
    if (COstCoolTab* strip = GetTabCtrl()) strip->AttachPage(this, 0);
    return 0;
}

plat::Window* CViewMini::PageOf(std::uint32_t code) const
{
    plat::Window* page = nullptr;
    if (code == kNewsPageFlash) page = m_pFlash.get();
    if (code == kNewsPageQuotes) page = m_pQuote.get();
    if (code == kNewsPageCalendar) page = m_pCalendar.get();
    return page && page->exists() ? page : nullptr;
}

plat::Window* CViewMini::GetCurrentPage() const { return PageOf(m_nCurrentCode); }

void CViewMini::SelectPage(int index)
{
    if (index >= 0 && index < 3) m_nCurrentCode = CTabMini::kTabs[index].code;
    ShowCurrentPage();
}

void CViewMini::ShowCurrentPage()
{
    for (const NewsPaneTab& tab : CTabMini::kTabs)
        if (plat::Window* page = PageOf(tab.code)) page->show(tab.code == m_nCurrentCode ? plat::SW_SHOW : plat::SW_HIDE);
    if (m_nCurrentCode == kNewsPageQuotes && PageOf(kNewsPageQuotes)) {
        plat::Window* up = parent() ? parent()->parent() : nullptr;
        if (auto* board = dynamic_cast<CViewSuspensionPage*>(up)) board->RequestData();
    }
    LayoutCurrentPage();
}

void CViewMini::LayoutCurrentPage()
{
    plat::Window* page = GetCurrentPage();
    if (!page) return;
    plat::Rect r = clientRect();
    r.top = std::min(r.bottom, kNewsTabBand);
    page->moveWindow(r);
    page->invalidate(true);
}

void CViewMini::OnSize(std::uint32_t, int, int)
{
    if (COstCoolTab* strip = GetTabCtrl(); strip && strip->exists()) {
        plat::Rect band = clientRect();
        band.bottom = std::min(band.bottom, kNewsTabBand);
        strip->moveWindow(band);
    }
    LayoutCurrentPage();
    invalidate(false);
}

int CViewMini::OnAcceptData(const CommEventRecord* record) { return CViewMini::OnAcceptData(0, record); }

int CViewMini::OnAcceptData(int code, const CommEventRecord* record)
{
    if (m_pQuote && m_pQuote->exists()) m_pQuote->OnAcceptData(code, record);
    return 0;
}

int CViewMini::RefreshPage(int code, int arg)
{
    CViewCutPage::RefreshPage(code, arg);
    if ((code == 1 || code == 2) && m_pQuote && m_pQuote->exists()) {
        m_pQuote->OpenTab(kMiniQuoteTab);
        m_pQuote->RequestPageData();
    }
    if (exists()) invalidate(false);
    return 1;
}

void CViewMini::SerializeSubView(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeString(m_strName);
        ar.writeI32(m_nArchived);
    } else {
        ar.readString(m_strName);
        std::int32_t v = 0;
        if (ar.readI32(v)) m_nArchived = v;
    }
    SerializeCodeRecord(ar, *GetCurrentCode());
}

void CViewMini::onDraw(plat::Dc&)
{
    if (plat::Window* page = GetCurrentPage(); page && page->isVisible()) page->invalidate(false);
}

plat::LParam CViewMini::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == InfoModuleOperateMessage()) return OnInfoModuleOperate(w, l);
    return CViewCutPage::onMessage(msg, w, l);
}
