// The windows around a grid the quote pages ask for: the nearest view and child frame above
// it, and the page a host names as the grid's owner.
#pragma once

#include "platform/ui/Window.h"

class CKtGridCtrl;
namespace plat {
class View;
}

class GridAncestors {
public:
    explicit GridAncestors(CKtGridCtrl& grid) : m_grid(grid) {}
    GridAncestors(const GridAncestors&) = delete;
    GridAncestors& operator=(const GridAncestors&) = delete;

    // The nearest ancestor window of the view class; null when there is none.
    plat::View* View() const;
    // The nearest ancestor child frame (the page class), whatever a derived grid answers for
    // its parent child frame; null when there is none.
    plat::Window* Page() const;
    // The view a host names as the grid's owner (not owned); null when none or gone.
    void SetOwner(plat::Window* view) { m_owner = view ? view->id() : 0; }
    plat::Window* Owner() const;

private:
    CKtGridCtrl& m_grid;
    plat::WindowId m_owner = 0;
};
