// The multi-chart page: several charts of one or more instruments in rows and columns.
#pragma once

#include "view/ViewCutPage.h"

class CViewMulti : public CViewCutPage {
public:
    CViewMulti() = default;
    bool IsMultiView() override { return true; }
};
