// The line-trading tool: a horizontal line between bars that carries an order through its
// order link; it is recreated from the stored orders, not kept in drawings files.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLExchangeLine : public CDrawLine {
public:
    // Bit 1 of the short flag word: the order is locked to the line.
    static constexpr std::uint16_t kFlagOrderLocked = 0x2;

    CDrawLExchangeLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("ExchangeLine");
    }
    const char* GetRuntimeClass() const override { return "CDrawLExchangeLine"; }
};
