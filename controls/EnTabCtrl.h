// The middle of the page tab strip's chain: black tab texts.
#pragma once

#include "controls/BaseTabCtrl.h"

class CEnTabCtrl : public CBaseTabCtrl {
public:
    plat::Color GetTabTextColor(bool selected = false) override { return plat::rgb(0, 0, 0); }
    virtual void PreSubclassWindow() {}
};
