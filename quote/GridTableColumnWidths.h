// The widths of a quote table's columns: measured from the texts set into them, widened to
// what the rows on screen show, and fitted to the grid's width.
#pragma once

#include <cstdint>

class CKtGridTable;

class GridTableColumnWidths {
public:
    explicit GridTableColumnWidths(CKtGridTable& table) : m_table(table) {}
    GridTableColumnWidths(const GridTableColumnWidths&) = delete;
    GridTableColumnWidths& operator=(const GridTableColumnWidths&) = delete;

    // The column at the position measures at least a text of that length (and its title).
    void Update(int position, int length);
    // The column of the id made as wide as that many digits of the body font; its index, -1
    // when the grid has no such column.
    int SetChars(std::uint16_t id, int chars);
    // Widens every column whose shown body texts are wider than it, so no number is cut, and
    // gives the bars the new width; true when a column widened.
    bool WidenToTexts();
    // The measured widths saved to the columns, the grid's spare width spread over them.
    void Fit();

private:
    CKtGridTable& m_table;
};
