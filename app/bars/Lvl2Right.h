// The right level-2 side bar (bar type 4104): a right-hand panel of page kind 18 whose width
// follows the market category of the shown instrument.
#pragma once

#include "app/bars/Lvl2PanelBase.h"

inline constexpr int kLvl2RightPageKind = 18;

class CLvl2Right : public CLvl2PanelBase {
public:
    CLvl2Right() : CLvl2PanelBase(kLvl2RightPageKind) {}

    // The page and the instrument leave this bar as it is; so does showing and hiding.
    void ShowBar(int mode) override {}
    void OnPageTypeChanged(int show, int type, const StockUserInfo* record) override {}
    void OnInstrumentChanged(std::uint16_t market) override {}
};
