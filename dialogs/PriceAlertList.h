// The process-wide list of per-instrument break-price alerts: each entry's status and the id of
// the alert line that made it.
#pragma once

#include <cstdint>
#include <vector>

#include "common/instruments/CodeInfo.h"

// One alert; in the 49-byte file record: code, the break prices, four integers, the status and
// the alert id.
struct PriceAlertEntry {
    static constexpr std::uint8_t kStatusWatching = 1;  // new entries
    static constexpr std::uint8_t kStatusFired = 0;     // the alarm went off
    static constexpr int kRecordSize = 49;

    CodeInfo code;
    std::uint8_t status = kStatusFired;
    std::uint64_t alertId = 0;  // the alert line's 8-byte id
    double upperPrice = 0.0;
    double lowerPrice = 0.0;
    std::int32_t values[4] = {0, 0, 0, 0};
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
    PriceAlertEntry* FindByAlertId(std::uint64_t alertId);
    // Set once the alert list has read its file: until then an empty list says nothing.
    bool IsLoaded() const { return m_bLoaded; }
    void SetLoaded(bool loaded) { m_bLoaded = loaded; }

private:
    std::vector<PriceAlertEntry> m_entries;
    bool m_bLoaded = false;
};
