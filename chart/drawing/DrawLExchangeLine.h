// The line-trading line ("画线交易"): a horizontal price line with its price tag at the right
// edge, paired with a draw-line trading window that floats below it; once an order is placed
// the line is locked and shows the order's status. It is never kept in drawings files.
#pragma once

#include "chart/drawing/DrawLine.h"

#include <string>

class CNotiFyBase;

class CDrawLExchangeLine : public CDrawLine {
public:
    // Bit 1 of the short flag word: the order is locked to the line.
    static constexpr std::uint16_t kFlagOrderLocked = 0x2;
    static constexpr const char* kSection = "ExchangeLine";
    // The price tag's colours.
    static constexpr std::uint32_t kTagBackground = 0xEFF7F0;
    static constexpr std::uint32_t kTagText = 0x0000FF;
    static constexpr std::uint32_t kStatusText = 0xFFFFFF;

    CDrawLExchangeLine(const plat::Rect& rect, CKtMinuteFigure* owner);
    ~CDrawLExchangeLine() override;
    const char* GetRuntimeClass() const override { return "CDrawLExchangeLine"; }

    // A move is committed unless both ends land on one date; the line is not saved.
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    int GetHandleCount() const override { return 2; }
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    int GetHandleCursor(int handle) const override;
    // Only the whole line moves, and not once locked.
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    void ConstrainRect(plat::Rect* rect) override { ClampToAxis(rect); }
    bool GetMathLine(CMathBreakLine* out, int line) override;
    // The line, its price tag, the status text and the trading window's place.
    void DrawShape(plat::Dc* dc) override;

    // The trading window, made through the view on first use; null without view or figure.
    CNotiFyBase* GetTradeWindow();
    CNotiFyBase* FindTradeWindow() const { return m_pTradeWindow; }
    // Moves the trading window just below the line and shows it without activating it.
    void PlaceTradeWindow();
    // The tag's text: the line's price in the painter's units and decimals.
    std::string GetTagText() const;
    // The price tag's rectangle of the last drawing.
    plat::Rect GetTagRect() const { return m_rcTag; }

private:
    bool IsLocked() const { return (GetShortFlags() & kFlagOrderLocked) != 0; }
    void HideTradeWindow();

    CNotiFyBase* m_pTradeWindow = nullptr;
    plat::Rect m_rcTag;
};
