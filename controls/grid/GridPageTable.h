// A paged grid's page table: how many display pages the data rows make at the grid's height, the
// pages added as rows arrive, which page holds a row, and how tall the pages are together. The
// pages themselves are the grid's (m_arPages, m_nCurPage, m_nPageRows).
#pragma once

class CKtGridCtrl;

class GridPageTable {
public:
    explicit GridPageTable(CKtGridCtrl& grid) : m_grid(grid) {}
    GridPageTable(const GridPageTable&) = delete;
    GridPageTable& operator=(const GridPageTable&) = delete;

    // The pages of dataRows rows (header rows included) at one column set, at least one when
    // there are rows; rowsPerSet: the rows one set shows.
    int Count(int dataRows, int* rowsPerSet);
    // n pages in the table, new ones empty.
    void SetCount(int n);
    // Rows appended to the last page; true when they opened a new page (shown when the last
    // page was).
    bool AddRows(int n);
    // The page holding the row becomes the current one (the last that holds it).
    void SetCurrentForRow(int row);
    void Free();
    // The height of all the pages' rows in every set.
    int Height() const;
    // Shows as many of the wanted sets as the window's width holds whole and the rows fill (at
    // least one); true when the count changed. setPages: the pages one set would need.
    bool FitColumnSets(int setPages);

private:
    CKtGridCtrl& m_grid;
};
