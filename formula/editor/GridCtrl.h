// The edit dialog's parameter grid: a header row and 100 rows of name, minimum, maximum,
// current value and step, each cell edited in place by a double-click.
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
    // In-place editing of a cell.
    bool BeginEdit(int row, int column);
    void EndEdit(bool keep);
    bool Editing() const { return m_edit.exists() && (m_edit.style() & plat::WS_VISIBLE); }
    plat::Edit& EditBox() { return m_edit; }

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;

private:
    int LastFilledRow() const;
    plat::Edit m_edit;
    int m_editRow = -1;
    int m_editColumn = -1;
};

} // namespace formula
