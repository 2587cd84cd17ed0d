// The Fibonacci line tool: placed with one click.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLFibonacciLine : public CDrawLine {
public:
    CDrawLFibonacciLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("FeiBoNaQi");
    }
    const char* GetRuntimeClass() const override { return "CDrawLFibonacciLine"; }
};
