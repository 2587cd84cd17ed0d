#include "controls/grid/ColumnGroups.h"

#include "controls/grid/ColumnDictionary.h"

#include <initializer_list>
#include <vector>

namespace {

struct GroupSpec {
    const char* name;
    std::size_t buckets;  // 0: sized on first insertion
    int kind;
    int options;
};

// Values that differ from an entry's defaults.
struct EntryValues {
    std::int32_t cellFormat = -1;
    std::int32_t headerMask = -1;
    std::int32_t headerFormat = -1;
    std::int32_t colorId = -1;
    int width = 8;
};

constexpr std::int32_t kNameCellFormat = 0x27;  // right and centred bits both set, as built in

// One entry with its overrides, added with its file line.
void add(CMapWordToPtrEx* group, std::uint16_t id, std::string& buffer, const std::string& section,
         const EntryValues& v = {})
{
    std::int32_t cellFormat = v.cellFormat;
    if (id == 10047 || id == 10058)
        cellFormat = kNameCellFormat;
    group->AddEntry(id,
                    std::make_unique<COstTableColProperty>(id, -1, cellFormat, v.headerMask, v.headerFormat,
                                                           v.colorId, v.width),
                    buffer, section);
}

void addAll(CMapWordToPtrEx* group, std::initializer_list<int> ids, std::string& buffer,
            const std::string& section, const EntryValues& v = {})
{
    for (int id : ids)
        add(group, std::uint16_t(id), buffer, section, v);
}

void addRange(CMapWordToPtrEx* group, int first, int last, std::string& buffer, const std::string& section,
              const EntryValues& v = {})
{
    for (int id = first; id <= last; ++id)
        add(group, std::uint16_t(id), buffer, section, v);
}

CMapWordToPtrEx* makeGroup(const GroupSpec& spec)
{
    std::unique_ptr<CMapWordToPtrEx> group = CreateColumnGroup();
    if (spec.buckets)
        group->Reserve(spec.buckets);
    group->SetKind(spec.kind);
    group->SetOptions(spec.options, 0);
    return RegisterColumnGroup(spec.name, std::move(group));
}

void fillQuoteGroup(CMapWordToPtrEx* g, std::string& b, const std::string& s)
{
    addAll(g, {10047, 10058, 10048, 10049, 10050, 10051, 10052, 10053, 10054, 10055, 10056, 10057, 10059, 10060,
               10061, 10062, 10063, 10064, 10065, 10066, 10067, 10068, 10069, 10070, 10071, 10072, 10073, 10074},
           b, s);
    EntryValues coloured;
    coloured.colorId = 2;
    add(g, 10075, b, s, coloured);
    add(g, 10076, b, s);
    add(g, 10077, b, s, coloured);
    addAll(g, {10078, 10079, 10080, 10081, 10082}, b, s);
}

void fillDetailGroup(CMapWordToPtrEx* g, std::string& b, const std::string& s)
{
    addRange(g, 11000, 11008, b, s);
    addRange(g, 11020, 11028, b, s);
    addRange(g, 11040, 11050, b, s);
    EntryValues nine;
    nine.width = 9;
    addRange(g, 11082, 11087, b, s, nine);
    EntryValues rightTop = nine;
    rightTop.headerFormat = 2;  // right-aligned at the top, no word break
    addAll(g, {11066, 11067}, b, s, rightTop);
    EntryValues share = rightTop;
    share.width = 11;
    add(g, 11069, b, s, share);
    EntryValues inner;
    inner.cellFormat = kNameCellFormat;
    inner.headerFormat = 0;  // left-aligned at the top
    inner.width = 25;
    add(g, 11068, b, s, inner);
    EntryValues outer = inner;
    outer.headerFormat = 2;
    add(g, 11070, b, s, outer);
    addAll(g, {11095, 11096, 11097}, b, s, rightTop);
    // Two entries of the program's own, read from no file line.
    g->SetEntry(11081, std::make_unique<COstTableColProperty>(11081, -1, -1, -1, -1, -1, 8));
    g->SetEntry(11080, std::make_unique<COstTableColProperty>(11080, -1, 0x24, -1, -1, -1, 8));
    // The placing panel's one column of event lines.
    g->SetEntry(11090, std::make_unique<COstTableColProperty>(11090, -1, 0x24, -1, -1, -1, 30));
}

void fillExtendedGroup(CMapWordToPtrEx* g, std::string& b, const std::string& s)
{
    addRange(g, 10102, 10127, b, s);
    EntryValues twoLevel;
    twoLevel.cellFormat = kNameCellFormat;
    addRange(g, 10128, 10146, b, s, twoLevel);
    LinkColumns("飘红天数", 10129, {10128, 0});
    LinkColumns("飘绿天数", 10131, {10130, 0});
    LinkColumns("增仓天数", 10134, {10133, 10132, 0});
    LinkColumns("减仓天数", 10137, {10136, 10135, 0});
    LinkColumns("当日增仓", 10140, {10139, 10138, 0});
    LinkColumns("3日增仓", 10143, {10142, 10141, 0});
    LinkColumns("5日增仓", 10146, {10145, 10144, 0});
    addRange(g, 10204, 10236, b, s);
    LinkColumns("当日DDE", 10206, {10205, 10204, 0});
    LinkColumns("中线DDE", 10208, {10207, 0});
    LinkColumns("DDX飘红天数", 10211, {10210, 0});
    LinkColumns("主力买卖", 10215, {10214, 10213, 10212, 0});
    LinkColumns("Vantor分类持仓及变动分析", 10227,
                {10226, 10225, 10224, 10223, 10222, 10221, 10220, 10219, 10218, 10217, 10216, 0});
    LinkColumns("主力挂单（笔）", 10230, {10229, 10228, 0});
    LinkColumns("主力成交量（手）", 10233, {10232, 10231, 0});
    LinkColumns("主力成交金额（百万）", 10236, {10235, 10234, 0});
}

void fillLevel2Group(CMapWordToPtrEx* g, std::string& b, const std::string& s)
{
    EntryValues queue;
    queue.cellFormat = kNameCellFormat;
    addRange(g, 11779, 11788, b, s, queue);
    addRange(g, 11789, 11808, b, s);
}

void fillUserGroup(CMapWordToPtrEx* g, std::string& b, const std::string& s)
{
    EntryValues user;
    user.headerMask = 0x175;
    user.headerFormat = 0x26;
    addRange(g, 11324, 11523, b, s, user);
}

} // namespace

