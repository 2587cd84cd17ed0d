// The child frame's part in a page's pane view: the page follows the active page's change, and
// the right-hand panel is shown or hidden by the tool bar or the frame's own splitter.
#include "frame/KtChildFrame.h"

#include "frame/bars/DialogBarRegistry.h"
#include "frame/commands/MenuCommandState.h"
#include "frame/KtSplitterWnd.h"
#include "view/ViewCutPage.h"
#include "view/pagefile/KtPageInfoSetting.h"
#include "common/instruments/StockUserInfo.h"

int CKtChildFrame::UpdatePaneView(plat::Window* view, int notRead)
{
    CKtBaseMainFrame::UpdatePaneView(view, notRead);
    return RebuildPageView(view, 0);
}

CDlgToolBarBase* CKtChildFrame::GetRightToolBar()
{
    const auto it = m_mapBars.find(kBarTypeRightBar);
    if (it == m_mapBars.end()) return nullptr;
    return dynamic_cast<CDlgToolBarBase*>(it->second);
}

bool CKtChildFrame::IsRightToolBarShown() const
{
    const auto it = m_mapBars.find(kBarTypeRightBar);
    return it != m_mapBars.end() && it->second && it->second->isVisible();
}

bool CKtChildFrame::RightToolBarFollows(int mode, int viewKind, const StockUserInfo* stock, bool setMarket)
{
    CDlgToolBarBase* bar = GetRightToolBar();
    if (!bar) return false;
    bar->ShowForView(mode, viewKind, stock);
    if (setMarket) bar->SetMarket(stock ? stock->key.market : 0);
    return true;
}

void CKtChildFrame::SaveTabName(const std::string& name)
{
    m_pageRecord.m_strTabName = name;
    GetPageInfoSetting().SavePageInfo(&m_pageRecord, true);
}

bool CKtChildFrame::IsRightPanelShown()
{
    // A collapsed bar keeps a one-pixel edge.
    if (CDlgToolBarBase* bar = GetRightToolBar()) return bar->isVisible() && bar->GetExtent() > 1;
    if (m_pSplitter && m_pSplitter->exists() && m_pSplitter->columnCount() >= 2)
        return m_pSplitter->idealColumnSize(1) > 0;
    return HasMenuOption(kOptionRightBarHidden);
}

int CKtChildFrame::ShowRightPanel(int mode, int viewKind)
{
    if (CDlgToolBarBase* bar = GetRightToolBar()) {
        bar->ShowForView(mode, viewKind, nullptr);
        return 0;
    }
    if (mode == 0 || mode == 1) return ToggleSplitSide(mode, 0);
    return 0;
}
