// The regression channel ("回归通道"): the regression band whose band lines run on by the
// tool's extensions (to the right edge by default).
#pragma once

#include "chart/drawing/DrawLRecursiveStrip.h"

class CDrawLRecursiveChunnel : public CDrawLRecursiveStrip {
public:
    CDrawLRecursiveChunnel(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLRecursiveChunnel"; }

protected:
    std::uint32_t BandStyle() const override { return GetStyle(); }
};
