// One alarm condition: what it tests, the instruments or block it watches and what a hit does;
// its record in AlarmCondition.dat, and the text of a combined condition.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/data/UnionSelCondition.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct StockUserInfo;

namespace formula {

inline constexpr uint16_t kAlarmNewConditionFlags = 0xC04E;
inline constexpr int32_t kAlarmKindUnion = 0;
inline constexpr int32_t kAlarmKindSingle = 1;
inline constexpr const char* kAlarmSoundFileName = "AlarmSound.wav";

// Turns a stored code into the main program's instrument ("Compile Data" 0x13).
using AlarmStockResolver = std::function<StockUserInfo*(const CodeInfo&)>;

struct CAdvancedAlarmData {
    // A new condition: flags 0xC04E, kind single, the settings folder's "AlarmSound.wav".
    CAdvancedAlarmData();
    CAdvancedAlarmData(const CAdvancedAlarmData&) = delete;
    CAdvancedAlarmData& operator=(const CAdvancedAlarmData&) = delete;

    // Each frees the object it replaces.
    void SetSingle(std::unique_ptr<SingleSelCondition> condition) { m_pSingle = std::move(condition); }
    void SetUnion(std::unique_ptr<UnionSelCondition> condition) { m_pUnion = std::move(condition); }

    bool HasFlag(uint16_t bit) const { return (m_wFlags & bit) != 0; }
    void SetFlag(uint16_t bit, bool on) { m_wFlags = on ? uint16_t(m_wFlags | bit) : uint16_t(m_wFlags & ~bit); }
    // The type column: the formula's name, "组合条件" or "不可知的类型".
    std::string TypeText() const;
    // The condition object of the record's kind, as field 10 of the file tells.
    bool HasConditionOfKind() const;

    // Storing writes the record with the period given; loading reads one into this new record
    // (the period read goes to period, the instruments through the resolver). False once the
    // archive failed: the record is then incomplete and not to be kept.
    bool Serialize(plat::Archive& ar, int32_t& period, const AlarmStockResolver& resolve);

    std::string m_strName;
    std::vector<StockUserInfo*> m_ayStock; // the main program's entries, not owned
    // Stored codes the main program did not know: written back as they came, never evaluated.
    std::vector<CodeInfo> m_ayUnknown;
    std::string m_strBlock;
    uint16_t m_wFlags = kAlarmNewConditionFlags;
    int32_t m_nHitCount = 0;
    std::string m_strSound;
    std::unique_ptr<UnionSelCondition> m_pUnion;
    std::unique_ptr<SingleSelCondition> m_pSingle;
    int32_t m_nKind = kAlarmKindSingle;
};

using AlarmConditionList = std::vector<std::unique_ptr<CAdvancedAlarmData>>;
using AlarmHitList = std::vector<std::unique_ptr<AlarmDisplayData>>;

// The group and condition lines of a combined condition; empty for none.
std::string DescribeUnionCondition(const UnionSelCondition* condition);

// AlarmCondition.dat: the count, then the records, each with the period. Reading appends what
// it read; false for a damaged file, whose records before the damage are kept.
bool WriteAlarmConditions(plat::Archive& ar, const AlarmConditionList& conditions, int32_t period);
bool ReadAlarmConditions(plat::Archive& ar, AlarmConditionList& out, int32_t& period,
                         const AlarmStockResolver& resolve);
// AlarmInfo.dat: the option flags, and the hits when bit 0 is set (stored as seen; the hits in
// memory keep their new bit, since the file is written while the window shows them). Reading
// replaces the options and appends the hits; false for a damaged file.
inline constexpr uint16_t kAlarmOptionSaveHits = 0x0001;
inline constexpr uint16_t kAlarmOptionSharedSound = 0x0002;
bool WriteAlarmHits(plat::Archive& ar, const AlarmHitList& hits, uint16_t options);
bool ReadAlarmHits(plat::Archive& ar, AlarmHitList& out, uint16_t& options);

// The library-wide period stays within these seconds.
inline constexpr int32_t kAlarmPeriodMin = 1;
inline constexpr int32_t kAlarmPeriodMax = 86400;
inline constexpr int32_t kAlarmPeriodDefault = 5;
int32_t ClampAlarmPeriod(int64_t seconds);

} // namespace formula
