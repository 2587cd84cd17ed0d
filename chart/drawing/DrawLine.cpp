#include "chart/drawing/DrawLine.h"

#include "platform/base/Profile.h"

#include <cstdio>

bool CDrawLine::SaveFontSettings(const std::string& section, const std::string& file) const
{
    bool ok = plat::profile::writeString(section, "FontName", m_font.name, file);
    ok = plat::profile::writeInt(section, "FontSize", m_font.size, file) && ok;
    return plat::profile::writeInt(section, "FontType", m_font.type, file) && ok;
}

bool CDrawLine::SavePenSettings(const std::string& section, const std::string& file) const
{
    bool ok = plat::profile::writeInt(section, "PenStyle", int(m_pen.style), file);
    ok = plat::profile::writeInt(section, "PenWidth", m_pen.width, file) && ok;
    return plat::profile::writeInt(section, "PenColor", int(m_pen.color), file) && ok;
}

bool CDrawLine::SaveRatioValues(
    const std::string& section, const double* values, int count, const std::string& file)
{
    std::string text;
    for (int i = 0; values && i < count && i < kRatioCount; ++i) {
        if (!(values[i] > 0)) continue;
        char one[64];
        std::snprintf(one, sizeof one, "%lf;", values[i]);
        text += one;
    }
    return plat::profile::writeString(section, "Percent", text, file);
}
