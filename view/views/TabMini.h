// The small tab strip of the news panes.
#pragma once

#include "view/views/SelectingTabStrip.h"

class CTabMini : public CSelectingTabStrip {
public:
    using CSelectingTabStrip::CSelectingTabStrip;
};
