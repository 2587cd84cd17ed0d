// "分时/日线顶部页签设置...": the function buttons at the top of the intraday and the
// technical-analysis pages; every change rewrites the page's section of AdvanceFile.cfg.
#pragma once

#include "chart/drawing/LabelListDialog.h"
#include "chart/drawing/LabelObject.h"

#include <memory>
#include <string>
#include <vector>

class PaneHost;

class CDlgLabelSetting : public CLabelListDialog<std::unique_ptr<LabelObject>> {
public:
    // The view's current code record picks the page shown first.
    explicit CDlgLabelSetting(PaneHost* view, plat::Window* parent = nullptr);
    ~CDlgLabelSetting() override;

    // The section shown: the combo box's text.
    std::string CurrentSection() const;
    void SelectSection(int index);
    // A new button edited in the button dialog, appended after OK; true when added.
    bool AddButton();
    // The selected button edited in the button dialog; true after OK.
    bool ModifySelected();

protected:
    bool OnInitDialog() override;
    void LoadList() override;
    bool Save() override;
    bool AddEntry() override { return AddButton(); }
    bool ModifyEntry() override { return ModifySelected(); }

private:
    void AppendRow(const LabelObject& record);
    void ShowRow(int row, const LabelObject& record);

    PaneHost* m_pView = nullptr;
    std::string m_strFile;
};
