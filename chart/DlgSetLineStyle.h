// The line-style dialog of a colour entry: picks its pen style and pen width.
#pragma once

#include "controls/LineStyleComboBox.h"
#include "controls/OstBaseDialog.h"

struct ColorProperty;

class CDlgSetLineStyle : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 10098;
    static constexpr std::uint32_t kStyleComboId = 1136;
    static constexpr std::uint32_t kWidthComboId = 1151;

    explicit CDlgSetLineStyle(ColorProperty* entry);

    CLineStyleComboBox& GetStyleCombo() { return m_comboStyle; }
    CLineStyleComboBox& GetWidthCombo() { return m_comboWidth; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    ColorProperty* m_pEntry;
    CLineStyleComboBox m_comboStyle;
    CLineStyleComboBox m_comboWidth;
};
