#include "view/pages/ViewMini.h"

#include "info/ClientHandler.h"
#include "info/news/DlgNewsSet.h"
#include "view/pages/ViewQuickInfoRt.h"
#include "platform/base/Archive.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/ui/Desktop.h"
#include "platform/web/Browser.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "view/ViewSuspensionPage.h"
#include "view/views/TabMini.h"
#include "view/views/ViewQuickInfoIndex.h"

namespace {

constexpr const char* kMiniQuoteTab = "自选";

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

int CViewRL::onCreate()
{
    m_strAddress = CalendarAddress();
    if (m_strAddress.empty()) return 0;
    auto client = std::make_unique<ClientHandler>();
    if (client->CreateBrowser(*this, clientRect(), m_strAddress)) m_pClient = std::move(client);
    return 0;
}

void CViewRL::onSize(std::uint32_t, int cx, int cy)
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

int CViewMini::onCreate()
{
    if (CViewCutPage::onCreate() == -1) return -1;
    if (!m_pFlash) m_pFlash = MakeNewsPanePage<CViewQuickInfoIndex>(*this);
    if (!m_pCalendar) m_pCalendar = MakeNewsPanePage<CViewRL>(*this);
    if (!m_pQuote && (m_pQuote = MakeNewsPanePage<CGridTableTreeDisplay>(*this))) {
        m_pQuote->OpenTab(kMiniQuoteTab);
        m_pQuote->m_wndTree.m_dwOwnerFlags |= treepage::kMiniMode;
        m_pQuote->RequestPageData();
    }
    AttachNewsPaneStrip(*this, GetTabCtrl() ? nullptr : std::make_unique<CTabMini>());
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

void CViewMini::LayoutCurrentPage() { PlaceNewsPanePage(*this, GetCurrentPage()); }

void CViewMini::onSize(std::uint32_t, int, int) { LayoutNewsPane(*this, GetCurrentPage()); }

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
    SerializeNewsPaneName(ar, m_strName, m_nArchived);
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
