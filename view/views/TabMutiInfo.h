// The tab strip of the multi-view information page.
#pragma once

#include "view/views/SelectingTabStrip.h"

class CTabMutiInfo : public CSelectingTabStrip {
public:
    using CSelectingTabStrip::CSelectingTabStrip;
};
