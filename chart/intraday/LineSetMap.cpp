#include "chart/intraday/LineSetMap.h"

#include <algorithm>

void LineSetMap::AddSets(std::initializer_list<std::int16_t> ids)
{
    for (std::int16_t id : ids) {
        if (id < 0 || m_sets.count(id))
            continue;
        m_sets[id].values.assign(std::size_t(m_nCount), 0);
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
        set.values.assign(std::size_t(m_nCount), 0);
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
