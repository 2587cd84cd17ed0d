// "分时/日线顶部页签设置...": the function buttons at the top of the intraday and the
// technical-analysis pages; every change rewrites the page's section of AdvanceFile.cfg.
#pragma once

#include "chart/drawing/LabelObject.h"
#include "controls/OstBaseDialog.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListView.h"

#include <memory>
#include <string>
#include <vector>

class CKtView;

class CDlgLabelSetting : public COstBaseDialog {
public:
    // The view's current code record picks the page shown first.
    explicit CDlgLabelSetting(CKtView* view, plat::Window* parent = nullptr);
    ~CDlgLabelSetting() override;

    // The section shown: the combo box's text.
    std::string CurrentSection() const;
    void SelectSection(int index);
    const std::vector<std::unique_ptr<LabelObject>>& GetRows() const { return m_rows; }
    // A new button edited in the button dialog, appended after OK; true when added.
    bool AddButton();
    // The selected button edited in the button dialog; true after OK.
    bool ModifySelected();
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
    void AppendRow(const LabelObject& record);
    void ShowRow(int row, const LabelObject& record);
    bool Save();

    CKtView* m_pView = nullptr;
    std::vector<std::unique_ptr<LabelObject>> m_rows;
    std::string m_strFile;
};
