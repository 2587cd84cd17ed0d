#include "app/bars/DlgToolBarMainLeft.h"

namespace {

constexpr int kLeftPanelKinds[] = {100, 101};
constexpr std::uint32_t kLeftStripDialog = 30884;
constexpr std::uint32_t kLeftStripStyle = 0x1430;

} // namespace

CDlgToolBarMainLeft::CDlgToolBarMainLeft() { m_size = GetDefaultSize(); }
CDlgToolBarMainLeft::~CDlgToolBarMainLeft() { destroy(); }

int CDlgToolBarMainLeft::CreateTitleBars()
{
    if (!m_panels.empty() || !exists()) return 0;
    for (int kind : kLeftPanelKinds)
        m_panels.push_back(MakeTitlePanel(*this, TitlePanelSpecOf(kind, kLeftStripDialog, kLeftStripStyle)));
    RecalcLayout();
    return 0;
}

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

void CDlgToolBarMainLeft::onPaint(plat::Dc&) { PaintTitlePanels(m_panels); }
