#include "app/mainframe/ExtToolControlBarEx.h"

#include "frame/ChildFrames.h"
#include "frame/KtChildFrame.h"
#include "view/ViewCutPage.h"

int CExtToolControlBarEx::HitTestButton(plat::Point point) const
{
    for (int i = 0; i < buttonCount(); ++i)
        if (button(i).id != 0 && itemRect(i).contains(point)) return i;
    return -1;
}

bool CExtToolControlBarEx::OnLButtonDown(std::uint32_t, plat::Point point)
{
    CKtChildFrame* child = GetCurrentChildFrame(nullptr);
    if (!child || !child->exists()) return false;
    CViewCutPage* page = child->GetActivePage();
    if (page && page->exists()) return false;
    plat::Window* view = child->GetFirstView();
    if (!view || !view->exists()) return false;
    m_nCurrentButton = HitTestButton(point);
    if (m_nCurrentButton < 0) return true;
    plat::sendMessage(view->id(), plat::WM_COMMAND, button(m_nCurrentButton).id, 0);
    return true;
}

void CExtToolControlBarEx::onLButtonDown(std::uint32_t flags, plat::Point point)
{
    if (!OnLButtonDown(flags, point)) plat::ToolBar::onLButtonDown(flags, point);
}
