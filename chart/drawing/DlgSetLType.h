// The line-style page of a drawn line ("线条风格"): pen width, style and colour, the left and
// right extension, and the fill option.
#pragma once

#include "chart/drawing/DrawLinePage.h"
#include "chart/drawing/DrawLinePen.h"
#include "controls/LineStyleComboBox.h"

class CDlgSetLType : public CDrawLinePage {
public:
    static constexpr std::uint32_t kTemplateId = 10357;
    static constexpr int kFillId = 10502;
    static constexpr int kWidthBoxId = 10503;
    static constexpr int kStyleBoxId = 10505;
    static constexpr int kColorButtonId = 10508;
    static constexpr int kSwatchId = 10509;
    static constexpr int kRightId = 10510;
    static constexpr int kLeftId = 10511;

    CDlgSetLType(PaneHost* view, CDrawLine* line);

    // Preset by the opener.
    DrawLinePen m_pen{0, 1, 0, 255};
    std::int32_t m_nExtensionEnabled = 0;
    std::int32_t m_nLeft = -1;
    std::int32_t m_nRight = -1;
    // -1: the tool has no fill option.
    std::int32_t m_nFill = -1;
    DrawLinePen* m_pPenTarget = nullptr;
    // The sheet's fill record (kind 112) until it presets m_nFill: taken when m_nFill is -1.
    int m_nValue = -1;
    // The sheet's extension states of the long and parallel lines (the extension is offered).
    bool m_bOption1 = false;
    bool m_bOption2 = false;
    std::string m_strText;
    int m_nTextValue = 0;

    CLineStyleComboBox& WidthBox() { return m_width; }
    CLineStyleComboBox& StyleBox() { return m_style; }
    // A width change: any width but 1 forces solid and disables the style box.
    void OnWidthChanged();
    // The colour dialog on the swatch; the pen colour on OK.
    bool onApply() override;

protected:
    bool onInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    CLineStyleComboBox m_width;
    CLineStyleComboBox m_style;
};
