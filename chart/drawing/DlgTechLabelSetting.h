// "底部指标列表设置...": for each market category, the indicators offered as tabs under the
// sub-charts; every change is written to AdvanceFile.cfg at once.
#pragma once

#include "chart/drawing/IndicatorTabs.h"
#include "controls/OstBaseDialog.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListView.h"

#include <string>
#include <vector>

class CKtView;

class CDlgTechLabelSetting : public COstBaseDialog {
public:
    static constexpr int kRowImage = 7;

    // The view's current instrument picks the category shown first.
    explicit CDlgTechLabelSetting(CKtView* view, plat::Window* parent = nullptr);
    ~CDlgTechLabelSetting() override;

    // The category now shown; null before the dialog is up.
    const FunNameAndID* SelectedCategory() const;
    const std::vector<FunNameAndID>& GetCategories() const { return m_categories; }
    const std::vector<std::string>& GetRows() const { return m_rows; }
    // Shows another category's list.
    void SelectCategory(int index);
    // Lets the user pick an indicator through the formula library and adds it unless a row has
    // that text already (letter case aside); true when added.
    bool AddIndicator();
    // The row text of a chosen formula: its name, or "name-description".
    static std::string RowText(const std::string& name, const std::string& description);
    // Adds a row unless one has that text (letter case aside); saved at once.
    bool AddRow(const std::string& text);
    bool MoveSelected(int delta);
    bool DeleteSelected();
    void DeleteAll();
    void SelectRow(int row);

    plat::ComboBox m_combo;
    plat::ListView m_list;

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    void LoadList();
    bool Save();

    CKtView* m_pView = nullptr;
    std::vector<FunNameAndID> m_categories;
    std::vector<std::string> m_rows;
    std::string m_strFile;
};
