#include "app/bars/DlgToolBarMainEx.h"

namespace {

constexpr int kTopPanelKinds[] = {11, 12, 13, 14, 15, 16, 18, 20};
constexpr std::uint32_t kTopStripDialog = 30883;
constexpr std::uint32_t kTopStripStyle = 0x2830;

} // namespace

CDlgToolBarMainEx::CDlgToolBarMainEx() { m_size = GetDefaultSize(); }
CDlgToolBarMainEx::~CDlgToolBarMainEx() { destroy(); }

int CDlgToolBarMainEx::CreateTitleBars()
{
    if (!m_panels.empty() || !exists()) return 0;
    for (int kind : kTopPanelKinds) m_panels.push_back(MakeTitlePanel(*this, TitlePanelSpecOf(kind, kTopStripDialog, kTopStripStyle)));
    RecalcLayout();
    return 0;
}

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

void CDlgToolBarMainEx::onPaint(plat::Dc&) { PaintTitlePanels(m_panels); }

