#include "info/ViewInfo.h"

#include "view/OstCoolTab.h"

void CViewInfo::LayoutPanes(int mode)
{
    m_ayLayoutModes.push_back(mode);
    if (mode == 1 && m_pTabStrip && m_pTabStrip->exists() && m_pTabStrip->IsListMode())
        m_pTabStrip->moveWindow(plat::Rect{0, 0, 0, 0});
}
