#include "app/bars/DlgToolBarMainLeft.h"

void CDlgToolBarMainLeft::RecalcLayout()
{
    if (m_panels.size() < 2) return;
    const plat::Rect client = clientRect();
    int y = client.top;
    if (const TitlePanel& upper = m_panels[0]; upper.window && upper.window->exists()) {
        y = client.top + upper.GetPanelExtent().bottom;
        upper.window->moveWindow(plat::Rect{client.left, client.top, client.right, y});
    }
    if (const TitlePanel& lower = m_panels[1]; lower.window && lower.window->exists())
        lower.window->moveWindow(plat::Rect{client.left, y, client.right, client.bottom});
}
