#include "dialogs/TemplateInfo.h"

#include "common/TextUtils.h"

#include <cstdlib>
#include <vector>

bool ReadTemplateInfo(const std::string& value, TemplateInfo* info)
{
    const std::size_t bar = value.find('|');
    if (bar == std::string::npos || !info) return false;
    std::vector<std::string> parts;
    SplitStringToArray(value.substr(bar + 1), ",", parts);
    if (parts.size() < 3) return false;
    const long a = std::strtol(parts[0].c_str(), nullptr, 10);
    info->type = int(a & 0xFFFF);
    info->second = int((a >> 16) & 0xFFFF);
    info->market = std::int16_t(std::strtol(parts[1].c_str(), nullptr, 10));
    info->code = parts[2];
    return true;
}
