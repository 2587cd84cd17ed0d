#include "controls/grid/ColumnDictionary.h"

#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/controls/Resources.h"
#include "controls/grid/ColumnGroups.h"
#include "controls/grid/ColumnTitles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

std::map<std::string, std::unique_ptr<CMapWordToPtrEx>> g_ColumnGroups;
std::string g_BaseColumnGroup;

namespace {

// Groups replaced in the registry: their entries stay valid for the columns pointing into them.
std::vector<std::unique_ptr<CMapWordToPtrEx>>& replacedGroups()
{
    static std::vector<std::unique_ptr<CMapWordToPtrEx>> groups;
    return groups;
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

constexpr std::uint16_t kFirstBasicId = 10001;
constexpr std::uint16_t kLastBasicId = 10201;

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
constexpr std::int32_t kPlainAttribute = 0x100;
constexpr std::int32_t kTextType = 0x10000;
constexpr std::int32_t kNumberType = 0x20000;
constexpr std::int32_t kBarType = 0x2000000;
constexpr std::uint16_t kTextTypeIds[] = {10047, 11000, 11020, 11040, 11060};
constexpr std::uint16_t kBarTypeId = 11068;

constexpr const char* kNoTitle = "无";
constexpr const char* kInternalGroup = "内部使用";
constexpr int kColumnFields = 7;

std::string settingsFile() { return GetUserDataPath(kFolderSetting) + kColumnPropertyFile; }

// While the dictionary is built or destroyed, the settings file is held in memory: some 700
// entries are read at the build and written at close, one rewrite each otherwise.
plat::profile::Document*& openDocument()
{
    static plat::profile::Document* document = nullptr;
    return document;
}

class SettingsSession {
public:
    SettingsSession()
    {
        if (!openDocument() && m_document.load(settingsFile()))
            openDocument() = &m_document;
    }
    ~SettingsSession()
    {
        if (openDocument() != &m_document)
            return;
        m_document.save();  // a failure leaves the old file; nothing is reported, as before
        openDocument() = nullptr;
    }
    SettingsSession(const SettingsSession&) = delete;
    SettingsSession& operator=(const SettingsSession&) = delete;

private:
    plat::profile::Document m_document;
};

bool isSettingsFile(const std::string& file) { return file.empty() || file == settingsFile(); }

std::string readValue(const std::string& section, const std::string& key)
{
    if (plat::profile::Document* doc = openDocument())
        return doc->readString(section, key, "");
    return plat::profile::readString(section, key, "", settingsFile());
}

void writeValue(const std::string& section, const std::string& key, std::optional<std::string_view> value,
                const std::string& file)
{
    if (isSettingsFile(file)) {
        if (plat::profile::Document* doc = openDocument()) {
            doc->writeString(section, key, value);
            return;
        }
    }
    plat::profile::writeString(section, key, value, file.empty() ? settingsFile() : file);
}

// The value split at ";" with empty pieces dropped, as the settings file is read.
std::vector<std::string> splitValue(const std::string& value)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (from <= value.size()) {
        const std::size_t at = std::min(value.find(';', from), value.size());
        if (at > from)
            pieces.push_back(value.substr(from, at - from));
        from = at + 1;
    }
    return pieces;
}

std::string columnLine(const COstTableColProperty& entry, long width)
{
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ";%d;%d;%d;%d;%d;%ld", entry.cellMask, entry.cellFormat,
                  entry.headerMask, entry.headerFormat, entry.colorId, width);
    return entry.title + numbers;
}

// The title resource of the title's leading number, when there is one.
void takeTitleResource(COstTableColProperty& entry)
{
    const int number = std::atoi(entry.title.c_str());
    if (number <= 0)
        return;
    if (std::optional<std::string> text = plat::resources::string(std::uint32_t(number)))
        entry.title = *text;
}

std::int32_t* sharedInt(std::int32_t* slot, std::int32_t value)
{
    *slot = value;
    return slot;
}

plat::Color* namedColor(const char* name)
{
    static plat::Color fallback = 0;
    CPublicData* pd = GetPublicData();
    ColorProperty* entry = pd ? pd->FindColorEntry(name) : nullptr;
    return entry ? &entry->crColor : &fallback;
}

} // namespace

std::int8_t ClampColumnChars(long chars) { return static_cast<std::int8_t>(std::clamp<long>(chars, 1, 127)); }

COstTableColProperty::COstTableColProperty(std::uint16_t id, std::int32_t cellMask_,
                                           std::int32_t cellFormat_, std::int32_t headerMask_,
                                           std::int32_t headerFormat_, std::int32_t colorId_,
                                           int width_)
    : COstTableColProperty(std::to_string(id), cellMask_, cellFormat_, headerMask_, headerFormat_, width_)
{
    colorId = colorId_;
}

COstTableColProperty::COstTableColProperty(std::string title_, std::int32_t cellMask_,
                                           std::int32_t cellFormat_, std::int32_t headerMask_,
                                           std::int32_t headerFormat_, int width_)
    : title(std::move(title_)),
      cellMask(cellMask_ == -1 ? kDefaultCellMask : cellMask_),
      cellFormat(cellFormat_ == -1 ? kDefaultCellFormat : cellFormat_),
      headerMask(headerMask_),
      headerFormat(headerFormat_),
      width(static_cast<std::int8_t>(width_))
{
}

