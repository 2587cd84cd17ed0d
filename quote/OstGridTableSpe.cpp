#include "quote/OstGridTableSpe.h"

#include "app/ChildFrames.h"

#include <algorithm>

namespace {
constexpr int kKeyDown = 40;
constexpr int kKeyUp = 38;
} // namespace

bool COstGridTableSpe::TakeKeyFocus(plat::Window* previous, int key)
{
    if (!GetCurrentChildFrame()) return false;
    if (!previous || previous == this || !exists() || !previous->exists()) return false;
    auto* grid = dynamic_cast<CKtGridCtrl*>(previous);
    if (!grid) return false;
    const CCellID from = grid->GetFocusCell();
    if (!grid->IsValid(from)) return false;
    if (key == kKeyDown && from.row != grid->GetRowCount() - 1) return false;
    if (key == kKeyUp && from.row != grid->GetFixedRowCount()) return false;

    grid->SetFocusCell(-1, -1);
    grid->RedrawRow(from.row);
    if (key != 0) {
        const int last = GetRowCount() - 1;
        int row = std::min(from.row, last);
        if (key == kKeyDown) row = GetFixedRowCount();
        if (key == kKeyUp) row = last;
        SetFocusCell(row, std::max(from.col, GetFixedColumnCount()));
        RedrawRow(row);
    }
    grid->invalidate();
    invalidate();
    setFocus();
    return true;
}
