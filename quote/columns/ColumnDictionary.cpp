#include "quote/columns/ColumnDictionary.h"

#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "platform/base/Profile.h"

#include <cstdio>
#include <map>

namespace {

// UI thread only, as the grids that read it.
struct Dictionary {
    bool built = false;
    std::map<std::uint16_t, std::unique_ptr<COstTableColProperty>> entries;
};

Dictionary& dictionary()
{
    static Dictionary d;
    return d;
}

struct GroupRange {
    std::uint16_t first;
    std::uint16_t last;
    const char* name;
};

constexpr GroupRange kGroupRanges[] = {
    {10000, 10099, "股票行情字段"}, {10101, 10150, "股票扩展行情"}, {10203, 10502, "股票扩展行情"},
    {10152, 10201, "期货行情"},     {11000, 11150, "明细表"},       {11151, 11170, "股本数据"},
    {11172, 11221, "财务数据"},     {11223, 11322, "联动分析"},     {11324, 11523, "自定义"},
    {11525, 11724, "内部使用"},     {11726, 11755, "资讯/EMAIL字段"}, {11778, 11827, "level2"},
    {11829, 11838, "单笔撤单字段"}, {11840, 11849, "累计撤单字段"}, {11851, 11860, "买卖队列字段"},
};

struct BitsRange {
    std::uint16_t first;
    std::uint16_t last;
    std::int32_t bits;
};

constexpr BitsRange kAttributeRanges[] = {
    {10048, 10049, 0x400}, {10053, 10056, 0x400}, {11001, 11001, 0x400}, {11003, 11004, 0x400},
    {11021, 11028, 0x400}, {11042, 11043, 0x400}, {11061, 11061, 0x400}, {11066, 11066, 0x400},
    {10050, 10050, 0x600}, {10057, 10057, 0xC00}, {11002, 11002, 0xC00}, {11007, 11007, 0xC00},
    {10128, 10146, 0x10000000}, {10204, 10215, 0x10000000}, {10228, 10236, 0x10000000},
    {10216, 10227, 0x18000000},
};

constexpr const char* kNoTitle = "无";

std::int32_t* sharedInt(std::int32_t value)
{
    static std::int32_t shared;
    shared = value;
    return &shared;
}

plat::Color* namedColor(const char* name)
{
    static plat::Color fallback = 0;
    CPublicData* pd = GetPublicData();
    ColorProperty* entry = pd ? pd->FindColorEntry(name) : nullptr;
    return entry ? &entry->crColor : &fallback;
}

} // namespace

COstTableColProperty::COstTableColProperty(std::uint16_t id, std::int32_t cellMask_,
                                           std::int32_t cellFormat_, std::int32_t headerMask_,
                                           std::int32_t headerFormat_, std::int32_t colorId_,
                                           int width_)
    : title(std::to_string(id)),
      cellMask(cellMask_ == -1 ? kDefaultCellMask : cellMask_),
      cellFormat(cellFormat_ == -1 ? kDefaultCellFormat : cellFormat_),
      headerMask(headerMask_),
      headerFormat(headerFormat_),
      colorId(colorId_),
      width(static_cast<std::int8_t>(width_))
{
}

void BuildColumnDictionary()
{
    // The built-in groups join here with the quote table; until then the dictionary holds
    // what the program adds to it.
    dictionary().built = true;
}

bool IsColumnDictionaryBuilt() { return dictionary().built; }

void DestroyColumnDictionary()
{
    dictionary().entries.clear();
    dictionary().built = false;
}

COstTableColProperty* AddColumnEntry(std::uint16_t id, std::unique_ptr<COstTableColProperty> entry,
                                     const std::string& section)
{
    if (!entry) return nullptr;
    entry->section = section;
    auto& slot = dictionary().entries[id];
    // An entry given again takes the old one's place in memory: grids keep pointers to it.
    if (slot)
        *slot = std::move(*entry);
    else
        slot = std::move(entry);
    return slot.get();
}

std::string GetColumnGroupName(std::uint16_t id)
{
    for (const GroupRange& r : kGroupRanges)
        if (id >= r.first && id <= r.last) return r.name;
    return {};
}

COstTableColProperty* GetColumnProperty(std::uint16_t id)
{
    auto& entries = dictionary().entries;
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : it->second.get();
}

bool HasColumnEntry(std::uint16_t id) { return GetColumnProperty(id) != nullptr; }

std::string GetColumnTitle(std::uint16_t id)
{
    const COstTableColProperty* entry = GetColumnProperty(id);
    return entry ? entry->title : std::string(kNoTitle);
}

std::int32_t* GetColumnCellMaskPtr(std::uint16_t id)
{
    COstTableColProperty* entry = GetColumnProperty(id);
    return entry ? &entry->cellMask : sharedInt(kDefaultCellMask);
}

std::int32_t* GetColumnCellFormatPtr(std::uint16_t id)
{
    COstTableColProperty* entry = GetColumnProperty(id);
    return entry ? &entry->cellFormat : sharedInt(kDefaultCellFormat);
}

plat::Color* GetColumnBkColorPtr(std::uint16_t) { return namedColor("背景"); }

plat::Color* GetColorValuePtr(std::int32_t colorId)
{
    CPublicData* pd = GetPublicData();
    ColorProperty* entry = pd && colorId != -1 ? pd->GetColorProperty(colorId & 0xFFFF) : nullptr;
    return entry ? &entry->crColor : namedColor("报表动态文本");
}

std::int32_t GetColumnAttributeBits(std::uint16_t id)
{
    for (const BitsRange& r : kAttributeRanges)
        if (id >= r.first && id <= r.last) return r.bits;
    return 0;
}

std::int32_t GetColumnTypeBits(std::uint16_t id) { return 0; }

bool WriteColumnLine(std::uint16_t id, const COstTableColProperty& entry, const std::string& section,
                     int width)
{
    if (section.empty()) return false;
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ";%d;%d;%d;%d;%d;%d", entry.cellMask, entry.cellFormat,
                  entry.headerMask, entry.headerFormat, entry.colorId, width);
    const std::string file = GetUserDataPath(kFolderSetting) + kColumnPropertyFile;
    return plat::profile::writeString(section, std::to_string(id), entry.title + numbers, file);
}
