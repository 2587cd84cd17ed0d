// A grid's in-place editing: which cells may be edited, the editor opened over a cell, and the
// edited text taken back when the editor closes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Window.h"

class CKtGridCtrl;
class CInPlaceEdit;

class GridCellEdit {
public:
    explicit GridCellEdit(CKtGridCtrl& grid) : m_grid(grid) {}
    GridCellEdit(const GridCellEdit&) = delete;
    GridCellEdit& operator=(const GridCellEdit&) = delete;

    // An editable grid's cell that is not read-only.
    bool CanEdit(int row, int col);
    // The editor over the cell, deleting itself when its window goes; null when it has no window.
    CInPlaceEdit* Open(const plat::Rect& rect, std::uint32_t style, std::uint32_t id, int row, int col,
                       const std::string& text, std::uint32_t key);
    // The editor's end notice: its text stored in the cell (the grid marked modified when it
    // changed, unless Esc ended it), the owner told, and an arrow key that ended it moves on.
    void End(plat::NotifyHeader* header, plat::LParam* result);

private:
    CKtGridCtrl& m_grid;
};
