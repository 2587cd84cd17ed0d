// The basic-information pane a view makes as a placeholder: an empty right-hand table that only
// registers itself with the view it is attached to.
#pragma once

#include "chart/right/DrawRTable.h"

class CDrawRBasicInfo : public CDrawRTable {
public:
    CDrawRBasicInfo() = default;
    const char* GetRuntimeClass() const override { return "CDrawRBasicInfo"; }
    // With a view: takes it and joins its object list (true); without one false.
    bool AttachToView(PaneHost* view, bool registerIt) override;
};
