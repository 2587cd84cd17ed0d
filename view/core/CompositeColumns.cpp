#include "view/core/CompositeColumns.h"

#include "view/ViewCutPage.h"

namespace {
CViewCutPage* PageById(plat::WindowId id) { return dynamic_cast<CViewCutPage*>(plat::Window::fromId(id)); }
plat::WindowId IdOf(const CViewCutPage* page) { return page ? page->id() : 0; }
} // namespace

CViewCutPage* CompositeColumns::GetLinkedCenterPage() const { return PageById(m_center); }
CViewCutPage* CompositeColumns::GetRightChartPage() const { return PageById(m_rightChart); }
CViewCutPage* CompositeColumns::GetLeftListPage() const { return PageById(m_leftList); }
void CompositeColumns::SetLinkedCenterPage(CViewCutPage* page) { m_center = IdOf(page); }
void CompositeColumns::SetRightChartPage(CViewCutPage* page) { m_rightChart = IdOf(page); }
void CompositeColumns::SetLeftListPage(CViewCutPage* page) { m_leftList = IdOf(page); }
