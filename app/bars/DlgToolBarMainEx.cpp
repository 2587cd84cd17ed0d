#include "app/bars/DlgToolBarMainEx.h"

void CDlgToolBarMainEx::RecalcLayout()
{
    if (m_panels.empty()) return;
    const plat::Rect client = clientRect();
    int x = client.left;
    for (std::size_t i = 0; i + 1 < m_panels.size(); ++i) {
        const TitlePanel& p = m_panels[i];
        if (!p.window || !p.window->exists()) continue;
        const int width = p.GetPanelExtent().right;
        p.window->moveWindow(plat::Rect{x, client.top, x + width, client.bottom});
        x += width;
    }
    const TitlePanel& last = m_panels.back();
    if (!last.window || !last.window->exists()) return;
    last.window->moveWindow(plat::Rect{x, client.top, client.right, client.bottom});
    if (plat::Window* html = last.GetHtmlWindow())
        html->moveWindow(plat::Rect{0, 0, client.right - x, client.height()});
}
