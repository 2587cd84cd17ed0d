#include "controls/XpDrawHelpers.h"

#include "platform/paint/StockObjects.h"

#include <algorithm>

namespace {

constexpr float kXpHueDegrees = 360.0f;
constexpr float kXpByte = 255.0f;
constexpr int kXpBoldWeight = plat::FW_BOLD;
constexpr int kXpNormalWeight = plat::FW_NORMAL;

std::uint8_t cutToByte(float v)
{
    if (v <= 0.0f) return 0;
    if (v >= kXpByte) return 255;
    return static_cast<std::uint8_t>(v);
}

// One channel of the HLS to RGB conversion at hue h (degrees).
float hlsChannel(float m1, float m2, float h)
{
    if (h > kXpHueDegrees) h -= kXpHueDegrees;
    else if (h < 0.0f) h += kXpHueDegrees;
    if (h < 60.0f) return m1 + (m2 - m1) * h / 60.0f;
    if (h < 180.0f) return m2;
    if (h < 240.0f) return m1 + (m2 - m1) * (240.0f - h) / 60.0f;
    return m1;
}

// A lightness or saturation byte moved by a percent, in integers.
int shiftByPercent(int value, int percent)
{
    if (percent > 0) return value + (255 - value) * percent / 100;
    if (percent < 0) return value * (percent + 100) / 100;
    return value;
}

} // namespace

CBufferDC::CBufferDC(plat::Dc& destination, const plat::Rect& rect)
    : m_dcDest(destination), m_rect(rect)
{
    if (m_rect.isEmpty()) destination.getClipBox(m_rect);
    m_bitmap = plat::Bitmap(std::max(1, m_rect.right), std::max(1, m_rect.bottom));
    m_oldBitmap = selectBitmap(m_bitmap);
    if (m_rect.top > 0) excludeClipRect(0, 0, m_rect.right, m_rect.top);
    if (m_rect.left > 0) excludeClipRect(0, m_rect.top, m_rect.left, m_rect.bottom);
}

CBufferDC::~CBufferDC()
{
    if (!m_rect.isEmpty())
        m_dcDest.bitBlt(m_rect.left, m_rect.top, m_rect.width(), m_rect.height(), *this, m_rect.left,
                        m_rect.top, plat::SRCCOPY);
    selectBitmap(m_oldBitmap);
}

std::uint32_t ColorToHls(plat::Color color)
{
    const float r = plat::redOf(color), g = plat::greenOf(color), b = plat::blueOf(color);
    const float mn = std::min({r, g, b}), mx = std::max({r, g, b});
    const float l = (mx + mn) / 510.0f;
    float h = 0.0f, s = 0.0f;
    if (mn != mx) {
        const float d = mx - mn;
        const float rd = (mx - r) / d, gd = (mx - g) / d, bd = (mx - b) / d;
        s = l <= 0.5f ? d / (mx + mn) : d / (510.0f - mx - mn);
        if (b == mx) h = (gd + 4.0f - rd) * 60.0f;
        else if (g == mx) h = (rd + 2.0f - bd) * 60.0f;
        else h = (bd + 6.0f - gd) * 60.0f;
        if (h > kXpHueDegrees) h -= kXpHueDegrees;
    }
    const std::uint32_t hue = cutToByte(h * kXpByte / kXpHueDegrees);
    const std::uint32_t light = cutToByte(l * kXpByte);
    const std::uint32_t sat = cutToByte(s * kXpByte);
    return hue | (light << 8) | (sat << 16);
}

plat::Color HlsToColor(std::uint32_t hls)
{
    const std::uint8_t hueByte = hls & 0xFF, lightByte = (hls >> 8) & 0xFF, satByte = (hls >> 16) & 0xFF;
    const float s = satByte / kXpByte;
    if (s == 0.0f) return plat::rgb(lightByte, lightByte, lightByte);
    const float l = lightByte / kXpByte;
    const float m2 = l <= 0.5f ? l + s * l : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    const float h = hueByte * kXpHueDegrees / kXpByte;
    return plat::rgb(cutToByte(hlsChannel(m1, m2, h + 120.0f) * kXpByte), cutToByte(hlsChannel(m1, m2, h) * kXpByte),
                     cutToByte(hlsChannel(m1, m2, h - 120.0f) * kXpByte));
}

