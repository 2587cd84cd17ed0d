// The XP look's common kit: a buffered Dc, the hue-lightness-saturation tints of the system
// colours, scoped pen, brush and font selectors, and a tracker of the mouse entering and leaving.
#pragma once

#include "platform/paint/Dc.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <string>

// A memory Dc over a bitmap as wide as the rectangle's right and as high as its bottom, so the
// destination's coordinates hold unchanged; the rectangle goes to the destination at the end.
class CBufferDC : public plat::Dc {
public:
    // An empty rectangle buffers the destination's clip box.
    explicit CBufferDC(plat::Dc& destination, const plat::Rect& rect = {});
    ~CBufferDC();
    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;

    const plat::Rect& BufferRect() const { return m_rect; }

private:
    plat::Dc& m_dcDest;
    plat::Bitmap m_bitmap;
    plat::Rect m_rect;
    plat::Bitmap m_oldBitmap;
};

// Hue (0-255 for 0-360 degrees) in the low byte, lightness in the second, saturation in the third.
std::uint32_t ColorToHls(plat::Color color);
plat::Color HlsToColor(std::uint32_t hls);
// Lightness and saturation moved by percents (toward 255 when positive, toward 0 when negative).
plat::Color ShiftHls(plat::Color color, int lightnessPercent, int saturationPercent);

// A solid 1-pixel pen of the colour while the selector lives.
class CPenSelector {
public:
    CPenSelector(plat::Dc& dc, plat::Color color);
    ~CPenSelector();
    CPenSelector(const CPenSelector&) = delete;
    CPenSelector& operator=(const CPenSelector&) = delete;
    void SetColor(plat::Color color);
    plat::Color GetColor() const { return m_pen.color(); }

private:
    plat::Pen m_pen;
    plat::Dc& m_dc;
    plat::Pen m_oldPen;
};

// Hollow colour: the stock hollow brush.
inline constexpr plat::Color kHollowBrushColor = 0xFFFFFFFF;

// A solid brush of the colour (or the hollow brush) while the selector lives.
class CBrushSelector {
public:
    CBrushSelector(plat::Dc& dc, plat::Color color);
    ~CBrushSelector();
    CBrushSelector(const CBrushSelector&) = delete;
    CBrushSelector& operator=(const CBrushSelector&) = delete;
    void SetColor(plat::Color color);

private:
    plat::Brush m_brush;
    plat::Dc& m_dc;
    plat::Brush m_oldBrush;
};

// No text colour to set.
inline constexpr plat::Color kNoTextColor = 0xFF000000;

// A stock font (and optionally a text colour) while the selector lives.
class CStockFontSelector {
public:
    CStockFontSelector(plat::Dc& dc, int stockIndex, plat::Color textColor = kNoTextColor);
    ~CStockFontSelector();
    CStockFontSelector(const CStockFontSelector&) = delete;
    CStockFontSelector& operator=(const CStockFontSelector&) = delete;
    void SelectStock(int stockIndex);
    void SetTextColor(plat::Color color);
    void Restore();

private:
    int m_nStock = 0;
    plat::Dc& m_dc;
    bool m_bSelected = false;
    plat::Font m_oldFont;
    plat::Color m_oldTextColor = plat::kNoColor;  // -1: none saved
};

// The Dc's current font made bold (or normal) while the selector lives.
class CBoldFontSelector {
public:
    CBoldFontSelector(plat::Dc& dc, bool bold);
    ~CBoldFontSelector();
    CBoldFontSelector(const CBoldFontSelector&) = delete;
    CBoldFontSelector& operator=(const CBoldFontSelector&) = delete;

private:
    plat::Dc& m_dc;
    bool m_bSelected = false;
    plat::Font m_oldFont;
};

// Tracker flags: repaint the window, or recompute its frame, on enter and leave.
inline constexpr std::uint16_t kHoverRepaint = 1;
inline constexpr std::uint16_t kHoverFrameChanged = 2;

// Tells a window when the mouse enters and leaves it (embedded in the window class it serves).
class CHoverTracker {
public:
    void Init(plat::Window* window, std::uint16_t flags);
    // Null: the tracker's own window. TRUE when the mouse came over.
    bool OnMouseMove(plat::Window* window = nullptr);
    // TRUE when it left the tracked window.
    bool OnMouseLeave(plat::Window* window = nullptr);
    bool IsOver() const { return m_bOver; }

private:
    void Changed(plat::Window* window) const;

    plat::WindowId m_hWnd = 0;
    plat::WindowId m_hTracked = 0;
    std::uint16_t m_wFlags = 0;
    bool m_bOver = false;
};

// A rectangle made from a window's client rectangle.
struct CClientRect : plat::Rect {
    explicit CClientRect(const plat::Window& window) : plat::Rect(window.clientRect()) {}
};

// A string made from a window's text.
struct CWindowText : std::string {
    explicit CWindowText(const plat::Window& window) : std::string(window.text()) {}
};
