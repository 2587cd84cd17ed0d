// What the two label settings dialogs do alike to their rows: move the selected one up or down,
// delete it or all, on the list and on the dialog's own vector of rows at once.
#pragma once

#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"

#include <utility>
#include <vector>

namespace label_rows {

inline int Selected(const plat::ListView& list) { return list.getNextItem(-1, plat::LVNI_SELECTED); }

// Swaps row with row + delta in the list (texts, data and states) and in rows; false at the end.
template <class Row>
bool Move(plat::ListView& list, std::vector<Row>& rows, int delta)
{
    const int row = Selected(list);
    const int other = row + delta;
    if (row < 0 || other < 0 || other >= int(rows.size()) || other >= list.getItemCount())
        return false;
    std::swap(rows[std::size_t(row)], rows[std::size_t(other)]);
    const int columns = std::max(1, list.columnCount());
    for (int c = 0; c < columns; ++c) {
        const std::string a = list.getItemText(row, c);
        list.setItemText(row, c, list.getItemText(other, c));
        list.setItemText(other, c, a);
    }
    const std::uintptr_t data = list.getItemData(row);
    list.setItemData(row, list.getItemData(other));
    list.setItemData(other, data);
    constexpr std::uint32_t kStates = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
    const std::uint32_t state = list.getItemState(row, kStates);
    list.setItemState(row, list.getItemState(other, kStates), kStates);
    list.setItemState(other, state, kStates);
    return true;
}

template <class Row>
bool DeleteSelected(plat::ListView& list, std::vector<Row>& rows)
{
    const int row = Selected(list);
    if (row < 0 || row >= int(rows.size()))
        return false;
    list.deleteItem(row);
    rows.erase(rows.begin() + row);
    return true;
}

template <class Row>
void DeleteAll(plat::ListView& list, std::vector<Row>& rows)
{
    list.deleteAllItems();
    rows.clear();
}

} // namespace label_rows
