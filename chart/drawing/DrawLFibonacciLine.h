// The Fibonacci lines tool ("斐波拉契线"): one anchor; lines at the Fibonacci numbers of bars
// after it, shown in every period.
#pragma once

#include "chart/drawing/DrawLTimeLines.h"

class CDrawLFibonacciLine : public CDrawLTimeLines {
public:
    CDrawLFibonacciLine(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLFibonacciLine"; }
    // Keeps the second anchor on the bar after the first.
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    // The handles move only vertically.
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void DrawShape(plat::Dc* dc) override;
};
