#include "frame/InfoItems.h"

namespace {

struct InfoRightsTable {
    std::map<std::string, int> sections;
    std::map<std::string, std::map<std::string, int>> items;
};

InfoRightsTable& InfoRights()
{
    static InfoRightsTable table;
    return table;
}

} // namespace

int IsInfoSectionAllowed(const std::string& section)
{
    const auto& t = InfoRights();
    auto it = t.sections.find(section);
    return it == t.sections.end() ? 1 : it->second;
}

int IsInfoItemAllowed(const std::string& section, const std::string& key)
{
    const auto& t = InfoRights();
    if (t.sections.find(section) == t.sections.end()) return 1;
    auto s = t.items.find(section);
    if (s == t.items.end()) return 1;
    auto it = s->second.find(key);
    return it == s->second.end() ? 1 : it->second;
}

void SetInfoSectionAccess(const std::string& section, int allowed)
{
    InfoRights().sections[section] = allowed;
}

void SetInfoItemAccess(const std::string& section, const std::string& key, int allowed)
{
    auto& t = InfoRights();
    t.sections.emplace(section, 1);
    t.items[section][key] = allowed;
}

void ClearInfoRights()
{
    InfoRights().sections.clear();
    InfoRights().items.clear();
}

InfoItemMapPair& InfoItemMaps()
{
    static InfoItemMapPair maps;
    return maps;
}
