// The common indicator settings dialog (the least its two drag lists need so far): moving the
// selected indicator from one list to the other.
#pragma once

#include "dialogs/KtDragListBox.h"
#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

class CCommonTechSetDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kLeftListId = 1001;
    static constexpr std::uint32_t kRightListId = 1002;

    // One indicator row; the lists' item data point at these.
    struct ListData {
        int32_t nId = 0;
        std::string strText;
    };

    CCommonTechSetDlg();

    // Moves the selected indicator of source to the dialog's other list (text: unused here).
    virtual void MoveSelectedEntry(plat::ListBox* source, const std::string& text);
    CKtDragListBox& GetLeftList() { return m_listLeft; }
    CKtDragListBox& GetRightList() { return m_listRight; }

protected:
    bool OnInitDialog() override;

private:
    CKtDragListBox m_listLeft;
    CKtDragListBox m_listRight;
};
