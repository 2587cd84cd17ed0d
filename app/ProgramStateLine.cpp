#include "app/ProgramStateLine.h"

#include "common/settings/PublicData.h"
#include "platform/base/NumberText.h"

void AddStateLine(std::string& out, std::string_view key, std::string_view value)
{
    out += key;
    out += '=';
    for (const char c : value) out += (c == '\n' || c == '\r') ? ' ' : c;
    out += '\n';
}

std::string StateColourName(plat::Color colour)
{
    if (CPublicData* data = GetPublicData())
        for (const char* name : {"上涨", "下跌", "平盘"})
            if (const ColorProperty* entry = data->FindColorEntry(name); entry && entry->crColor == colour) return name;
    char hex[16];
    plat::formatC(hex, sizeof hex, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
    return hex;
}

std::string StateRectText(const plat::Rect& r)
{
    return std::to_string(r.left) + ',' + std::to_string(r.top) + ',' + std::to_string(r.width()) + ',' +
           std::to_string(r.height());
}