COstTableColProperty* CMapWordToPtrEx::AddEntry(std::uint16_t id, std::unique_ptr<COstTableColProperty> entry,
                                                std::string& buffer, const std::string& section)
{
    if (!entry)
        return nullptr;
    std::vector<std::string> pieces;
    if (TestOption(kGroupOptionFile) && ReadColumnProperty(id, buffer, section))
        pieces = splitValue(buffer);
    if (pieces.size() >= std::size_t(kColumnFields)) {
        if (!TestOption(kGroupOptionKeepTitle))
            entry->title = pieces[0];
        entry->cellMask = std::int32_t(std::atol(pieces[1].c_str()));
        entry->cellFormat = std::int32_t(std::atol(pieces[2].c_str()));
        entry->headerMask = std::int32_t(std::atol(pieces[3].c_str()));
        entry->headerFormat = std::int32_t(std::atol(pieces[4].c_str()));
        entry->colorId = std::int32_t(std::atol(pieces[5].c_str()));
        entry->width = ClampColumnChars(std::atol(pieces[6].c_str()));
        entry->savedWidth = std::uint8_t(entry->width);
    } else {
        takeTitleResource(*entry);
    }
    entry->section = section;
    return SetEntry(id, std::move(entry));
}

COstTableColProperty* CMapWordToPtrEx::SetEntry(std::uint16_t id, std::unique_ptr<COstTableColProperty> entry)
{
    if (!entry)
        return nullptr;
    order.push_back(id);
    auto& slot = m_map[id];
    if (slot)
        m_removed.push_back(std::move(slot));  // someone may still point at it
    slot = std::move(entry);
    return slot.get();
}

void CMapWordToPtrEx::SetOptions(int set, int clear)
{
    flags |= std::uint32_t(set) << 16;
    flags &= ~(std::uint32_t(clear) << 16);
}

COstTableColProperty* CMapWordToPtrEx::Lookup(std::uint16_t id) const
{
    const auto it = m_map.find(id);
    return it == m_map.end() ? nullptr : it->second.get();
}

void CMapWordToPtrEx::Remove(std::uint16_t id)
{
    const auto it = m_map.find(id);
    if (it == m_map.end())
        return;
    m_removed.push_back(std::move(it->second));
    m_map.erase(it);
}

std::unique_ptr<CMapWordToPtrEx> CreateColumnGroup() { return std::make_unique<CMapWordToPtrEx>(); }

CMapWordToPtrEx* RegisterColumnGroup(const std::string& name, std::unique_ptr<CMapWordToPtrEx> group)
{
    if (!group || name.empty())
        return nullptr;
    auto& slot = g_ColumnGroups[name];
    if (slot)
        replacedGroups().push_back(std::move(slot));
    slot = std::move(group);
    return slot.get();
}

CMapWordToPtrEx* FindColumnGroup(const std::string& name)
{
    const auto it = g_ColumnGroups.find(name);
    return it == g_ColumnGroups.end() ? nullptr : it->second.get();
}

void DestroyColumnGroup(const std::string& name)
{
    const auto it = g_ColumnGroups.find(name);
    if (it == g_ColumnGroups.end())
        return;
    CMapWordToPtrEx& group = *it->second;
    if (group.TestOption(kGroupOptionFile))
        group.ForEach([&](std::uint16_t id, COstTableColProperty& entry) {
            WriteColumnProperties(id, &entry, name);
        });
    g_ColumnGroups.erase(it);
}

void BuildColumnDictionary()
{
    if (!g_ColumnGroups.empty())
        return;
    RegisterColumnTitles();
    SettingsSession session;
    BuildBuiltInColumnGroups();
}

bool IsColumnDictionaryBuilt() { return !g_ColumnGroups.empty(); }

void DestroyColumnDictionary()
{
    {
        SettingsSession session;
        std::vector<std::string> names;
        for (const auto& [name, group] : g_ColumnGroups)
            names.push_back(name);
        for (const std::string& name : names)
            DestroyColumnGroup(name);
    }
    g_ColumnGroups.clear();
    replacedGroups().clear();
}

std::string GetColumnGroupName(std::uint16_t id)
{
    for (const GroupRange& r : kGroupRanges)
        if (id >= r.first && id <= r.last)
            return r.name;
    return {};
}

CMapWordToPtrEx* GetColumnGroup(std::uint16_t id)
{
    if (id >= kFirstBasicId && id <= kLastBasicId)
        return FindColumnGroup(g_BaseColumnGroup);
    return FindColumnGroup(GetColumnGroupName(id));
}

