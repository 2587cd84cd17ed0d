#include "app/bars/DlgToolBarTitleStrip.h"

CDlgToolBarTitleStrip::CDlgToolBarTitleStrip() { m_size = plat::Size{20, 20}; }
CDlgToolBarTitleStrip::~CDlgToolBarTitleStrip() { destroy(); }

int CDlgToolBarTitleStrip::CreateTitleBars()
{
    if (!m_panels.empty() || !exists()) return 0;
    for (int kind : PanelKinds())
        m_panels.push_back(MakeTitlePanel(*this, TitlePanelSpecOf(kind, PanelDialog(), PanelStyle())));
    RecalcLayout();
    return 0;
}

void CDlgToolBarTitleStrip::onPaint(plat::Dc&) { PaintTitlePanels(m_panels); }
