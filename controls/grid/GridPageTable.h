// A paged grid's page table: how many display pages the data rows make at the grid's height, the
// pages added as rows arrive, which page holds a row, the page shown, and how tall the pages are
// together.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/paint/Geometry.h"

class CKtGridCtrl;
struct StockUserInfo;

// One display page: first and last data row (header rows included in the numbering).
struct PAGEINFO {
    int first = 0;
    int last = -1;
};

class GridPageTable {
public:
    explicit GridPageTable(CKtGridCtrl& grid) : m_grid(grid) {}
    GridPageTable(const GridPageTable&) = delete;
    GridPageTable& operator=(const GridPageTable&) = delete;

    // The pages of dataRows rows (header rows included) at one column set, at least one when
    // there are rows; rowsPerSet: the rows one set shows.
    int Count(int dataRows, int* rowsPerSet);
    // Divides dataRows rows (header rows included) into pages at the grid's height and sets the
    // bars; then shows the page of the anchor row (the last page when the anchor is past the
    // first data row) unless the flags say to divide only. False without pages.
    bool Layout(int dataRows, int anchorRow, std::uint32_t flags);
    // n pages in the table, new ones empty.
    void SetCount(int n);
    // Rows appended to the last page; true when they opened a new page (shown when the last
    // page was).
    bool AddRows(int n);
    // The page holding the row becomes the current one (the last that holds it).
    void SetCurrentForRow(int row);
    void Free();
    // A page by index, null past the table.
    PAGEINFO* At(int index) const;
    // The page shown, null when the current index is past the pages.
    PAGEINFO* Current() const;
    // The data row of the focus row on the page shown.
    int TopDataRow() const;
    // Shows the page holding the row (the row kept for a locate first, or the first page when
    // setPage without a row), the focus on the row and the bar at the page; the grid fills it.
    void Show(int row, bool setPage);
    // The pages laid out again (unless kept) and the current one shown.
    void RelayoutAndShow(bool keep);
    // Shows the shown page from a first row: bar position (through the thumb zoom when asked),
    // page hook and a refresh.
    void ShowAt(int firstRow, bool zoom);
    // The pages laid out again for a new height (only the current child frame's grids, and not
    // while their page keeps its pages).
    void RelayoutOnSize();
    // The focus onto the instrument's row, paging down until a page holds it.
    void Locate(const StockUserInfo* code);
    // The height of all the pages' rows in every set.
    int Height() const;
    // Shows as many of the wanted sets as the window's width holds whole and the rows fill (at
    // least one); true when the count changed. setPages: the pages one set would need.
    bool FitColumnSets(int setPages);

    // The grid shows its rows a page at a time (a quote table's grid in its page).
    bool paged = false;
    std::vector<std::unique_ptr<PAGEINFO>> pages;
    // The rows one set of a page shows.
    int pageRows = 0;
    int pageCount = 0;
    int currentIndex = 0;
    // The row a locate left for the next showing, -1 for none.
    int locateRow = -1;
    // The data rows of the last layout, header rows included.
    int dataRows = 0;
    // The grid rectangle the pages were counted for.
    plat::Rect lastGridRect;

private:
    CKtGridCtrl& m_grid;
};
