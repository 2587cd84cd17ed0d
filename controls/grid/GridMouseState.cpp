// The divider bar of a grid's mouse drags.
#include "controls/grid/GridMouseState.h"

#include "controls/grid/KtGridCtrl.h"
#include "platform/paint/Dc.h"

namespace {
constexpr int kDividerBarWidth = 2;
} // namespace

void GridMouseState::InvertDividerBar(int pos, bool vertical)
{
    auto dc = m_grid.getDc();
    if (!dc) return;
    plat::Rect grid;
    m_grid.GetGridRect(&grid);
    const plat::Rect bar = vertical ? plat::Rect{pos, grid.top, pos + kDividerBarWidth, grid.bottom}
                                    : plat::Rect{grid.left, pos, grid.right, pos + kDividerBarWidth};
    dc->dc().invertRect(bar);
}
