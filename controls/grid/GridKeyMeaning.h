// What a key means to a grid control besides its own moves (the arrows, Tab, Delete on an
// editable cell, the clipboard shortcuts). The program reads it from its key table and registers
// that reader at start-up; without one a grid has only its own moves.
#pragma once

#include <cstdint>

enum class GridKeyMeaning : std::uint8_t {
    None,
    Back,      // clears the sorting, else the frame goes back
    PagePrev,  // the page of rows before (wrapping round)
    PageNext,  // the page of rows after (wrapping round)
    First,     // to the first row
    Last,      // to the last row
    Detail,    // the active page opens the focused row's detail of that key
};

using GridKeyReader = GridKeyMeaning (*)(std::uint32_t key);

void SetGridKeyReader(GridKeyReader reader);
// The registered reader's meaning of the key; None without a reader.
GridKeyMeaning GridKeyMeaningOf(std::uint32_t key);
