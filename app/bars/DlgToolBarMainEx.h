// The strip across the top of the main frame: panels of kinds 11, 12, 13, 14, 15, 16 and 18 side
// by side, kind 20 taking the rest.
#pragma once

#include "app/bars/DlgToolBarTitleStrip.h"

class CDlgToolBarMainEx : public CDlgToolBarTitleStrip {
public:
    ~CDlgToolBarMainEx() override { destroy(); }
    void RecalcLayout() override;

protected:
    std::vector<int> PanelKinds() const override { return {11, 12, 13, 14, 15, 16, 18, 20}; }
    std::uint32_t PanelDialog() const override { return 30883; }
    std::uint32_t PanelStyle() const override { return 0x2830; }
};
