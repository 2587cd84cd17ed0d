// A grid's display options tied to the user's settings: the grid-line style stored for the
// grid's option, rows shown in side-by-side column sets, and big-font mode.
#pragma once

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

private:
    CKtGridCtrl& m_grid;
};
