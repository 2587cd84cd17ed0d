// The process-wide list of per-instrument break-price alerts: each entry's status and the id of
// the alert line that made it.
#pragma once

#include <cstdint>
#include <vector>

#include "common/instruments/CodeInfo.h"

struct PriceAlertEntry {
    CodeInfo code;
    std::uint8_t status = 0;    // 0 open
    std::uint64_t alertId = 0;  // the alert line's 8-byte id
};

class PriceAlertList {
public:
    // The program's one list (UI thread only); empty until alerts are set.
    static PriceAlertList& Instance();

    bool IsEmpty() const { return m_entries.empty(); }
    const std::vector<PriceAlertEntry>& Entries() const { return m_entries; }
    void Add(const PriceAlertEntry& entry) { m_entries.push_back(entry); }
    void Clear() { m_entries.clear(); }
    // The entry made by the alert line, null when none.
    const PriceAlertEntry* FindByAlertId(std::uint64_t alertId) const;

private:
    std::vector<PriceAlertEntry> m_entries;
};
