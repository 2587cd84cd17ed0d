// The page model's table, row and cell: a table as a grid of columns (a cell starts at the sum of
// the spans before it in its row); cells spanning rows are not supported.
#pragma once

#include "info/htmledit/HtmlElement.h"

#include <string>
#include <vector>

namespace plat {
class Window;
}

class CHtmlEditor::cHtmlTableCell : public CHtmlEditor::cHtmlElement {
public:
    // What every new cell holds.
    static constexpr const char* kNewCellContent = "<P>&nbsp;</P>";

    cHtmlTableCell() = default;
    explicit cHtmlTableCell(HtmlNodeRef element) : cHtmlElement(std::move(element)) {}
    bool IsValid() const override;

    // 1 when the cell has none.
    int GetRowSpan() const;
    int GetColSpan() const;
    bool SetColSpan(int span);
    void SetCellBgColor(const std::string& color);
    cHtmlTableRow GetRow() const;
    int GetRowIndex() const;
    // The sum of the spans of the cells before it in its row.
    int GetColumnPos() const;
    // Joins the right neighbour's content and span into this cell; false for a row's last cell.
    bool MergeRight();
    // Two cells side by side in place of this one; every row keeps its width.
    void Split();
};

class CHtmlEditor::cHtmlTableRow : public CHtmlEditor::cHtmlElement {
public:
    cHtmlTableRow() = default;
    explicit cHtmlTableRow(HtmlNodeRef element) : cHtmlElement(std::move(element)) {}
    bool IsValid() const override;

    // Its index among its table's rows; -1 outside a table.
    int GetRowIndex() const;
    cHtmlTableCell GetCell(int index) const;
    int GetCellCount() const;
    // A new cell before the cell of that index (-1 or the count appends).
    cHtmlTableCell InsertCell(int index);
    // A new cell starting at the column, or the cell covering it one wider.
    cHtmlTableCell InsertColumn(int position);
    bool DeleteColumn(int position);
    // The cell starting at the column; with covering, else the cell that covers it.
    cHtmlTableCell GetCellAtColumn(int position, bool covering) const;

private:
    std::vector<HtmlNodeRef> Cells() const;
};

class CHtmlEditor::cHtmlTable : public CHtmlEditor::cHtmlElement {
public:
    // Values of GetRules and SetRules.
    enum { kRulesAll = 0, kRulesRows = 1, kRulesCols = 2, kRulesNone = 3 };

    cHtmlTable() = default;
    explicit cHtmlTable(HtmlNodeRef element) : cHtmlElement(std::move(element)) {}
    bool IsValid() const override;

    // The window that owns the table's messages; without one the application's main window.
    void SetOwnerWindow(plat::Window* owner) { m_pOwnerWindow = owner; }

    int GetRowCount() const;
    int GetColumnCount() const;
    cHtmlTableRow GetRow(int index) const;
    // A new row at the index with that many cells (a negative count: the table's width).
    cHtmlTableRow InsertRow(int index, int cells);
    bool DeleteRow(int index);
    bool InsertColumn(int position);
    bool DeleteColumn(int position);
    cHtmlTableCell GetCellAt(int rowIndex, int position, bool covering) const;
    // rows x width spans, row-major: the span of the cell starting at each place, else 0. Shows
    // why and fails for a cell spanning rows or rows of different widths.
    bool BuildSpanMatrix(int& rows, int& width, std::vector<int>& matrix) const;
    // Deletes the columns in which no cell starts (after a merge).
    void RemoveEmptyColumns();

    std::string GetBgColor() const;
    bool SetBgColor(const std::string& value);
    std::string GetCellSpacing() const;
    bool SetCellSpacing(const std::string& value);
    std::string GetCellPadding() const;
    bool SetCellPadding(const std::string& value);
    std::string GetBorder() const;
    bool SetBorder(const std::string& value);
    std::string GetBorderColor() const;
    bool SetBorderColor(const std::string& value);
    int GetRules() const;
    bool SetRules(int rules);

private:
    std::vector<HtmlNodeRef> Rows() const;
    void ShowError(const std::string& text) const;

    plat::Window* m_pOwnerWindow = nullptr;
};
