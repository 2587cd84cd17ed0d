// The column settings dialog of the quote tables (the least its column list needs so far):
// the drag list of the columns and storing the edits of the column being left.
#pragma once

#include "controls/KtDragListBox.h"
#include "controls/OstBaseDialog.h"

#include <vector>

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
};
