// A grid's display options tied to the user's settings: the grid-line style stored for the
// grid's option, rows shown in side-by-side column sets, and big-font mode.
#pragma once

#include <cstdint>
#include <string>

class CKtGridCtrl;

class GridDisplayOptions {
public:
    explicit GridDisplayOptions(CKtGridCtrl& grid) : m_grid(grid) {}
    GridDisplayOptions(const GridDisplayOptions&) = delete;
    GridDisplayOptions& operator=(const GridDisplayOptions&) = delete;

    // Stores a line-style choice (the option of the grid's GetOptionId) in the user's settings.
    void SaveLineStyle(const std::string& value);
    // Rows shown in n side-by-side sets: no grid lines and plain fixed cells.
    void SetColumnSets(int n);
    // Big-font mode on or off (stored for every grid), the rows and columns sized for it.
    void ToggleBigFont();
    bool HasColumnSets() const { return columnSets > 1; }
    int VisibleSetCount() const { return columnSets > 1 ? columnSets : 1; }

    // The sets shown side by side.
    std::int16_t columnSets = 1;
    // The sets asked for; the page layout shows fewer when the columns or the rows need no more.
    std::int16_t wantedColumnSets = 1;

private:
    CKtGridCtrl& m_grid;
};
