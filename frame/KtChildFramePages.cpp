// The frame's page array, main page and active-page slot.
#include "frame/KtChildFrame.h"

#include "view/ViewCutPage.h"

#include <algorithm>

void CKtChildFrame::AddPage(CViewCutPage* page, bool replaceMain)
{
    if (replaceMain) m_pMainPage = nullptr;
    if (!page) return;
    if (!m_pMainPage) m_pMainPage = page;
    if (std::find(m_arPages.begin(), m_arPages.end(), page) == m_arPages.end()) m_arPages.push_back(page);
}

void CKtChildFrame::RemovePage(const CViewCutPage* page)
{
    std::erase(m_arPages, page);
    if (m_pMainPage == page) m_pMainPage = nullptr;
}

void CKtChildFrame::ClearActivePage(int value)
{
    m_focusView = 0;
}

bool CKtChildFrame::IsActivePage(const CViewCutPage* page) const
{
    return page && GetFocusView() == static_cast<const plat::Window*>(page);
}
