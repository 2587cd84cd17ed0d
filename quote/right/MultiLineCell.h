// Grid cells of several quote lines joined by CR LF, each coloured by its one-character marker.
#pragma once

#include "platform/paint/Color.h"

#include <cstdint>
#include <string>

class CKtGridCtrl;
struct GridDrawRequest;
struct GridItemInfo;

// The colour of a line by its first character: '+' up, '-' down, '?' volume, else unchanged;
// read from the display settings at every call.
plat::Color MultiLineColour(char marker);
// Whether the column's display flags strip a line's leading "-+ ?" marker.
bool StripsLineMarkers(std::int32_t columnFlags);
// Paints one cell of the grid line by line (background and selection as a one-line text cell);
// the height the lines need (lines × line height + 4) goes to *neededHeight when given.
bool DrawMultiLineCell(CKtGridCtrl& grid, GridDrawRequest& request, GridItemInfo& item, int* neededHeight);
// The same, and the row (and the grid's standard row) takes the height its lines need.
bool DrawMultiLineCellFittingItsRow(CKtGridCtrl& grid, GridDrawRequest& request, GridItemInfo& item);
