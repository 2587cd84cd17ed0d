// The edit dialog's parameter grid: a header row and 100 rows of name, minimum, maximum,
// current value and step, each cell edited in place as in a spreadsheet.
#pragma once

#include "platform/controls/Edit.h"
#include "platform/controls/ListView.h"

#include <string>
#include <utility>
#include <vector>

namespace formula {

class CExpression;
class CNumericValue;

// The formula's numeric parameters in the order of its parameter list, with their names.
std::vector<std::pair<std::string, CNumericValue*>> NumericParams(const CExpression& formula);

inline constexpr int kGridRows = 101; // the header and 100 parameters
inline constexpr int kGridColumns = 6;

class CGridCtrl;

// The in-place editor of one cell: it keeps Tab, Enter, Escape and the row keys, which move
// between the cells instead of between the dialog's controls.
class CGridCellEdit : public plat::Edit {
public:
    explicit CGridCellEdit(CGridCtrl& grid) : m_grid(grid) {}

protected:
    uint32_t onGetDlgCode() override { return plat::DLGC_WANTALLKEYS; }
    void onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;

private:
    CGridCtrl& m_grid;
};

class CGridCtrl : public plat::ListView {
public:
    CGridCtrl() = default;
    ~CGridCtrl() override;

    bool Create(plat::Window& parent, const plat::Rect& rect, uint32_t id);
    // Rows count from 1 (row 0 is the header); column 0 holds the row number.
    bool SetCellText(int row, int column, const std::string& text);
    std::string CellText(int row, int column) const;
    void ClearRows();
    // The formula's numeric parameters from row 1, in its order (replacing the rows).
    void FillFromFormula(const CExpression& formula);
    // Adds the formula's parameters after the last filled row (names taken already are left).
    void AppendParams(const CExpression& formula);
    // Every row with a name, in row order, as a numeric parameter (text that is no number: 0).
    void CopyInto(CExpression& formula) const;
    // In-place editing of a cell (row from 1, column 1 to 5); the text typed starts it with
    // that text instead of the cell's.
    bool BeginEdit(int row, int column, const std::string* typed = nullptr);
    void EndEdit(bool keep);
    // Keeps what is being typed and edits the cell rows and columns away (Tab goes on to the
    // next row after the last column); false when that leaves the grid.
    bool MoveEdit(int rows, int columns);
    bool Editing() const { return m_edit.exists() && (m_edit.style() & plat::WS_VISIBLE); }
    plat::Edit& EditBox() { return m_edit; }
    // The cell the keyboard is on.
    int CurrentRow() const { return m_curRow; }
    int CurrentColumn() const { return m_curColumn; }

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    void onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
    void onChar(uint32_t ch, uint32_t repeat, uint32_t flags) override;
    void onLButtonDown(uint32_t flags, plat::Point p) override;

private:
    int LastFilledRow() const;
    CGridCellEdit m_edit{*this};
    int m_editRow = -1;
    int m_editColumn = -1;
    int m_curRow = 1;
    int m_curColumn = 1;
};

} // namespace formula
