// The line sets of the ETF lines drawn on an intraday price figure, keyed by a 16-bit id.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

struct ColorProperty;

// The number of line ids with a style (0..28).
inline constexpr int kTrendLineStyleCount = 29;
// Fills the process-wide line styles once; later calls return at once.
void InitLineStyles();
// The style of a line id; null outside 0..28.
ColorProperty* GetTrendLineStyle(int id);

// One set: its values per minute slot and the style of its id (not owned).
struct TrendLineSet {
    std::vector<std::int32_t> values;
    ColorProperty* style = nullptr;

    // count <= 0 frees the values (false); the same count keeps them; else count zeroes. True
    // when values are there.
    bool Resize(int count);
    void Free() { values = {}; }
};

class LineSetMap {
public:
    LineSetMap() { InitLineStyles(); }
    // Creates the listed sets when missing (sized to the map's slot count); ids outside the
    // style table are ignored.
    void AddSets(std::initializer_list<std::int16_t> ids);
    void SetIdRange(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d);
    const std::int16_t* GetIdRange() const { return m_range; }
    // Clears every set's values.
    void ResetData();
    void Resize(int count);
    // The ids in ascending order into buffer (at most n); the number written.
    int WriteIds(std::int16_t* buffer, int n) const;
    // The ids of the lines there, but 0 and 1, in map order (at most max); the number written.
    int CollectIds(std::int16_t* out, int max) const;
    // The id range's ids that are not -1 (at most n); the number written.
    int WriteIdsEx(std::int16_t* buffer, int n) const;
    int GetCount() const { return int(m_sets.size()); }
    bool HasSet(std::int16_t id) const { return m_sets.count(id) != 0; }
    void Clear() { m_sets.clear(); }
    // The set of an id, or null; removing frees its values.
    TrendLineSet* FindSet(std::int16_t id);
    void RemoveSet(std::int16_t id) { m_sets.erase(id); }
    // The ids in map order.
    std::vector<std::int16_t> Ids() const;

private:
    std::map<std::int16_t, TrendLineSet> m_sets;
    std::int16_t m_range[4] = {-1, -1, -1, -1};
    int m_nCount = 0;
};
