// The basic-information table pane of the right-hand panel.
#pragma once

#include "chart/CutPane.h"

class CDrawRBasicInfo : public CCutPane {
public:
    CDrawRBasicInfo() = default;
    const char* GetRuntimeClass() const override { return "CDrawRBasicInfo"; }
};
