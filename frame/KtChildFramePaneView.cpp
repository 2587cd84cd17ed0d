// The child frame's part in a page's pane view: the page follows the active page's change, and
// the right-hand panel is shown or hidden by the tool bar or the frame's own splitter.
#include "frame/KtChildFrame.h"

#include "app/bars/DlgToolBarRight.h"
#include "frame/KtSplitterWnd.h"
#include "view/ViewCutPage.h"

int CKtChildFrame::UpdatePaneView(plat::Window* view, int notRead)
{
    CKtBaseMainFrame::UpdatePaneView(view, notRead);
    auto* page = dynamic_cast<CViewCutPage*>(view ? view : GetActiveViewEx());
    if (!page) return 0;
    return page->CreatePaneView(page->GetViewKind(nullptr), nullptr, 0, page);
}

CDlgToolBarBase* CKtChildFrame::GetRightToolBar()
{
    const auto it = m_mapBars.find(kBarTypeRight);
    if (it == m_mapBars.end()) return nullptr;
    return dynamic_cast<CDlgToolBarBase*>(it->second);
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