COstTableColProperty* GetColumnProperty(std::uint16_t id)
{
    CMapWordToPtrEx* group = GetColumnGroup(id);
    if (!group)
        return nullptr;
    if (COstTableColProperty* entry = group->Lookup(id))
        return entry;
    if (group->Contains(id) || group->GetKind() != kGroupKindInternal)
        return nullptr;
    std::string scratch;
    return group->AddEntry(id, std::make_unique<COstTableColProperty>(id, -1, -1, -1, -1, -1, kInternalColumnChars),
                           scratch, kInternalGroup);
}

bool HasColumnEntry(std::uint16_t id)
{
    const CMapWordToPtrEx* group = GetColumnGroup(id);
    return group && group->Contains(id);
}

std::string GetColumnTitle(std::uint16_t id)
{
    const COstTableColProperty* entry = GetColumnProperty(id);
    return entry ? entry->title : std::string(kNoTitle);
}

std::int32_t* GetColumnStylePtr(std::uint16_t id)
{
    COstTableColProperty* entry = GetColumnProperty(id);
    return entry ? &entry->headerMask : nullptr;
}

std::int32_t* GetColumnHeaderFormatPtr(std::uint16_t id)
{
    COstTableColProperty* entry = GetColumnProperty(id);
    return entry ? &entry->headerFormat : nullptr;
}

std::int32_t* GetColumnCellMaskPtr(std::uint16_t id)
{
    static std::int32_t shared;
    COstTableColProperty* entry = GetColumnProperty(id);
    return entry ? &entry->cellMask : sharedInt(&shared, kDefaultCellMask);
}

std::int32_t* GetColumnCellFormatPtr(std::uint16_t id)
{
    static std::int32_t shared;
    COstTableColProperty* entry = GetColumnProperty(id);
    return entry ? &entry->cellFormat : sharedInt(&shared, kDefaultCellFormat);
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
        if (id >= r.first && id <= r.last)
            return r.bits;
    return kPlainAttribute;
}

std::int32_t GetColumnTypeBits(std::uint16_t id)
{
    if (id == kBarTypeId)
        return kBarType;
    for (std::uint16_t text : kTextTypeIds)
        if (id == text)
            return kTextType;
    return kNumberType;
}

bool ReadColumnProperty(std::uint16_t id, std::string& out, const std::string& section)
{
    if (!openDocument() && !plat::fileExists(settingsFile()))
        return false;
    out = readValue(section, std::to_string(id));
    return !out.empty();
}

void WriteColumnProperties(std::uint16_t id, COstTableColProperty* entry, const std::string& section,
                           const std::string& file)
{
    if (!entry)
        return;
    entry->savedWidth = std::uint8_t(entry->width);
    const std::string name = section.empty() ? GetColumnGroupName(id) : section;
    if (name.empty())
        return;
    writeValue(name, std::to_string(id), columnLine(*entry, entry->width), file);
}

void SaveColumnWidthLine(std::uint16_t id, const COstTableColProperty& entry, int chars)
{
    if (entry.section.empty())
        return;
    writeValue(entry.section, std::to_string(id), columnLine(entry, chars), {});
}

void RemoveColumnEntry(std::uint16_t id)
{
    CMapWordToPtrEx* group = GetColumnGroup(id);
    if (!group || group->IsEmpty() || !group->TestOption(kGroupOptionFile))
        return;
    if (group->Lookup(id)) {
        const std::string name = GetColumnGroupName(id);
        if (!name.empty())
            writeValue(name, std::to_string(id), std::nullopt, {});
    }
    group->Remove(id);
}

namespace {

// The linked columns are basic ids, which the build can't reach through the base group (none is
// set yet): their own range's group holds them then.
COstTableColProperty* linkedEntry(std::uint16_t id)
{
    if (COstTableColProperty* entry = GetColumnProperty(id))
        return entry;
    CMapWordToPtrEx* group = FindColumnGroup(GetColumnGroupName(id));
    return group ? group->Lookup(id) : nullptr;
}

} // namespace

void LinkColumns(const std::string& caption, std::uint16_t parentId, std::initializer_list<int> children)
{
    COstTableColProperty* parent = linkedEntry(parentId);
    if (!parent)
        return;
    for (int child : children) {
        if (child == 0 || child == -1)
            break;
        if (COstTableColProperty* entry = linkedEntry(std::uint16_t(child))) {
            parent->section = caption;
            parent->subColumns.push_back(entry);
        }
    }
}

COstTableColProperty* AddColumnEntry(std::uint16_t id, std::unique_ptr<COstTableColProperty> entry,
                                     const std::string& section)
{
    if (!entry)
        return nullptr;
    const bool basic = id >= kFirstBasicId && id <= kLastBasicId;
    if (basic && g_BaseColumnGroup.empty())
        g_BaseColumnGroup = section;
    const std::string name = basic ? g_BaseColumnGroup : GetColumnGroupName(id);
    CMapWordToPtrEx* group = FindColumnGroup(name);
    if (!group)
        group = RegisterColumnGroup(name, CreateColumnGroup());
    if (!group)
        return nullptr;
    entry->section = section;
    if (COstTableColProperty* old = group->Lookup(id)) {
        *old = std::move(*entry);  // grids keep pointers to it
        return old;
    }
    return group->SetEntry(id, std::move(entry));
}
