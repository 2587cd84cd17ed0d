// What the painter's drawing files share: entry colours and pens, named entries, the minutes of
// a time text.
#pragma once

#include <string>

#include "common/settings/PublicData.h"
#include "platform/paint/Dc.h"
#include "platform/paint/ImageList.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Pen.h"

namespace gfx_support {

// The entry's colour; black without an entry.
inline plat::Color EntryColor(const ColorProperty* entry) { return entry ? entry->crColor : 0; }

// A pen of the entry's style, width and colour (a non-line entry draws solid).
inline plat::Pen EntryPen(const ColorProperty* entry)
{
    if (!entry)
        return plat::Pen();
    const int style = entry->nPenStyle < 0 ? plat::PS_SOLID : entry->nPenStyle;
    return plat::Pen(style, entry->nPenWidth, entry->crColor);
}

inline plat::Color InverseColor(plat::Color c) { return c ^ 0xFFFFFFu; }

inline ColorProperty* NamedColor(const char* name);

// The colour of chart texts without one of their own: the inverse of "背景".
inline plat::Color InverseBackColor() { return InverseColor(EntryColor(NamedColor("背景"))); }

// The chart image list; null when it was not made or holds no images.
inline const plat::ImageList* ChartImages()
{
    const SharedImageList* shared = GetPublicData()->m_pImageList;
    return shared && shared->images.count() > 0 ? &shared->images : nullptr;
}

inline ColorProperty* NamedColor(const char* name) { return GetPublicData()->FindColorEntry(name); }

// The rise, fall and equal entries of the comparison colours.
inline ColorProperty* RiseEntry() { return NamedColor("上涨"); }
inline ColorProperty* FallEntry() { return NamedColor("下跌"); }
inline ColorProperty* EqualEntry() { return NamedColor("平盘"); }

// The minutes of a time text ("hh:mm"): its last two characters; -1 when they are no number.
inline int MinutesOfTimeText(const std::string& text)
{
    if (text.size() < 2)
        return -1;
    const char a = text[text.size() - 2], b = text[text.size() - 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return -1;
    return (a - '0') * 10 + (b - '0');
}

// An output line's no value, and its flags: shown in the title, hidden.
inline constexpr double kNoLineValue = 2147483647.0;
inline constexpr std::uint32_t kLineInTitle = 0x200000;
inline constexpr std::uint32_t kLineHidden = 0x20000;

// Style of a figure drawn without title decorations or extreme labels.
inline constexpr std::uint32_t kFigureStylePlain = 0x40000;

} // namespace gfx_support
