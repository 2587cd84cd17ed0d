#include "app/bars/Lvl2Simple.h"

#include "app/bars/DlgToolBarRight.h"
#include "chart/right/CutRMainManager.h"
#include "common/instruments/MarketCode.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "host/CommandIds.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "view/TabRight.h"
#include "view/ViewRight.h"

namespace {

constexpr std::uint32_t kBarFullFill = 1;
constexpr int kStripExtra = 8;

void SetRightPanelShown(bool on)
{
    if (on)
        GetPublicData()->SetOptions(kOptRightPanelShown, 0);
    else
        GetPublicData()->ClearOptions(kOptRightPanelShown, 0);
}

} // namespace

int CLvl2Simple::onCreate()
{
    if (CLvl2PanelBase::onCreate() == -1) return -1;
    CTabRight* tab = m_pView ? m_pView->GetRightTab() : nullptr;
    if (!tab) return 0;
    tab->SetOwnerView(m_pView.get());
    tab->AddTab("逐", kRightTabTickTableB, 0);
    tab->AddTab("龙", kRightTabOrderSize, 1);
    tab->RemoveTab(kRightTabTicks);
    tab->SetCurSel(0);
    if (CCutRMainManager* manager = m_pView->GetPanelManager()) manager->ShowTab(kRightTabTickTableB);
    return 0;
}

void CLvl2Simple::ShowBar(int mode)
{
    CDlgToolBarBase::ShowBar(mode);
    SetRightPanelShown(!IsBarVisible());
}

void CLvl2Simple::OnInstrumentChanged(std::uint16_t market)
{
    if (market == 0) market = ShownMarket();
    if (market == 0) return;
    const auto category = std::int16_t(market & CBarSizeTable::kCategoryMask);
    if (category == m_nLastCategory) return;
    m_nLastCategory = category;
    const plat::Size s = GetSizeForMarket(std::uint16_t(category));
    if (s.cx == m_size.cx && s.cy == m_size.cy) return;
    m_sizeApplied = m_size;
    m_size = s;
    setBarSize(m_size);  // the frame lays its bars out again
    RecalcLayout();
}

void CLvl2Simple::OnPageTypeChanged(int show, int type, const StockUserInfo* record)
{
    if (show == 2) {
        if (CTabRight* tab = m_pView ? m_pView->GetRightTab() : nullptr) {
            const std::uint16_t market = record ? record->key.market : 0x1000;
            tab->OnMarketChanged(record && IsStockMarketCode(record->key.market) ? 1 : 0, type, market);
        }
        return;
    }
    CDlgToolBarBase::OnPageTypeChanged(show, type, record);
    CPublicData* pd = GetPublicData();
    if (type == 3 || type == 4 || type == 15) {
        SetRightPanelShown(show ? true : pd->HasOptions(kOptKeepRightPanel, 0));
    } else if (type == 8) {
        SetRightPanelShown(pd->HasOptions(kOptKeepRightPanel, 0));
    } else if (m_pView) {
        for (std::uint32_t pane = kRightPaneFirst; pane <= kRightPaneLast; ++pane)
            if (m_pView->NotifyPage(int(pane), 0) == 0) break;
    }
}

bool CLvl2Simple::onEraseBkgnd(plat::Dc& dc)
{
    const plat::Rect r = clientRect();
    const plat::Color fill = GetBarFillColour();
    if (TestStyle(kBarFullFill)) {
        dc.fillSolidRect(r, fill);
    } else {
        const plat::Font font = GetBarFont();
        plat::FontSelect selected(dc, &font);
        const int height = dc.getTextExtent("A").cy + kStripExtra;
        dc.fillSolidRect(plat::Rect{r.right - 1, r.bottom - height, r.right, r.bottom}, fill);
    }
    const plat::Color line = GetBarLineColour();
    DrawDockEdgeLine(dc, r, line);
    return true;
}
