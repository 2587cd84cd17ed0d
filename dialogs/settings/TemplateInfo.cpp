#include "dialogs/settings/TemplateInfo.h"

#include "common/FileUtils.h"
#include "common/instruments/CodeInfo.h"
#include "common/settings/IniFile.h"
#include "common/TextUtils.h"

#include <cstdlib>
#include <vector>

bool ReadTemplateInfo(const std::string& value, TemplateInfo* info)
{
    const std::size_t bar = value.find('|');
    if (bar == std::string::npos || !info) return false;
    std::vector<std::string> parts;
    SplitStringToArray(value.substr(bar + 1), ",", parts);
    std::erase_if(parts, [](const std::string& p) { return p.empty(); });
    if (parts.size() < 3) return false;
    const long a = std::strtol(parts[0].c_str(), nullptr, 10);
    info->type = int(a & 0xFFFF);
    info->second = int(std::int32_t(a) >> 16);
    info->market = std::int16_t(std::strtol(parts[1].c_str(), nullptr, 10));
    info->code = parts[2].substr(0, 6);
    return true;
}

bool ParseTemplateValue(const std::string& section, const std::string& key, CodeInfo* code, int* type, int* flag)
{
    TemplateInfo info;
    std::string value;
    IniGetString(section, key, value, GetAdvanceFilePath());
    if (!ReadTemplateInfo(value, &info)) return false;
    if (type) *type = info.type;
    if (flag) *flag = info.second;
    if (code) *code = CodeInfo(std::uint16_t(info.market), info.code);
    return true;
}
