// A grid's scroll bars: its window's own, or the quote-table window's when that holds the grid,
// with the body's scroll ranges and the positions read and set on whichever bar is used.
#pragma once

#include "platform/paint/Geometry.h"
#include "platform/ui/ScrollInfo.h"

class CKtGridCtrl;
class CMyScrollBar;

// What VertInfo reports of the body: range, page and position.
struct GridScrollState {
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

class GridScrollBars {
public:
    explicit GridScrollBars(CKtGridCtrl& grid) : m_grid(grid) {}
    GridScrollBars(const GridScrollBars&) = delete;
    GridScrollBars& operator=(const GridScrollBars&) = delete;

    // The quote-table window's bars that scroll the grid; null when the grid uses its own.
    CMyScrollBar* VertBar();
    CMyScrollBar* HorzBar();
    // A bar's position or track position; a paged grid's vertical position reads 0.
    int Position(int bar, bool track = false);
    void SetPosition(int bar, int position, bool redraw = true);
    // The grid rectangle and its scrollable part (less the fixed rows and columns); false
    // when that part is empty.
    bool ScrollableArea(plat::Rect* grid, plat::Rect* body);
    // The horizontal bar's range and page, on the quote-table window's bar or the window's.
    plat::ScrollInfo SetHorzRange(int max, int page);
    // Back to the left edge when all the columns fit the grid.
    void KeepHorzInRange();
    // The body's vertical range, page and position; false when no part of it scrolls.
    bool VertInfo(GridScrollState* info);
    // A paged grid's bars: the vertical over all the data rows (its thumb compressed when it
    // would be shorter than 20 pixels), the horizontal over the columns.
    void UpdatePaged();
    void UpdatePagedHorz();

    // How far the body scrolls, vertically and horizontally.
    int vertRange = 0;
    int horzRange = 0;
    // The factor a compressed vertical thumb's position maps back with; on while it is used.
    float thumbZoom = 0.0f;
    bool thumbZoomOn = false;

private:
    // Whether the paged bars may be set now.
    bool CanPage();

    CKtGridCtrl& m_grid;
};
