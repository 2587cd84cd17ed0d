// The settings page "指标组合设置": picks an indicator combination, replaces its indicators one
// by one with formulas from the formula library's chooser, reorders and stores them, and on OK
// has the current child frame apply a numbered layout (一图 … 六图).
#pragma once

#include "controls/OstPropertyPage.h"
#include "dialogs/TechUnionItem.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace formula {
class CExpression;
}

// The item data of one line of the page's indicator list; the formula belongs to the formula
// table.
struct TechWizardData {
    explicit TechWizardData(formula::CExpression* expression) : formula(expression) {}
    formula::CExpression* formula = nullptr;
    std::vector<formula::CExpression*> overlays;  // always empty on this page
};

// Deletes the TechWizardData of every line and empties the list.
void FreeTechWizardList(plat::ListBox& list);
// Swaps the selected line (text and item data) with its upper or lower neighbour and selects
// the neighbour's place; nothing without a selection or at the end it would leave.
void MoveSelectedLine(plat::ListBox& list, bool up);
// A formula as the indicator lists show it: its name, with "-" and its description when it has one.
std::string FormulaDisplayText(const formula::CExpression* formula);

class CTechUnionDlg : public CKtPropertyPageBase {
public:
    static constexpr std::uint32_t kTemplateId = 10091;
    static constexpr std::uint32_t kComboId = 10219;
    static constexpr std::uint32_t kListId = 10211;
    static constexpr std::uint32_t kListLabelId = 10181;
    static constexpr std::uint32_t kChooseId = 10462;
    static constexpr std::uint32_t kUpId = 10208;
    static constexpr std::uint32_t kDownId = 10209;

    explicit CTechUnionDlg(plat::Window* owner = nullptr);
    ~CTechUnionDlg() override;

    // Refills the list from the stored combination selected in the combo.
    void LoadCombination();
    // Replaces the selected line by a formula picked in the chooser, at the same place.
    void ChooseIndicator();
    void MoveSelectedIndicator(bool up);
    void UpdateMoveButtons();
    // Stores the list under the combo's name (asked for when there is none).
    void SaveCombination();
    void OnOK();

    plat::ComboBox& GetCombo() { return m_comboNames; }
    plat::ListBox& GetList() { return m_listIndicators; }

protected:
    bool OnInitDialog() override;
    bool onApply() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onDestroy() override;

private:
    void ClearIndicatorList();
    void EnableForDefaultCombination(bool isDefault);
    // Adds the formula's line at the end with its item data; the line's index or -1.
    int AddIndicatorLine(formula::CExpression* formula);
    // Puts the combination's name under "我的收藏夹" of the favourites tree.
    void ShowInFavourites(const std::string& name);

    plat::ComboBox m_comboNames;
    plat::ListBox m_listIndicators;
    OstWizardList m_workPanes;  // used only while saving
};
