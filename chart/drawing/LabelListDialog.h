// What the two label settings dialogs share: a combo box over a list of rows, and the buttons
// that move the selected row up or down, add, modify and delete rows; every change is saved.
#pragma once

#include "chart/resources/LabelSettingResources.h"
#include "controls/OstBaseDialog.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

template <class Row>
class CLabelListDialog : public COstBaseDialog {
public:
    using COstBaseDialog::COstBaseDialog;

    const std::vector<Row>& GetRows() const { return m_rows; }
    int SelectedRow() const { return m_list.getNextItem(-1, plat::LVNI_SELECTED); }
    void SelectRow(int row)
    {
        constexpr std::uint32_t kStates = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
        m_list.setItemState(-1, 0, kStates);
        m_list.setItemState(row, kStates, kStates);
    }
    // Swaps the selected row with the one delta away, texts, data and states; false at an end.
    bool MoveSelected(int delta)
    {
        const int row = SelectedRow();
        const int other = row + delta;
        if (row < 0 || other < 0 || other >= int(m_rows.size()) || other >= m_list.getItemCount())
            return false;
        std::swap(m_rows[std::size_t(row)], m_rows[std::size_t(other)]);
        for (int c = 0; c < std::max(1, m_list.columnCount()); ++c) {
            const std::string text = m_list.getItemText(row, c);
            m_list.setItemText(row, c, m_list.getItemText(other, c));
            m_list.setItemText(other, c, text);
        }
        const std::uintptr_t data = m_list.getItemData(row);
        m_list.setItemData(row, m_list.getItemData(other));
        m_list.setItemData(other, data);
        constexpr std::uint32_t kStates = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
        const std::uint32_t state = m_list.getItemState(row, kStates);
        m_list.setItemState(row, m_list.getItemState(other, kStates), kStates);
        m_list.setItemState(other, state, kStates);
        Save();
        return true;
    }
    bool DeleteSelected()
    {
        const int row = SelectedRow();
        if (row < 0 || row >= int(m_rows.size()))
            return false;
        m_list.deleteItem(row);
        m_rows.erase(m_rows.begin() + row);
        Save();
        return true;
    }
    void DeleteAll()
    {
        m_list.deleteAllItems();
        m_rows.clear();
        Save();
    }

    plat::ComboBox m_combo;
    plat::ListView m_list;

protected:
    // The rows of the combo box's choice, shown again.
    virtual void LoadList() = 0;
    // Writes the rows of the combo box's choice; false when it failed.
    virtual bool Save() = 0;
    virtual bool AddEntry() = 0;
    virtual bool ModifyEntry() { return false; }

    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override
    {
        if (id == std::uint32_t(IDC_LABEL_COMBO)) {
            if (code == plat::CBN_SELCHANGE)
                LoadList();
            return true;
        }
        if (code == plat::BN_CLICKED) {
            switch (int(id)) {
            case IDC_LABEL_UP: MoveSelected(-1); return true;
            case IDC_LABEL_DOWN: MoveSelected(1); return true;
            case IDC_LABEL_ADD: AddEntry(); return true;
            case IDC_LABEL_MODIFY: ModifyEntry(); return true;
            case IDC_LABEL_DELETE: DeleteSelected(); return true;
            case IDC_LABEL_DELETE_ALL: DeleteAll(); return true;
            default: break;
            }
        }
        return COstBaseDialog::onCommand(id, code, from);
    }

    std::vector<Row> m_rows;
};
