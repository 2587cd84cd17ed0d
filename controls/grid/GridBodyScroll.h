// Scrolling a grid's body: the scroll messages of its bars (a paged grid steps its pages), the
// wheel, and scrolling a cell into view.
#pragma once

#include <cstdint>

class CKtGridCtrl;
class CMyScrollBar;

class GridBodyScroll {
public:
    explicit GridBodyScroll(CKtGridCtrl& grid) : m_grid(grid) {}
    GridBodyScroll(const GridBodyScroll&) = delete;
    GridBodyScroll& operator=(const GridBodyScroll&) = delete;

    // bar: the quote-table window's bar the message came from, null for the window's own bars
    // and for what the grid sends itself.
    void Horz(int code, int position, CMyScrollBar* bar);
    void Vert(int code, int position, CMyScrollBar* bar);
    // Rows up or down by the wheel's notches (wheelRows each), or pages.
    bool Wheel(int delta);
    void CellIntoView(int row, int col, int leftSteps = -1, int rightSteps = -1);

    // The rows one wheel notch scrolls; -1: a page.
    int wheelRows = 1;

private:
    void PagedVert(int code);
    // Moves the scrollable body's pixels (the part below the fixed rows or right of the fixed
    // columns) of the grid window.
    void Body(int dx, int dy);

    CKtGridCtrl& m_grid;
};
