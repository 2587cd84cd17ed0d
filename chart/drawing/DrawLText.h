// The text tool: a text box placed with one click.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLText : public CDrawLine {
public:
    CDrawLText(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("Text");
    }
    const char* GetRuntimeClass() const override { return "CDrawLText"; }
};
