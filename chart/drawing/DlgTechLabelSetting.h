// "底部指标列表设置...": for each market category, the indicators offered as tabs under the
// sub-charts; every change is written to AdvanceFile.cfg at once.
#pragma once

#include "chart/drawing/IndicatorTabs.h"
#include "chart/drawing/LabelListDialog.h"

#include <string>
#include <vector>

class PaneHost;

class CDlgTechLabelSetting : public CLabelListDialog<std::string> {
public:
    static constexpr int kRowImage = 7;

    // The view's current instrument picks the category shown first.
    explicit CDlgTechLabelSetting(PaneHost* view, plat::Window* parent = nullptr);
    ~CDlgTechLabelSetting() override;

    // The category now shown; null before the dialog is up.
    const FunNameAndID* SelectedCategory() const;
    const std::vector<FunNameAndID>& GetCategories() const { return m_categories; }
    // Shows another category's list.
    void SelectCategory(int index);
    // Lets the user pick an indicator through the formula library and adds it unless a row has
    // that text already (letter case aside); true when added.
    bool AddIndicator();
    // The row text of a chosen formula: its name, or "name-description".
    static std::string RowText(const std::string& name, const std::string& description);
    // Adds a row unless one has that text (letter case aside); saved at once.
    bool AddRow(const std::string& text);

protected:
    bool OnInitDialog() override;
    void LoadList() override;
    bool Save() override;
    bool AddEntry() override { return AddIndicator(); }

private:
    PaneHost* m_pView = nullptr;
    std::vector<FunNameAndID> m_categories;
    std::string m_strFile;
};
