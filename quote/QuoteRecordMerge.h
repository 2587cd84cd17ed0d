// What a quote grid keeps of each instrument's last real-time body, so that a record that comes
// without its prices (a bare push, a record the server has nothing for) never paints over it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/instruments/CodeInfo.h"

class QuoteRecordMerge {
public:
    // The body to show for a record of the code: the record's own, with the price and volume
    // fields it leaves empty (0 or the "no value" marker) taken from the last body kept. False
    // when the record has no latest price while a body with one is kept: the row stays as it
    // was. The body shown is kept.
    bool Merge(const CodeInfo& code, const std::uint8_t* body, int size, std::vector<std::uint8_t>* shown);
    void Clear() { m_kept.clear(); }

    // Whether a price word holds no value.
    static bool IsAbsent(std::int32_t value);

private:
    std::map<std::pair<std::uint16_t, std::string>, std::vector<std::uint8_t>> m_kept;
};