void AddCommonColumns(CMapWordToPtrEx* group, std::string& buffer, const std::string& section)
{
    addAll(group, {10073, 10047, 10076, 10049, 10057, 10050, 10048, 10053, 10054, 10059, 10055, 10056,
                   10058, 10180, 10171, 10172, 10182, 10175, 10173, 10160, 10161, 10052, 10077, 10070},
           buffer, section);
}

void BuildBuiltInColumnGroups()
{
    constexpr int kFile = kGroupOptionFile;
    const GroupSpec specs[] = {
        {"股票行情字段", 100, kGroupKindOrdinary, kFile},
        {"明细表", 150, kGroupKindOrdinary, kFile},
        {"股票扩展行情", 50, kGroupKindOrdinary, kFile},
        {"股本数据", 20, kGroupKindOrdinary, kFile},
        {"DDE决策系统", 20, kGroupKindOrdinary, kFile},
        {"level2", 50, kGroupKindOrdinary, kFile},
        {"财务数据", 50, kGroupKindOrdinary, kFile},
        {"期货行情", 50, kGroupKindOrdinary, kFile},
        {"资讯/EMAIL字段", 30, kGroupKindInfo, kFile},
        {"联动分析", 100, kGroupKindOrdinary, kFile},
        {"自定义", 0, kGroupKindUser, kFile},
        {"内部使用", 0, kGroupKindInternal, kFile | kGroupOptionKeepTitle},
        {"国内期货", 202, kGroupKindOrdinary, kFile},
        {"外盘期货", 202, kGroupKindOrdinary, kFile},
        {"全球指数", 202, kGroupKindOrdinary, kFile},
        {"黄金市场", 202, kGroupKindOrdinary, kFile},
        {"全球外汇", 202, kGroupKindOrdinary, kFile},
        {"虚拟货币", 202, kGroupKindOrdinary, kFile},
        {"自选", 202, kGroupKindOrdinary, kFile},
    };
    std::string buffer;  // one read buffer for every entry
    for (const GroupSpec& spec : specs) {
        CMapWordToPtrEx* g = makeGroup(spec);
        const std::string s = spec.name;
        const std::string_view name = spec.name;
        if (name == "股票行情字段")
            fillQuoteGroup(g, buffer, s);
        else if (name == "明细表")
            fillDetailGroup(g, buffer, s);
        else if (name == "股票扩展行情")
            fillExtendedGroup(g, buffer, s);
        else if (name == "股本数据")
            addRange(g, 11151, 11159, buffer, s);
        else if (name == "DDE决策系统")
            for (int id = 11768; id >= 11757; --id)
                add(g, std::uint16_t(id), buffer, s);
        else if (name == "level2")
            fillLevel2Group(g, buffer, s);
        else if (name == "财务数据")
            addRange(g, 11172, 11199, buffer, s);
        else if (name == "期货行情")
            addAll(g, {10171, 10172, 10173, 10174, 10175, 10176, 10179, 10180, 10181, 10182, 10183, 10184, 10185,
                       10186, 10187, 10188, 10189, 10190, 10191},
                   buffer, s);
        else if (name == "资讯/EMAIL字段")
            addRange(g, 11726, 11748, buffer, s);
        else if (name == "联动分析")
            addRange(g, 11223, 11271, buffer, s);
        else if (name == "自定义")
            fillUserGroup(g, buffer, s);
        else if (name == "内部使用")
            continue;  // made on demand
        else {
            AddCommonColumns(g, buffer, s);
            if (name == "虚拟货币" || name == "自选")
                addAll(g, {10084, 10085, 10086, 10087}, buffer, s);
        }
    }
}
