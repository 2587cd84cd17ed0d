// The alert line tool: a horizontal price line across the chart that registers a break-price
// alert for the instrument; it is never erased or copied, and goes when its alert has fired.
#pragma once

#include "chart/drawing/DrawLRect.h"

class PriceAlertList;

class CDrawLWarning : public CDrawLRect {
public:
    CDrawLWarning(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLWarning"; }

    // The line's record, then the alert id (8 bytes) and the registered flag (int32).
    void Serialize(plat::Archive& ar) override;
    int GetHandleCount() const override { return 2; }
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    int GetHandleCursor(int handle) const override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    // Keeps the line 10 pixels left of the price axis and 100 pixels wide.
    void ConstrainRect(plat::Rect* rect) override;
    bool GetMathLine(CMathBreakLine* out, int line) override;
    void DrawShape(plat::Dc* dc) override;
    // Registers the alert, then the figure writes its drawings file.
    void NotifyChanged() override;

    // Puts or updates the line's entry of the alert list.
    void RegisterAlert();
    // The unit digits (-1 without figure or instrument, 3 without a main frame) and the
    // instrument's display decimals.
    int GetPriceDigits(int* unitDigits, std::int16_t* displayDecimals) const;
    bool IsAlertFinished() const;

    // The alert list's window (0 when there is none); tests set their own.
    using AlertWindowHook = unsigned long long (*)();
    static AlertWindowHook& AlertWindow();
    // The decimals of the market's prices: the digits of its price unit minus one, 3 without a
    // main frame.
    static int GetMarketPriceDecimals(const CodeInfo* code);

};

// True when the alert list has loaded its entries and either holds none or holds the line's
// entry with status 0 (fired); false until the alert list has read its file.
bool HasOpenAlertEntry(const CDrawLine& line, const PriceAlertList& list);
