// The common page of all drawn lines ("常用"): the pen every line starts with.
#pragma once

#include "chart/drawing/DrawLinePage.h"
#include "chart/drawing/DrawLinePen.h"
#include "controls/LineStyleComboBox.h"

class CDlgSetLTypeEX : public CDrawLinePage {
public:
    static constexpr std::uint32_t kTemplateId = 10359;
    static constexpr int kWidthBoxId = 10516;
    static constexpr int kStyleBoxId = 10517;
    static constexpr int kColorButtonId = 10518;
    static constexpr int kSwatchId = 10519;

    CDlgSetLTypeEX(PaneHost* view, CDrawLine* line);

    DrawLinePen m_pen{0, 1, 0, 255};
    // The font the sheet hands over with the pen; kept as it is.
    DrawLineFont m_font;

    CLineStyleComboBox& WidthBox() { return m_width; }
    CLineStyleComboBox& StyleBox() { return m_style; }
    void OnWidthChanged();
    bool onApply() override;

protected:
    bool onInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    CLineStyleComboBox m_width;
    CLineStyleComboBox m_style;
};
