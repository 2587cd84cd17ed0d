// The column settings dialog of the quote tables (the least its column list needs so far):
// the drag list of the columns and storing the edits of the column being left.
#pragma once

#include "dialogs/KtDragListBox.h"
#include "controls/OstBaseDialog.h"

#include <string>
#include <vector>

class qzTableColume;

class CDlgTableColSetting : public COstBaseDialog {
public:
    static constexpr std::uint32_t kColumnListId = 1001;

    CDlgTableColSetting();

    // Stores the edited properties of the column row (recorded here so far).
    virtual void StoreColumnEdits(int row);
    const std::vector<int>& GetStoredRows() const { return m_storedRows; }
    CKtDragListBox& GetColumnList() { return m_listColumns; }

protected:
    bool OnInitDialog() override;

private:
    CKtDragListBox m_listColumns;
    std::vector<int> m_storedRows;

    // The column the format dialog edits (template 10003 "设置列格式"): its group, its title and
    // the grid's column records (not owned), given before the dialog runs.
public:
    static constexpr std::uint32_t kFormatTemplateId = 10003;
    void SetEditColumn(const std::string& groupName, const std::string& title, std::vector<qzTableColume*>* gridColumns)
    {
        m_strGroupName = groupName;
        m_strTitle = title;
        m_pGridColumns = gridColumns;
    }
    const std::string& GetGroupName() const { return m_strGroupName; }
    const std::string& GetColumnTitle() const { return m_strTitle; }

private:
    std::string m_strGroupName;
    std::string m_strTitle;
    std::vector<qzTableColume*>* m_pGridColumns = nullptr;
};
