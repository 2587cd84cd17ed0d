// The wave-band line tool ("波段线"): levels at a quarter, a third and a half between two anchors.
#pragma once

#include "chart/drawing/DrawLRatioLevels.h"

class CDrawLWaveBandLine : public CDrawLRatioLevels {
public:
    CDrawLWaveBandLine(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLWaveBandLine"; }
};
