#include "view/views/ViewMutiInfo.h"

#include "common/settings/PublicData.h"
#include "view/PageFrame.h"
#include "info/ViewInfo.h"
#include "view/pages/ViewMini.h"
#include "view/pages/ViewQuickInfoRt.h"
#include "platform/base/Archive.h"
#include "platform/ui/Input.h"
#include "view/ViewSuspensionPage.h"
#include "view/ViewUserDefIndex.h"
#include "view/views/TabMutiInfo.h"
#include "view/views/ViewQuickInfoIndex.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kMutiInfoCodes[] = {CViewMutiInfo::kModeFlashNews, CViewMutiInfo::kModeCalendar,
                                            CViewMutiInfo::kModeFloatQuotes};

} // namespace

CViewMutiInfo::CViewMutiInfo() = default;

CViewMutiInfo::~CViewMutiInfo()
{
    m_pFlash.reset();
    m_pCalendar.reset();
    m_pFloatView.reset();
    destroy();
}

CViewUserDefIndex* CViewMutiInfo::GetFloatQuoteView() const
{
    return m_pFloatView && m_pFloatView->exists() ? m_pFloatView.get() : nullptr;
}

plat::Window* CViewMutiInfo::PageOf(std::uint32_t code) const
{
    plat::Window* page = nullptr;
    if (code == kModeFlashNews) page = m_pFlash.get();
    if (code == kModeCalendar) page = m_pCalendar.get();
    if (code == kModeFloatQuotes) page = m_pFloatView.get();
    return page && page->exists() ? page : nullptr;
}

plat::Window* CViewMutiInfo::GetCurrentPage() const { return PageOf(m_dwMode); }

int CViewMutiInfo::onCreate()
{
    if (CViewCutPage::onCreate() == -1) return -1;
    if (!m_pFlash) m_pFlash = MakeNewsPanePage<CViewQuickInfoIndex>(*this);
    if (!m_pCalendar && (m_pCalendar = MakeNewsPanePage<CViewInfo>(*this))) {
        const std::string address = CalendarAddress();
        if (!address.empty()) m_pCalendar->OpenUrl(address, 1);
    }
    if (!m_pFloatView) m_pFloatView = MakeNewsPanePage<CViewUserDefIndex>(*this, kFloatViewId);
    AttachNewsPaneStrip(*this, GetTabCtrl() ? nullptr : std::make_unique<CTabMutiInfo>());
    // Until the first tab choice only the current page stands in place; the others keep their
    // empty rectangles.
    for (std::uint32_t code : kMutiInfoCodes)
        if (plat::Window* page = PageOf(code); page && code != m_dwMode) page->show(plat::SW_HIDE);
    return 0;
}

void CViewMutiInfo::onSize(std::uint32_t, int, int) { LayoutNewsPane(*this, GetCurrentPage()); }

void CViewMutiInfo::SelectPage(int index)
{
    if (index >= 0 && index < 3) m_dwMode = kMutiInfoCodes[index];
    for (std::uint32_t code : kMutiInfoCodes)
        if (plat::Window* page = PageOf(code)) page->show(code == m_dwMode ? plat::SW_SHOW : plat::SW_HIDE);
    if (m_dwMode == kModeFloatQuotes && GetFloatQuoteView()) {
        plat::Window* up = parent() ? parent()->parent() : nullptr;
        if (auto* board = dynamic_cast<CViewSuspensionPage*>(up)) board->RequestData();
    }
    LayoutCurrentPage();
}

void CViewMutiInfo::LayoutCurrentPage() { PlaceNewsPanePage(*this, GetCurrentPage()); }

void CViewMutiInfo::ActivateInFrame()
{
    if (PageFrame* frame = GetPageFrame()) frame->ActivatePage(this, 1);
}

void CViewMutiInfo::OnLButtonDown(std::uint32_t, int, int) { ActivateInFrame(); }

void CViewMutiInfo::BuildContextMenu(std::uint32_t mode, int x, int y)
{
    if (m_pFlash && m_pFlash->exists()) m_pFlash->BuildContextMenu(mode, x, y);
}

int CViewMutiInfo::RefreshPage(int code, int arg)
{
    CViewCutPage::RefreshPage(code, arg);
    if (exists()) invalidate(false);
    return 1;
}

void CViewMutiInfo::SerializeSubView(plat::Archive& ar)
{
    SerializeNewsPaneName(ar, m_strName, m_nArchived);
    SerializeCodeRecord(ar, *GetCurrentCode());
}

bool CViewMutiInfo::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_LBUTTONDOWN) {
        Modes().SetIndex(kViewIndex);
        ActivateInFrame();
        CPublicData* data = GetPublicData();
        if (data && data->HasOptions(kPageHelpModeOption, 0)) {
            ShowPageHelpTip(msg.pt.x, msg.pt.y, GetHelpID(msg.pt));
            data->ClearOptions(kPageHelpModeOption, 0);
        }
    }
    if (msg.wParam == plat::VK_F1 && plat::getKeyState(plat::VK_SHIFT) < 0) ShowPageHelpTip(msg.pt.x, msg.pt.y, GetHelpID(msg.pt));
    return plat::View::preTranslateMessage(msg);
}

void CViewMutiInfo::onDraw(plat::Dc&)
{
    if (plat::Window* page = GetCurrentPage(); page && page->isVisible()) page->invalidate(false);
}

plat::LParam CViewMutiInfo::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == InfoModuleOperateMessage()) return OnInfoModuleOperate(w, l);
    return CViewCutPage::onMessage(msg, w, l);
}
