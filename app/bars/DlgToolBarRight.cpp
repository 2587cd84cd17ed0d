#include "app/bars/DlgToolBarRight.h"

#include "chart/right/DrawRStockForm.h"

#include "common/settings/KtConfigBase.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketCode.h"
#include "platform/frame/FrameWindow.h"
#include "platform/paint/Dc.h"
#include "view/ViewRight.h"

namespace {

constexpr const char* kSeparatorColour = "竖线";

} // namespace

std::string CDlgToolBarRight::SizesFile() { return CBarSizeTable::File(); }

CDlgToolBarRight::CDlgToolBarRight()
{
    LoadSizes();
    m_size = GetDefaultSize();
    m_wLastCategory = 0;
}

CDlgToolBarRight::~CDlgToolBarRight()
{
    destroy();
    if (!m_bSaved) SaveSizes();
}

void CDlgToolBarRight::LoadSizes() { m_sizes.Load(); }

void CDlgToolBarRight::SaveSizes() { m_sizes.Save(); }

std::uint16_t CDlgToolBarRight::ShownMarket() const
{
    const StockUserInfo* s = m_pView ? m_pView->GetPageStock() : nullptr;
    return s ? s->key.market : 0;
}

plat::Size CDlgToolBarRight::GetSizeForMarket(std::uint16_t market)
{
    if (market == 0) market = ShownMarket();
    if (market == 0) return m_size;
    plat::Size stored;
    if (m_sizes.Find(market, &stored)) {
        m_sizeApplied = stored;
        return stored;
    }
    m_sizes.Store(market, m_size);
    return m_size;
}

int CDlgToolBarRight::StoreSizeForMarket(std::uint16_t market, const plat::Size& size)
{
    if (market == 0) market = ShownMarket();
    if (market == 0) return 0;
    m_sizes.Store(market, size);
    return 1;
}

void CDlgToolBarRight::OnInstrumentChanged(std::uint16_t market)
{
    const std::uint16_t category = (market ? market : ShownMarket()) & CBarSizeTable::kCategoryMask;
    if (category == m_wLastCategory) return;
    m_wLastCategory = category;
    if (!GetPublicData()->HasOptions(kOptKeepRightPanel, 0)) return;
    const plat::Size s = GetSizeForMarket(market);
    if (s.cx == m_size.cx && s.cy == m_size.cy) return;
    m_size = s;
    ApplySizeChange();
}

void CDlgToolBarRight::OnPageTypeChanged(int show, int type, const StockUserInfo* record)
{
    if (show == 2) {
        const std::uint16_t market = record ? record->key.market : 0x1000;
        if (m_pView) m_pView->NotifyPageType(record ? (IsStockMarketCode(record->key.market) ? 1 : 0) : 0, type, market);
        return;
    }
    CDlgToolBarBase::OnPageTypeChanged(show, type, record);
    CPublicData* pd = GetPublicData();
    auto setShown = [pd](bool on) {
        if (on)
            pd->SetOptions(kOptRightPanelShown, 0);
        else
            pd->ClearOptions(kOptRightPanelShown, 0);
    };
    if (type == 3 || type == 4 || type == 15) {
        setShown(show ? true : pd->HasOptions(kOptKeepRightPanel, 0));
    } else if (type == 8) {
        setShown(pd->HasOptions(kOptKeepRightPanel, 0));
    } else if (m_pView && m_pView->exists()) {
        for (std::uint32_t pane = kRightPaneFirst; pane <= kRightPaneLast; ++pane)
            if (m_pView->OnPaneCommand(pane, nullptr) == 0) break;
    }
}

void CDlgToolBarRight::ShowBar(int mode)
{
    CDlgToolBarBase::ShowBar(mode);
    // The option reads "the right panel is shown" wherever it is tested.
    if (IsBarVisible())
        GetPublicData()->SetOptions(kOptRightPanelShown, 0);
    else
        GetPublicData()->ClearOptions(kOptRightPanelShown, 0);
    NoteFolding();
}

void CDlgToolBarRight::NoteFolding()
{
    const bool folded = !IsBarVisible() || GetExtent() <= 1;
    if (m_bFolded && !folded)
        CDrawRStockForm::RetakeFirstPaints();
    m_bFolded = folded;
}

plat::Cursor CDlgToolBarRight::CalcResizeRect(plat::Rect& rect, int size, int kind) const
{
    return CalcSideResizeRect(rect, size, kind);
}

void CDlgToolBarRight::RecalcLayout()
{
    if (m_pView && m_pView->exists()) {
        plat::Rect r = clientRect();
        CalcResizeRect(r, 0, 2);
        m_pView->moveWindow(r);
    }
    if (GetExtent() <= 1) GetPublicData()->ClearOptions(kOptRightPanelShown, 0);
    StoreSizeForMarket(0, m_size);
    NoteFolding();
}

int CDlgToolBarRight::onCreate()
{
    if (CDlgToolBarBase::onCreate() == -1) return -1;
    auto view = std::make_unique<CViewRight>();
    if (!view->createView(*this, plat::Rect{}, plat::AFX_IDW_PANE_FIRST, nullptr)) return -1;
    view->onInitialUpdate();
    view->SetContentOwner(view.get());
    m_pView = std::move(view);
    return 0;
}

void CDlgToolBarRight::onDestroy()
{
    CDlgToolBarBase::onDestroy();
    SaveSizes();
    m_bSaved = true;
}

void CDlgToolBarRight::DestroyChildren()
{
    if (!m_pView) return;
    m_pView->CloseView();
    m_pView->destroy();
    m_pView.reset();
}

bool CDlgToolBarRight::onEraseBkgnd(plat::Dc& dc)
{
    const plat::Rect r = clientRect();
    ColorProperty* c = GetPublicData()->FindColorEntry(kSeparatorColour);
    const plat::Color colour = c ? c->crColor : plat::rgb(128, 0, 0);
    DrawDockEdgeLine(dc, r, colour);
    return true;
}
