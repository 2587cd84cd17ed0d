// The narrow strip down the left of the main frame: panel 100 at the top as high as its
// buttons, panel 101 below it to the bottom.
#pragma once

#include "app/bars/DlgToolBarTitleStrip.h"

class CDlgToolBarMainLeft : public CDlgToolBarTitleStrip {
public:
    ~CDlgToolBarMainLeft() override { destroy(); }
    void RecalcLayout() override;

protected:
    std::vector<int> PanelKinds() const override { return {100, 101}; }
    std::uint32_t PanelDialog() const override { return 30884; }
    std::uint32_t PanelStyle() const override { return 0x1430; }
};
