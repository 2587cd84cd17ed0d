// What a grid's mouse is doing: the press (where, on which cell, the selection's anchor), the
// kMouse... state of a selection, divider or header drag, the last point a drag reached, and the
// inverted bar that follows a divider drag.
#pragma once

#include <cstdint>

#include "controls/grid/CellID.h"
#include "platform/paint/Geometry.h"

class CKtGridCtrl;

class GridMouseState {
public:
    explicit GridMouseState(CKtGridCtrl& grid) : m_grid(grid) {}
    GridMouseState(const GridMouseState&) = delete;
    GridMouseState& operator=(const GridMouseState&) = delete;

    // The 2-px bar of a divider drag, inverted on the grid window.
    void InvertDividerBar(int pos, bool vertical);

    std::uint32_t state = 0;  // kMouse...
    plat::Point pressedPoint;
    plat::Point lastPoint;
    CCellID pressedCell;
    CCellID anchorCell;
    // How near a divider, in pixels, a press takes it.
    int dividerGrip = 3;

private:
    CKtGridCtrl& m_grid;
};
