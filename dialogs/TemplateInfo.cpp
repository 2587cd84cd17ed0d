#include "dialogs/TemplateInfo.h"

#include <cstdlib>
#include <vector>

bool ReadTemplateInfo(const std::string& value, TemplateInfo* info)
{
    const std::size_t bar = value.find('|');
    if (bar == std::string::npos || !info) return false;
    std::vector<std::string> parts;
    std::size_t start = bar + 1;
    while (true) {
        const std::size_t comma = value.find(',', start);
        parts.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() < 3) return false;
    const long a = std::strtol(parts[0].c_str(), nullptr, 10);
    info->type = int(a & 0xFFFF);
    info->second = int((a >> 16) & 0xFFFF);
    info->market = std::int16_t(std::strtol(parts[1].c_str(), nullptr, 10));
    info->code = parts[2];
    return true;
}
