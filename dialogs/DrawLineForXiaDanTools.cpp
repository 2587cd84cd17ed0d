#include "dialogs/DrawLineForXiaDanTools.h"

bool CDrawLineForXiaDanTools::Create(plat::Window* parent, int value, std::uint32_t id)
{
    m_nValue = value;
    plat::CreateParams p;
    p.style = plat::WS_CHILD;
    p.parent = parent;
    p.id = id;
    return create(p);
}
