// The process-wide alarm record list: every price alarm in order, owned here, and the alarm
// file Setting/HqAlarm.Dat it is read from and written to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/HqAlarmStockPriData.h"

class PriceAlertList {
public:
    // The program's one list (UI thread only); empty until alarms are read or made.
    static PriceAlertList& Instance();

    bool IsEmpty() const { return m_records.empty(); }
    std::size_t Size() const { return m_records.size(); }
    // Record i, null past the end.
    HqAlarmStockPriData* At(std::size_t i) const { return i < m_records.size() ? m_records[i].get() : nullptr; }
    const std::vector<std::unique_ptr<HqAlarmStockPriData>>& Records() const { return m_records; }
    // Appends a record (a null one is refused) and returns it.
    HqAlarmStockPriData* Add(std::unique_ptr<HqAlarmStockPriData> record);
    HqAlarmStockPriData* Add(const HqAlarmStockPriData& copy);
    // Frees record i; false past the end.
    bool RemoveAt(std::size_t i);
    void Clear() { m_records.clear(); }
    // The record an alert line made, null when none.
    HqAlarmStockPriData* FindByLineId(std::uint64_t lineId) const;
    // Set once the alarm list window has read its file: until then an empty list says nothing.
    bool IsLoaded() const { return m_bLoaded; }
    void SetLoaded(bool loaded) { m_bLoaded = loaded; }

    // Replaces the list with the file's records. False when the file can't be opened (the
    // list stays as it was) or when a record is short or damaged (the records before it stay,
    // the file is left as it is and kept as <file>.bad before the next save writes over it).
    bool ReadFile(const std::string& path);
    // Writes the whole list through a temporary file; false when that fails.
    bool WriteFile(const std::string& path);
    // Program folder + "Setting/HqAlarm.Dat".
    static std::string DefaultPath();
    // The file of the last failed read, kept before it is written over; empty when none.
    const std::string& DamagedFile() const { return m_strDamagedFile; }

private:
    std::vector<std::unique_ptr<HqAlarmStockPriData>> m_records;
    bool m_bLoaded = false;
    std::string m_strDamagedFile;
};
