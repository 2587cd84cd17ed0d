#include "view/views/ViewMulti.h"

CViewCutPage* CViewMulti::GetFloatingList() const
{
    return dynamic_cast<CViewCutPage*>(plat::Window::fromId(m_floatingList));
}
