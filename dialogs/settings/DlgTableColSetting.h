// The column format dialog ("设置列格式", template 10003): edits a column's title, width,
// alignments, type, display attribute, colour and option bits in the column dictionary and its
// settings file, one column at a time or every listed column at once.
#pragma once

#include "controls/LineStyleComboBox.h"
#include "controls/OstBaseDialog.h"
#include "dialogs/KtDragListBox.h"
#include "platform/controls/ComboBox.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CDlgTableColSetting : public COstBaseDialog {
public:
    static constexpr std::uint32_t kFormatTemplateId = 10003;
    static constexpr std::uint32_t kColumnListId = 10004;
    static constexpr std::uint32_t kGroupComboId = 10007;
    static constexpr std::uint32_t kTitleEditId = 10018;
    static constexpr std::uint32_t kWidthEditId = 10020;
    static constexpr std::uint32_t kBestWidthId = 10029;
    static constexpr std::uint32_t kBestFitId = 10030;
    static constexpr std::uint32_t kHeaderLeftId = 10022;  // format word 2
    static constexpr std::uint32_t kCellLeftId = 10025;    // format word 1
    static constexpr std::uint32_t kFixedCheckId = 10028;
    static constexpr std::uint32_t kSameColourCheckId = 10033;
    static constexpr std::uint32_t kAttributeComboId = 10034;
    static constexpr std::uint32_t kAbsoluteSortCheckId = 10035;
    static constexpr std::uint32_t kTypeComboId = 10031;
    static constexpr std::uint32_t kColourComboId = 10032;
    static constexpr std::uint32_t kSelectAllId = 10131;
    static constexpr std::uint32_t kNewFieldId = 10005;
    static constexpr std::uint32_t kDeleteFieldId = 10006;

    static constexpr std::int32_t kTypeMask = 0x0E1F0000;
    static constexpr std::int32_t kBestWidthBit = 0x400000;
    static constexpr std::int32_t kFixedBit = 0x200000;
    static constexpr std::int32_t kSameColourBit = 0x1000;
    static constexpr std::int32_t kAbsoluteSortBit = 0x800000;

    CDlgTableColSetting();
    ~CDlgTableColSetting() override;

    // The column to edit: its dictionary group, its title and the opening table's columns (id,
    // title; null when opened from the column-group chooser), given before the dialog runs.
    void SetEditColumn(const std::string& groupName, const std::string& title,
                       const std::vector<std::pair<std::uint16_t, std::string>>* gridColumns)
    {
        m_strGroupName = groupName;
        m_strTitle = title;
        m_bGridColumns = gridColumns != nullptr;
        m_gridColumns = gridColumns ? *gridColumns : std::vector<std::pair<std::uint16_t, std::string>>{};
    }
    const std::string& GetGroupName() const { return m_strGroupName; }
    const std::string& GetColumnTitle() const { return m_strTitle; }

    // The drag list leaves a row: its edits are stored.
    virtual void StoreColumnEdits(int row);
    const std::vector<int>& GetStoredRows() const { return m_storedRows; }
    CKtDragListBox& GetColumnList() { return m_listColumns; }
    plat::ComboBox& GetGroupCombo() { return m_comboGroup; }

    // Row -1: the current row; with select-all, ShowColumn(-1) clears the controls and
    // StoreColumn(-1) stores into every row.
    void ShowColumn(int row);
    void StoreColumn(int row);
    void SetSelectAll(bool on);
    bool IsSelectAll() const { return m_bSelectAll; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    void StoreOne(int row);
    void ReadControls();
    void WriteControls();
    void RefreshAbsoluteSort();
    int RadioIndex(std::uint32_t firstId) const;
    void SetRadioIndex(std::uint32_t firstId, int index);

    CKtDragListBox m_listColumns;
    plat::ComboBox m_comboGroup;
    plat::ComboBox m_comboType;
    plat::ComboBox m_comboAttribute;
    CLineStyleComboBox m_comboColour;
    std::string m_strText;  // the title edit
    std::string m_strWidth;
    int m_nBestWidth = -1;
    int m_nHeaderAlign = -1;
    int m_nCellAlign = -1;
    int m_nFixed = 0;
    int m_nSameColour = 0;
    int m_nAttribute = -1;
    int m_nAbsoluteSort = 0;
    int m_nType = -1;
    int m_nColour = -1;  // combo row
    std::string m_strGroupName;
    std::string m_strTitle;
    bool m_bGridColumns = false;
    std::vector<std::pair<std::uint16_t, std::string>> m_gridColumns;
    bool m_bSelectAll = false;
    std::vector<int> m_storedRows;
};
