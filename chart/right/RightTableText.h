// The value texts and small readers the right-hand tables share.
#pragma once

#include <cstdint>
#include <string>

#include "common/ValueFormat.h"
#include "common/settings/PublicData.h"
#include "platform/paint/Dc.h"

namespace righttext {

inline const ColorProperty* Colour(const char* name)
{
    CPublicData* data = GetPublicData();
    return name && data ? data->FindColorEntry(name) : nullptr;
}

inline plat::Color ColourOf(const ColorProperty* entry, plat::Color fallback = 0)
{
    return entry ? entry->crColor : fallback;
}

inline const plat::Font* FontOf(const FontProperty* entry) { return entry ? entry->GetFont() : nullptr; }

inline const plat::Font* NamedFont(const char* name)
{
    CPublicData* data = GetPublicData();
    return data ? FontOf(data->FindFontEntry(name)) : nullptr;
}

// Selects a font for a scope and restores the one before.
class FontScope {
public:
    FontScope(plat::Dc& dc, const plat::Font* font) : dc_(dc), old_(dc.font())
    {
        if (font)
            dc.selectFont(*font);
    }
    ~FontScope() { dc_.selectFont(old_); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    plat::Dc& dc_;
    plat::Font old_;
};

// A line with the pen; nothing for a null pen.
inline void DrawLine(plat::Dc& dc, const plat::Pen& pen, int x1, int y1, int x2, int y2)
{
    if (pen.isNull())
        return;
    const plat::Pen old = dc.selectPen(pen);
    dc.moveTo(x1, y1);
    dc.lineTo(x2, y2);
    dc.selectPen(old);
}

inline std::int32_t ReadI32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

inline std::uint16_t ReadU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

inline void PutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

inline void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

inline std::string LongText(std::int32_t v, std::int32_t ref, std::int32_t div, int dec, std::uint16_t flags = 0)
{
    std::string out;
    FormatLongValue(v, ref, div, std::int16_t(dec), out, flags);
    return out;
}

inline std::string DoubleText(double v, std::int32_t ref, std::int32_t div, int dec, std::uint16_t flags = 0)
{
    std::string out;
    FormatDoubleValue(v, ref, div, std::int16_t(dec), out, flags);
    return out;
}

// The volume text of the futures tables: whole lots of the divisor, 万 and 亿 only without one;
// a volume below one lot reads "0", no volume the missing-value text.
inline std::string VolumeText(std::uint32_t v, int divisor) { return DoubleText(double(v), 0, divisor, 0); }

// The count text: signed; the missing-value text also below one lot.
inline std::string CountText(std::int32_t v, int divisor)
{
    if (v == 0 || (divisor > 0 && v / divisor == 0))
        return NoValueText();
    return DoubleText(double(v), 0, divisor, 0);
}

} // namespace righttext
