// The super-stock page's frame: the split frame, except that its background is left to the
// page to erase.
#pragma once

#include "frame/ChildFrameSplit.h"

class CChildFrameSuperStock : public CChildFrameSplit {
protected:
    bool onEraseBkgnd(plat::Dc& dc) override { return false; }
};
