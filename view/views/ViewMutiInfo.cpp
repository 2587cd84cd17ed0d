#include "view/views/ViewMutiInfo.h"

#include "view/ViewSuspensionPage.h"
#include "view/ViewUserDefIndex.h"

CViewMutiInfo::CViewMutiInfo() = default;

CViewMutiInfo::~CViewMutiInfo()
{
    m_pFloatView.reset();
    destroy();
}

CViewUserDefIndex* CViewMutiInfo::GetFloatQuoteView() const
{
    return m_pFloatView && m_pFloatView->exists() ? m_pFloatView.get() : nullptr;
}

int CViewMutiInfo::OnCreate()
{
    if (CViewCutPage::OnCreate() == -1) return -1;
    auto view = std::make_unique<CViewUserDefIndex>();
    if (view->createView(*this, plat::Rect{}, kFloatViewId, nullptr, plat::WS_CHILD | plat::WS_VISIBLE))
        m_pFloatView = std::move(view);
    PlacePages();
    return 0;
}

void CViewMutiInfo::OnSize(std::uint32_t type, int cx, int cy) { PlacePages(); }

void CViewMutiInfo::SelectPage(int index)
{
    static constexpr std::uint32_t kCodes[] = {kModeFlashNews, kModeCalendar, kModeFloatQuotes};
    if (index >= 0 && index < 3) m_dwMode = kCodes[index];
    PlacePages();
    if (m_dwMode != kModeFloatQuotes) return;
    plat::Window* up = parent() ? parent()->parent() : nullptr;
    if (auto* board = dynamic_cast<CViewSuspensionPage*>(up)) board->RequestData();
}

void CViewMutiInfo::PlacePages()
{
    CViewUserDefIndex* view = GetFloatQuoteView();
    if (!view) return;
    if (!HasMode(kModeFloatQuotes)) {
        view->show(plat::SW_HIDE);
        return;
    }
    plat::Rect r = clientRect();
    r.top = std::min(r.bottom, r.top + kTabBand);
    view->moveWindow(r);
    view->show(plat::SW_SHOW);
    view->invalidate(false);
}
