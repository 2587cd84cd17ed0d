// The windows around a grid.
#include "controls/grid/GridAncestors.h"

#include "controls/ControlHost.h"
#include "controls/grid/KtGridCtrl.h"
#include "platform/frame/View.h"

plat::View* GridAncestors::View() const
{
    for (plat::Window* w = m_grid.parent(); w; w = w->parent())
        if (auto* view = dynamic_cast<plat::View*>(w)) return view;
    return nullptr;
}

plat::Window* GridAncestors::Page() const { return m_grid.CKtGridCtrl::GetParentChildFrame(); }

plat::Window* GridAncestors::Owner() const
{
    plat::Window* owner = plat::Window::fromId(m_owner);
    ControlHost* host = GetControlHost();
    return owner && host && host->IsPage(owner) ? owner : nullptr;
}
