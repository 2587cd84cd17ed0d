// A grid's column widths in characters: a column's stored character count (the user's width,
// shared by every table of the layout) in the unit of the font its body draws in, and the body
// rows' height kept to that font.
#pragma once

#include <cstdint>
#include <string>

#include "platform/paint/Geometry.h"

class CKtGridCtrl;
class qzTableColume;
namespace plat {
class Dc;
}

class GridColumnChars {
public:
    explicit GridColumnChars(CKtGridCtrl& grid) : m_grid(grid) {}
    GridColumnChars(const GridColumnChars&) = delete;
    GridColumnChars& operator=(const GridColumnChars&) = delete;

    // A column's width for its character count, in the unit of the font its body draws in
    // (7 characters of the fixed font without a record).
    int Width(plat::Dc& dc, int col, qzTableColume* column);
    // Every column to its characters, the header row to its titles, the body rows to the font.
    void SizeAll();
    // The column of an id to its characters.
    void Size(std::uint16_t columnId);
    // As Size, one pixel wider.
    void SizeAt(int col);
    // The width of an id's characters in the wider "0" of the fixed and the body font.
    int WidthForId(std::uint16_t columnId);
    // A width the user dragged a column to, stored as its character count (rounded up).
    void Store(int col, int width);
    // Body rows keep the set row height while the body font's text fits in it; a taller font
    // makes them as high as big-font mode does (the height of "A" and 4), and they go back to the
    // set height once the font fits again. Nothing in big-font mode, which sizes its own rows.
    void FitBodyRows(plat::Dc& dc);
    // The height of "A" in the body font (the dc's own font without one).
    int BodyTextHeight(plat::Dc& dc);
    // The width at which the sort column's header shows its mark; 0 without a sort column.
    int SortMarkWidth();
    // Widens the sort column when its title leaves the header's sort mark no room.
    void FitSortColumn();
    // A heading's text extent with a pixel of margin round it, in the GUI font (semibold on
    // request); empty without a window.
    plat::Size HeadingExtent(const std::string& text, bool semibold);

private:
    CKtGridCtrl& m_grid;
    // The row height the grid's standard row height had before the body font made the rows
    // taller; 0 when the font has not.
    int m_rowHeightBeforeFont = 0;
};
