// "指标线条颜色修改": the colour, width and pen style of the output lines of an indicator on a
// chart; a change is applied to the line and redrawn at once.
#pragma once

#include "controls/LineStyleComboBox.h"
#include "controls/OstBaseDialog.h"
#include "platform/controls/ComboBox.h"

#include <cstdint>

class CTechAnalysisObj;
namespace formula {
struct CLineProperty;
}

class CExpressStylePage : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 30924;
    static constexpr std::uint32_t kLineComboId = 10042;
    static constexpr std::uint32_t kWidthComboId = 1151;
    static constexpr std::uint32_t kColourComboId = 1135;
    static constexpr std::uint32_t kStyleComboId = 1136;
    // The line flag of lines that are drawn.
    static constexpr std::uint32_t kDrawnLine = 0x200000;

    explicit CExpressStylePage(plat::Window* parent = nullptr);
    ~CExpressStylePage() override;

    void ShowLineStyle(const formula::CLineProperty* line);
    // The width, style and colour chosen; 0 when a combo has no selection.
    virtual int ReadSelection();
    // Gives the selected line the chosen style and redraws the window; 1 when it did.
    int ApplyToLine();

    plat::ComboBox& GetLineCombo() { return m_comboLines; }
    CLineStyleComboBox& GetWidthCombo() { return m_comboWidth; }
    CLineStyleComboBox& GetColourCombo() { return m_comboColour; }
    CLineStyleComboBox& GetStyleCombo() { return m_comboStyle; }

    int m_nPenStyle = 0;
    int m_nLineWidth = 1;
    std::uint32_t m_crColour = 255;
    CTechAnalysisObj* m_pIndicator = nullptr;
    plat::Window* m_pRedraw = nullptr;

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    formula::CLineProperty* SelectedLine() const;

    plat::ComboBox m_comboLines;
    CLineStyleComboBox m_comboWidth;
    CLineStyleComboBox m_comboColour;
    CLineStyleComboBox m_comboStyle;
};
