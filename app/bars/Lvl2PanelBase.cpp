#include "app/bars/Lvl2PanelBase.h"

#include "app/bars/DlgToolBarRight.h"
#include "chart/objects/KtDrawObj.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "platform/frame/FrameWindow.h"
#include "view/ViewRight.h"

CLvl2PanelBase::CLvl2PanelBase(int pageKind) : m_nPageKind(pageKind)
{
    LoadSizes();
    m_size = GetDefaultSize();
    m_sizeApplied = m_size;
}

CLvl2PanelBase::~CLvl2PanelBase()
{
    destroy();
    DestroyChildren();
    if (!m_bSaved) SaveSizes();
    m_sizes.Clear();
}

void CLvl2PanelBase::LoadSizes() { m_sizes.Load(); }

void CLvl2PanelBase::SaveSizes() { m_sizes.Save(); }

std::uint16_t CLvl2PanelBase::ShownMarket() const
{
    if (!m_pView) return 0;
    // The panel's own instrument first, then the one the page gave the view.
    if (CKtDrawObj* pane = m_pView->GetSubFigure())
        if (const StockUserInfo* s = pane->GetStock()) return s->key.market;
    const StockUserInfo* s = m_pView->GetPageStock();
    return s ? s->key.market : 0;
}

int CLvl2PanelBase::SetSizeForMarket(std::uint16_t market, const plat::Size& size)
{
    if (market == 0) market = ShownMarket();
    if (market == 0) return 0;
    m_sizes.Store(market, size);
    return 1;
}

plat::Size CLvl2PanelBase::GetSizeForMarket(std::uint16_t market)
{
    if (market == 0) market = ShownMarket();
    if (market == 0) return m_size;
    plat::Size stored;
    if (m_sizes.Find(market, &stored)) return stored;
    m_sizes.Store(market, m_size);
    return m_size;
}

plat::Cursor CLvl2PanelBase::CalcResizeRect(plat::Rect& rect, int size, int kind) const
{
    return CalcSideResizeRect(rect, size, kind);
}

void CLvl2PanelBase::RecalcLayout()
{
    if (!m_pView || !m_pView->exists()) return;
    plat::Rect r = clientRect();
    CalcResizeRect(r, 0, 2);
    m_pView->moveWindow(r, true);
    if (GetExtent() <= 1) GetPublicData()->ClearOptions(kOptRightPanelShown, 0);
    SetSizeForMarket(0, m_size);
}

int CLvl2PanelBase::onCreate()
{
    if (CDlgToolBarBase::onCreate() == -1) return -1;
    auto view = std::make_unique<CViewRight>();
    if (!view->createView(*this, plat::Rect{}, kLvl2ViewId, nullptr)) return -1;
    view->SetViewKind(m_nPageKind);
    view->onInitialUpdate();
    view->SetContentOwner(view.get());
    m_pView = std::move(view);
    return 0;
}

void CLvl2PanelBase::onDestroy()
{
    CDlgToolBarBase::onDestroy();
    SaveSizes();
    m_bSaved = true;
}

void CLvl2PanelBase::DestroyChildren()
{
    if (!m_pView) return;
    m_pView->CloseView();
    m_pView->destroy();
    m_pView.reset();
}
