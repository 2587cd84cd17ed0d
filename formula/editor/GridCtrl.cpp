#include "formula/editor/GridCtrl.h"

#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/NumericValue.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Input.h"

#include <cstdlib>
#include <vector>

namespace formula {

namespace {

const char* const kHeaders[kGridColumns] = {"", "参数名", "最小", "最大", "当前值", "步长"};

std::string NumberText(double v)
{
    char line[64];
    std::snprintf(line, sizeof line, "%g", v);
    return line;
}

} // namespace

std::vector<std::pair<std::string, CNumericValue*>> NumericParams(const CExpression& formula)
{
    std::vector<std::pair<std::string, CNumericValue*>> out;
    CMapVariabile* map = formula.GetParamMap();
    if (!map)
        return out;
    auto nameOf = [&](const CValue* value) {
        for (const auto& [key, v] : map->Entries())
            if (v == value)
                return key;
        return std::string();
    };
    if (map->GetOrderCount() > 0) {
        for (int i = 0; i < map->GetOrderCount(); ++i)
            if (auto* n = dynamic_cast<CNumericValue*>(map->GetAt(i)))
                out.emplace_back(nameOf(n), n);
    } else {
        for (const auto& [key, v] : map->Entries())
            if (auto* n = dynamic_cast<CNumericValue*>(v))
                out.emplace_back(key, n);
    }
    return out;
}

CGridCtrl::~CGridCtrl()
{
    if (m_edit.exists())
        m_edit.destroy();
}

bool CGridCtrl::Create(plat::Window& parent, const plat::Rect& rect, uint32_t id)
{
    if (!create(plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP | plat::LVS_REPORT |
                    plat::LVS_SINGLESEL,
                rect, parent, id))
        return false;
    for (int c = 0; c < kGridColumns; ++c)
        insertColumn(c, kHeaders[c], c == 0 ? plat::LVCFMT_RIGHT : plat::LVCFMT_CENTER, c == 0 ? 30 : 56);
    for (int r = 1; r < kGridRows; ++r)
        insertItem(r - 1, std::to_string(r));
    setExtendedStyle(getExtendedStyle() | plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_GRIDLINES);
    return m_edit.create(plat::WS_CHILD | plat::WS_BORDER | plat::ES_AUTOHSCROLL, plat::Rect{0, 0, 10, 10}, *this,
                         1);
}

bool CGridCtrl::SetCellText(int row, int column, const std::string& text)
{
    if (row < 1 || row >= kGridRows || column < 1 || column >= kGridColumns)
        return false;
    return setItemText(row - 1, column, text);
}

std::string CGridCtrl::CellText(int row, int column) const
{
    if (row == 0 && column >= 0 && column < kGridColumns)
        return kHeaders[column];
    if (row < 1 || row >= kGridRows || column < 0 || column >= kGridColumns)
        return {};
    return getItemText(row - 1, column);
}

void CGridCtrl::ClearRows()
{
    for (int r = 1; r < kGridRows; ++r)
        for (int c = 1; c < kGridColumns; ++c)
            setItemText(r - 1, c, std::string());
}

int CGridCtrl::LastFilledRow() const
{
    int last = 0;
    for (int r = 1; r < kGridRows; ++r)
        if (!CellText(r, 1).empty())
            last = r;
    return last;
}

void CGridCtrl::AppendParams(const CExpression& formula)
{
    int row = LastFilledRow() + 1;
    for (const auto& [name, value] : NumericParams(formula)) {
        bool taken = false;
        for (int r = 1; r < row && !taken; ++r)
            taken = CellText(r, 1) == name;
        if (taken || row >= kGridRows)
            continue;
        SetCellText(row, 1, name);
        SetCellText(row, 2, NumberText(value->GetMin()));
        SetCellText(row, 3, NumberText(value->GetMax()));
        SetCellText(row, 4, NumberText(value->GetValue(nullptr)));
        SetCellText(row, 5, NumberText(value->GetStep()));
        ++row;
    }
}

void CGridCtrl::FillFromFormula(const CExpression& formula)
{
    ClearRows();
    AppendParams(formula);
}

void CGridCtrl::CopyInto(CExpression& formula) const
{
    auto number = [&](int r, int c) { return std::strtod(CellText(r, c).c_str(), nullptr); };
    for (int r = 1; r < kGridRows; ++r) {
        const std::string name = CellText(r, 1);
        if (name.empty())
            continue;
        auto* value = new CNumericValue(number(r, 4));
        value->SetMin(number(r, 2));
        value->SetMax(number(r, 3));
        value->SetStep(number(r, 5));
        formula.AddParam(name, value);
    }
}

bool CGridCtrl::BeginEdit(int row, int column)
{
    if (row < 1 || row >= kGridRows || column < 1 || column >= kGridColumns || !m_edit.exists())
        return false;
    plat::Rect cell;
    if (!getSubItemRect(row - 1, column, &cell))
        return false;
    m_editRow = row;
    m_editColumn = column;
    m_edit.setText(CellText(row, column));
    m_edit.moveWindow(cell);
    m_edit.show(plat::SW_SHOW);
    m_edit.bringToTop();
    m_edit.setFocus();
    return true;
}

void CGridCtrl::EndEdit(bool keep)
{
    if (!Editing())
        return;
    if (keep)
        SetCellText(m_editRow, m_editColumn, m_edit.text());
    m_edit.show(plat::SW_HIDE);
    m_editRow = m_editColumn = -1;
}

bool CGridCtrl::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_NOTIFY && l && reinterpret_cast<const plat::NotifyHeader*>(l)->code == plat::NM_DBLCLK) {
        const plat::Point at = screenToClient(plat::getCursorPos());
        int column = 0;
        const int index = hitTest(at, nullptr, &column);
        if (index >= 0)
            BeginEdit(index + 1, column);
        return true;
    }
    return plat::ListView::onReflect(msg, w, l, result);
}

bool CGridCtrl::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (id == 1 && code == plat::EN_KILLFOCUS) {
        EndEdit(true);
        return true;
    }
    return plat::ListView::onCommand(id, code, from);
}

} // namespace formula