plat::Color ShiftHls(plat::Color color, int lightnessPercent, int saturationPercent)
{
    const std::uint32_t hls = ColorToHls(color);
    const std::uint32_t light = std::uint8_t(shiftByPercent((hls >> 8) & 0xFF, lightnessPercent));
    const std::uint32_t sat = std::uint8_t(shiftByPercent((hls >> 16) & 0xFF, saturationPercent));
    return HlsToColor((hls & 0xFF) | (light << 8) | (sat << 16));
}

CPenSelector::CPenSelector(plat::Dc& dc, plat::Color color)
    : m_pen(plat::PS_SOLID, 1, color), m_dc(dc), m_oldPen(dc.selectPen(m_pen))
{
}

CPenSelector::~CPenSelector() { m_dc.selectPen(m_oldPen); }

void CPenSelector::SetColor(plat::Color color)
{
    m_pen = plat::Pen(plat::PS_SOLID, 1, color);
    m_dc.selectPen(m_pen);
}

namespace {
plat::Brush brushOf(plat::Color color)
{
    return color == kHollowBrushColor ? plat::stockBrush(plat::HOLLOW_BRUSH) : plat::Brush(color);
}
} // namespace

CBrushSelector::CBrushSelector(plat::Dc& dc, plat::Color color)
    : m_brush(brushOf(color)), m_dc(dc), m_oldBrush(dc.selectBrush(m_brush))
{
}

CBrushSelector::~CBrushSelector() { m_dc.selectBrush(m_oldBrush); }

void CBrushSelector::SetColor(plat::Color color)
{
    m_brush = brushOf(color);
    m_dc.selectBrush(m_brush);
}

CStockFontSelector::CStockFontSelector(plat::Dc& dc, int stockIndex, plat::Color textColor) : m_dc(dc)
{
    SelectStock(stockIndex);
    if (textColor != kNoTextColor) SetTextColor(textColor);
}

CStockFontSelector::~CStockFontSelector() { Restore(); }

void CStockFontSelector::SelectStock(int stockIndex)
{
    if (m_bSelected) m_dc.selectFont(m_oldFont);
    m_nStock = stockIndex & 0xFF;
    m_oldFont = m_dc.selectFont(plat::stockFont(m_nStock));
    m_bSelected = true;
}

void CStockFontSelector::SetTextColor(plat::Color color)
{
    const plat::Color before = m_dc.setTextColor(color);
    if (m_oldTextColor == plat::kNoColor) m_oldTextColor = before;
}

void CStockFontSelector::Restore()
{
    if (m_bSelected) m_dc.selectFont(m_oldFont);
    m_bSelected = false;
    if (m_oldTextColor != plat::kNoColor) m_dc.setTextColor(m_oldTextColor);
    m_oldTextColor = plat::kNoColor;
}

CBoldFontSelector::CBoldFontSelector(plat::Dc& dc, bool bold) : m_dc(dc)
{
    plat::LogFont lf = dc.font().logFont();
    const bool isBold = lf.weight == kXpBoldWeight;
    if (bold == isBold) return;
    lf.weight = bold ? kXpBoldWeight : kXpNormalWeight;
    m_oldFont = dc.selectFont(plat::Font(lf));
    m_bSelected = true;
}

CBoldFontSelector::~CBoldFontSelector()
{
    if (m_bSelected) m_dc.selectFont(m_oldFont);
}

void CHoverTracker::Init(plat::Window* window, std::uint16_t flags)
{
    m_hWnd = window ? window->id() : 0;
    m_wFlags = flags;
}

bool CHoverTracker::OnMouseMove(plat::Window* window)
{
    plat::Window* w = window ? window : plat::Window::fromId(m_hWnd);
    if (!w) return false;
    if (m_bOver) {
        // Leaving is tracked for the window under the mouse now.
        m_hTracked = w->id();
        return false;
    }
    m_bOver = true;
    m_hTracked = w->id();
    Changed(w);
    return true;
}

bool CHoverTracker::OnMouseLeave(plat::Window* window)
{
    plat::Window* w = window ? window : plat::Window::fromId(m_hWnd);
    if (!w || !m_bOver || w->id() != m_hTracked) return false;
    m_bOver = false;
    Changed(w);
    return true;
}

void CHoverTracker::Changed(plat::Window* window) const
{
    if (m_wFlags & kHoverRepaint) window->invalidate(false);
    if (m_wFlags & kHoverFrameChanged)
        window->setWindowPos(0, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE | plat::SWP_NOZORDER);
}
