#include "formula/editor/GridCtrl.h"

#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/NumericValue.h"
#include "platform/controls/ControlConstants.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlMessages.h"
#include "platform/ui/Input.h"

#include <algorithm>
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
    // A cell being typed in counts with what it shows.
    auto text = [&](int r, int c) {
        return Editing() && r == m_editRow && c == m_editColumn ? m_edit.text() : CellText(r, c);
    };
    auto number = [&](int r, int c) { return std::strtod(text(r, c).c_str(), nullptr); };
    for (int r = 1; r < kGridRows; ++r) {
        const std::string name = text(r, 1);
        if (name.empty())
            continue;
        auto* value = new CNumericValue(number(r, 4));
        value->SetMin(number(r, 2));
        value->SetMax(number(r, 3));
        value->SetStep(number(r, 5));
        formula.AddParam(name, value);
    }
}

void CGridCellEdit::onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags)
{
    const bool shift = plat::getKeyState(plat::VK_SHIFT) < 0;
    switch (vk) {
    case plat::VK_TAB:
        m_grid.MoveEdit(0, shift ? -1 : 1);
        return;
    case plat::VK_RETURN:
        m_grid.MoveEdit(1, 0);
        return;
    case plat::VK_UP:
    case plat::VK_DOWN:
        m_grid.MoveEdit(vk == plat::VK_UP ? -1 : 1, 0);
        return;
    case plat::VK_ESCAPE:
        m_grid.EndEdit(false);
        m_grid.setFocus();
        return;
    default:
        plat::Edit::onKeyDown(vk, repeat, flags);
    }
}

bool CGridCtrl::BeginEdit(int row, int column, const std::string* typed)
{
    if (row < 1 || row >= kGridRows || column < 1 || column >= kGridColumns || !m_edit.exists())
        return false;
    if (Editing())
        EndEdit(true);
    ensureVisible(row - 1);
    plat::Rect cell;
    if (!getSubItemRect(row - 1, column, &cell))
        return false;
    m_editRow = m_curRow = row;
    m_editColumn = m_curColumn = column;
    setItemState(row - 1, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    m_edit.setText(typed ? *typed : CellText(row, column));
    m_edit.moveWindow(cell);
    m_edit.show(plat::SW_SHOW);
    m_edit.bringToTop();
    m_edit.setFocus();
    if (typed)
        m_edit.setSel(int(m_edit.text().size()), -1);
    else
        m_edit.setSel(0, -1);
    return true;
}

void CGridCtrl::EndEdit(bool keep)
{
    if (!Editing())
        return;
    // The row and column are cleared first: hiding the box takes its focus, which ends the
    // edit again.
    const int row = m_editRow, column = m_editColumn;
    m_editRow = m_editColumn = -1;
    if (keep)
        SetCellText(row, column, m_edit.text());
    m_edit.show(plat::SW_HIDE);
}

bool CGridCtrl::MoveEdit(int rows, int columns)
{
    int row = m_editRow >= 1 ? m_editRow : m_curRow;
    int column = (m_editColumn >= 1 ? m_editColumn : m_curColumn) + columns;
    if (column >= kGridColumns) {
        column = 1;
        ++row;
    } else if (column < 1) {
        column = kGridColumns - 1;
        --row;
    }
    row += rows;
    if (row < 1 || row >= kGridRows) {
        EndEdit(true);
        setFocus();
        return false;
    }
    return BeginEdit(row, column);
}

void CGridCtrl::onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags)
{
    // Enter and F2 edit the current cell; the row keys move it as the list moves its row.
    if (vk == plat::VK_RETURN || vk == plat::VK_F2) {
        BeginEdit(m_curRow, m_curColumn);
        return;
    }
    if (vk == plat::VK_LEFT || vk == plat::VK_RIGHT) {
        m_curColumn = std::clamp(m_curColumn + (vk == plat::VK_LEFT ? -1 : 1), 1, kGridColumns - 1);
        return;
    }
    plat::ListView::onKeyDown(vk, repeat, flags);
    const int mark = getSelectionMark();
    if (mark >= 0)
        m_curRow = mark + 1;
}

void CGridCtrl::onChar(uint32_t ch, uint32_t repeat, uint32_t flags)
{
    // Typing on the grid starts editing the current cell with what is typed.
    if (ch >= 0x20 && ch != 0x7F) {
        const std::string typed = plat::utf8OfCodePoint(ch);
        BeginEdit(m_curRow, m_curColumn, &typed);
        return;
    }
    plat::ListView::onChar(ch, repeat, flags);
}

void CGridCtrl::onLButtonDown(uint32_t flags, plat::Point p)
{
    // A press on a cell puts the keyboard there and edits it, as a spreadsheet's cell takes
    // what is typed next; the list's own selection stays out of it.
    int column = 0;
    const int index = hitTest(p, nullptr, &column);
    if (index >= 0 && column >= 1 && BeginEdit(index + 1, column)) {
        skipDefaultMouse();
        return;
    }
    plat::ListView::onLButtonDown(flags, p);
}

bool CGridCtrl::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_NOTIFY && l) {
        const auto* header = reinterpret_cast<const plat::NotifyHeader*>(l);
        // A click or double click that the press did not turn into an edit yet.
        if (header->code == plat::NM_CLICK || header->code == plat::NM_DBLCLK) {
            const auto* item = reinterpret_cast<const plat::NmListView*>(l);
            const bool there = Editing() && m_editRow == item->iItem + 1 && m_editColumn == item->iSubItem;
            if (item->iItem >= 0 && item->iSubItem >= 1 && !there)
                BeginEdit(item->iItem + 1, item->iSubItem);
            return true;
        }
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
