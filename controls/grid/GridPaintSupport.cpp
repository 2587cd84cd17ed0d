#include "controls/grid/GridPaintSupport.h"

#include "common/settings/PublicData.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"

namespace gridpaint {

plat::Color NamedColour(const char* name, plat::Color fallback)
{
    CPublicData* pd = GetPublicData();
    const ColorProperty* entry = pd ? pd->FindColorEntry(name) : nullptr;
    return entry ? entry->crColor : fallback;
}

plat::Pen NamedPen(const char* name, plat::Color fallback, bool dotted)
{
    CPublicData* pd = GetPublicData();
    const ColorProperty* entry = pd ? pd->FindColorEntry(name) : nullptr;
    if (!entry) return plat::Pen(dotted ? plat::PS_DOT : plat::PS_SOLID, 1, fallback);
    // An entry without a line style of its own draws solid; width 0 is one pixel, as for GDI.
    const int style = dotted ? plat::PS_DOT : (entry->nPenStyle < 0 ? plat::PS_SOLID : entry->nPenStyle);
    const int width = entry->nPenWidth < 1 ? 1 : entry->nPenWidth;
    return plat::Pen(style, width, entry->crColor);
}

const plat::Font* NamedFont(const char* name)
{
    CPublicData* pd = GetPublicData();
    FontProperty* entry = pd ? pd->FindFontEntry(name) : nullptr;
    return entry ? entry->GetFont() : nullptr;
}

std::string StripMarkup(const std::string& text)
{
    // Every tag starts with '<': most texts have none to look for.
    if (text.find('<') == std::string::npos) return text;
    std::string out = text;
    for (const char* tag : {kSubOpen, kSubClose}) {
        const std::string t = tag;
        for (std::size_t pos; (pos = out.find(t)) != std::string::npos;) out.erase(pos, t.size());
    }
    return out;
}

bool HasMarkup(const std::string& text) { return text.find(kSubOpen) != std::string::npos; }

void StripSign(std::string& text)
{
    if (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' ')) text.erase(0, 1);
}

void Line(plat::Dc& dc, const plat::Pen& pen, int x0, int y0, int x1, int y1)
{
    plat::PenSelect select(dc, pen);
    dc.moveTo(x0, y0);
    dc.lineTo(x1, y1);
}

} // namespace gridpaint
