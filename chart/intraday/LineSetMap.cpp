#include "chart/intraday/LineSetMap.h"

#include <algorithm>
#include <array>

#include "common/settings/PublicData.h"

namespace {

struct LineStyleRow {
    const char* name;
    plat::Color colour;
};

constexpr LineStyleRow kLineStyleRows[kTrendLineStyleCount] = {
    {"成交价", 0xFFFFFF},   {"成交量", 0xFFFF00},   {"ETF买1", 0xFF00FF},    {"ETF买2", 0x00EAEA},
    {"ETF买3", 0xAE00AE},   {"ETF买4", 0xFFFF00},   {"ETF买5", 0xFF0000},    {"ETF卖1", 0x808080},
    {"ETF卖2", 0x008080},   {"ETF卖3", 0x000080},   {"ETF卖4", 0x808000},    {"ETF卖5", 0x800000},
    {"股份买1", 0xFF0000},  {"股份买2", 0xC07B7B},  {"股份买3", 0x666666},   {"股份买4", 0x0000FF},
    {"股份买5", 0x5BADFF},  {"股份卖1", 0x71B33C},  {"股份卖2", 0x00FFFF},   {"股份卖3", 0x00FF00},
    {"股份卖4", 0x8B8368},  {"股份卖5", 0xFFFFFF},  {"ETF卖自动", 0x008000}, {"ETF买自动", 0x00FF00},
    {"股份买自动", 0x32CD32}, {"股份卖自动", 0x6C6C6C}, {"IOPV", 0xD0C800},     {"成本线1", 0x6A6A6A},
    {"成本线2", 0x6E6E6E},
};

struct LineStyles {
    bool filled = false;
    std::array<ColorProperty, kTrendLineStyleCount> entries;
};

LineStyles& Styles()
{
    static LineStyles styles;
    return styles;
}

} // namespace

void InitLineStyles()
{
    LineStyles& styles = Styles();
    if (styles.filled)
        return;
    styles.filled = true;
    for (int i = 0; i < kTrendLineStyleCount; ++i) {
        ColorProperty& e = styles.entries[std::size_t(i)];
        e.nId = 0;
        e.crColor = kLineStyleRows[i].colour;
        e.nPenStyle = 0;
        e.nPenWidth = 1;
        e.strName = kLineStyleRows[i].name;
    }
}

ColorProperty* GetTrendLineStyle(int id)
{
    InitLineStyles();
    return id >= 0 && id < kTrendLineStyleCount ? &Styles().entries[std::size_t(id)] : nullptr;
}

void LineSetMap::AddSets(std::initializer_list<std::int16_t> ids)
{
    for (std::int16_t id : ids) {
        if (id < 0 || id >= kTrendLineStyleCount || m_sets.count(id))
            continue;
        TrendLineSet& set = m_sets[id];
        set.values.assign(std::size_t(m_nCount), 0);
        set.style = GetTrendLineStyle(id);
    }
}

void LineSetMap::SetIdRange(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d)
{
    m_range[0] = a;
    m_range[1] = b;
    m_range[2] = c;
    m_range[3] = d;
}

void LineSetMap::ResetData()
{
    for (auto& [id, set] : m_sets)
        std::fill(set.values.begin(), set.values.end(), 0);
}

void LineSetMap::Resize(int count)
{
    m_nCount = std::max(count, 0);
    for (auto& [id, set] : m_sets)
        set.Resize(m_nCount);
}

int LineSetMap::CollectIds(std::int16_t* out, int max) const
{
    int written = 0;
    for (const auto& [id, set] : m_sets) {
        if (!out || written >= max)
            break;
        if (id == 0 || id == 1)
            continue;
        out[written++] = id;
    }
    return written;
}

int LineSetMap::WriteIds(std::int16_t* buffer, int n) const
{
    int written = 0;
    for (const auto& [id, set] : m_sets) {
        if (!buffer || written >= n)
            break;
        buffer[written++] = id;
    }
    return written;
}

int LineSetMap::WriteIdsEx(std::int16_t* buffer, int n) const
{
    int written = 0;
    for (std::int16_t id : m_range) {
        if (!buffer || written >= n)
            break;
        if (id != -1)
            buffer[written++] = id;
    }
    return written;
}

bool TrendLineSet::Resize(int count)
{
    if (count <= 0) {
        Free();
        return false;
    }
    if (int(values.size()) == count)
        return true;
    values.assign(std::size_t(count), 0);
    return true;
}

TrendLineSet* LineSetMap::FindSet(std::int16_t id)
{
    const auto it = m_sets.find(id);
    return it == m_sets.end() ? nullptr : &it->second;
}

std::vector<std::int16_t> LineSetMap::Ids() const
{
    std::vector<std::int16_t> ids;
    for (const auto& [id, set] : m_sets)
        ids.push_back(id);
    return ids;
}
