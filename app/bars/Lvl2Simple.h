// The simple level-2 side bar (bar type 4105): a right-hand panel of page kind 19 with the tabs
// "逐" (tick by tick) and "龙" (money flow), sized per market category as the shown instrument
// changes.
#pragma once

#include "app/bars/Lvl2PanelBase.h"

inline constexpr int kLvl2SimplePageKind = 19;

class CLvl2Simple : public CLvl2PanelBase {
public:
    CLvl2Simple() : CLvl2PanelBase(kLvl2SimplePageKind) {}

    // The base's, then the title button's option: cleared while shown, set while hidden.
    void ShowBar(int mode) override;
    void OnPageTypeChanged(int show, int type, const StockUserInfo* record) override;
    void OnInstrumentChanged(std::uint16_t market) override;
    std::int16_t GetLastCategory() const { return m_nLastCategory; }

protected:
    int onCreate() override;
    bool onEraseBkgnd(plat::Dc& dc) override;
};
