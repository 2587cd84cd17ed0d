#include "app/bars/DlgToolBarPage.h"

#include "view/OstCoolTab.h"

CDlgToolBarPage::CDlgToolBarPage() { m_size = GetDefaultSize(); }

CDlgToolBarPage::~CDlgToolBarPage() { destroy(); }

COstCoolTab* CDlgToolBarPage::CreatePageTabs()
{
    if (!m_pTabs && exists()) {
        m_pTabs = CreateCoolTab(this, kPageTabFlags, std::string());
        RecalcLayout();
    }
    return m_pTabs.get();
}

void CDlgToolBarPage::RecalcLayout()
{
    if (!m_pTabs || !m_pTabs->exists()) return;
    plat::Rect r = clientRect();
    CalcResizeRect(r, 0, 2);
    m_pTabs->moveWindow(plat::Rect{r.left, r.top - 2, r.right, r.bottom + 3});
}

void CDlgToolBarPage::DestroyChildren() { m_pTabs.reset(); }
