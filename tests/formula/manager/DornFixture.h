// Foreign (*.FNC) formula files built byte by byte for the import tests.
#pragma once

#include "platform/base/Text.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formulatest {

struct DornParamSpec {
    std::string name;
    float value = 0, minimum = 0, maximum = 0;
};

struct DornRecordSpec {
    int32_t type = 3;
    std::string name;
    std::vector<DornParamSpec> params;
    std::string description, source, notes, wizard;
    std::optional<std::string> group;
    // A block 2 length that runs past the record.
    bool badBlock2 = false;
};

class DornBytes {
public:
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Raw(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    void Fixed(const std::string& s, size_t n)
    {
        std::string f = s.substr(0, n);
        f.resize(n, '\0');
        Raw(f);
    }
    void Counted(const std::string& gbk)
    {
        U32(static_cast<uint32_t>(gbk.size()));
        Raw(gbk);
    }
    std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> DornRecord(const DornRecordSpec& spec)
{
    DornBytes b;
    b.U32(0);
    b.U32(static_cast<uint32_t>(spec.type));
    b.Fixed(plat::toGbk(spec.name), 18);
    b.U32(static_cast<uint32_t>(spec.params.size()));
    for (const DornParamSpec& p : spec.params) {
        b.Fixed(plat::toGbk(p.name), 16);
        b.F32(p.value);
        b.F32(p.minimum);
        b.F32(p.maximum);
        b.F32(1);
    }
    if (spec.type != 1) {
        // A variable area, then the value block: two values.
        b.Raw(std::string(6, '\xFF'));
        b.U32(2);
        b.F32(5);
        b.F32(10);
        for (int i = 0; i < 5; ++i)
            b.F32(0);
    }
    b.Counted(plat::toGbk(spec.description));
    if (spec.badBlock2) {
        b.U32(0x7FFFFFF0);
        b.Raw(plat::toGbk(spec.source));
    } else {
        b.Counted(plat::toGbk(spec.source));
    }
    b.Counted(plat::toGbk(spec.notes));
    const std::string wizard = plat::toGbk(spec.wizard);
    b.U32(9);
    b.U32(0);
    b.Raw(std::string(1, '\0'));
    b.U32(static_cast<uint32_t>(wizard.size()));
    b.Raw(wizard);
    if (spec.group) {
        b.Counted(plat::toGbk(*spec.group));
    } else {
        // The words that say "no group block".
        b.U32(0);
        b.U32(8);
        b.U32(784);
    }
    return b.bytes;
}

// A file of the records: the count at 8, the position table at 20, record 0 after it and
// record i at 4 + position i-1, each position giving its record's limit.
inline std::vector<uint8_t> DornFileOf(const std::vector<std::vector<uint8_t>>& records)
{
    const size_t n = records.size();
    std::vector<int64_t> positions(n);
    for (size_t i = 0; i < n; ++i)
        positions[i] = i == 0 ? int64_t(16 + 4 * n + records[0].size())
                              : positions[i - 1] + int64_t(records[i].size());
    DornBytes b;
    b.U32(0);
    b.U32(0);
    b.U32(static_cast<uint32_t>(n));
    b.U32(0);
    b.U32(0);
    for (int64_t p : positions)
        b.U32(static_cast<uint32_t>(p));
    for (const auto& r : records)
        b.bytes.insert(b.bytes.end(), r.begin(), r.end());
    return b.bytes;
}

} // namespace formulatest
