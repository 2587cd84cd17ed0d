// The alarm monitor's evaluation: condition entries (working copies of the alarm records),
// triggered alarms, and the check of one quote answer (0x0A03 push or 0x0201 list) against them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/HqAlarmStockPriData.h"

// One condition entry: owns the working copy of one alarm record.
class CHQAlarmSysCon {
public:
    explicit CHQAlarmSysCon(const HqAlarmStockPriData& record) : m_copy(record) {}
    HqAlarmStockPriData& Copy() { return m_copy; }
    const HqAlarmStockPriData& Copy() const { return m_copy; }

private:
    HqAlarmStockPriData m_copy;
};

// One triggered alarm.
struct HqAlarmData {
    CodeInfo m_code;          // of the quote record that broke the bound
    std::int32_t m_nTime = 0;  // HHMM
    double m_dPrice = 0.0;
    std::int32_t m_nLots = 0;
    std::string m_strReason;
};

inline constexpr const char* kAlarmReasonUpper = "冲破上破价预警";
inline constexpr const char* kAlarmReasonLower = "冲破下破价预警";

// Answer layout: the 20-byte head with the record count (32 bits) at 16, records from 20, each
// a 32-byte head and a quote part of its market's size.
inline constexpr std::size_t kAlarmAnswerHead = 20;
inline constexpr std::size_t kAlarmAnswerCountAt = 16;
inline constexpr std::uint16_t kAlarmPushType = 0x0A03;
inline constexpr std::uint16_t kAlarmQuoteListType = 0x0201;

// Lots of the record's current volume: the volume at 12 by the lot size of a quote part long
// enough to carry it (at 104 of 108 bytes or more, when positive), else 100. quoteSize is the
// quote part's size.
std::uint32_t GetLotSize(const std::uint8_t* record, int quoteSize);
std::uint32_t GetCurrentLots(const std::uint8_t* record, int quoteSize);
// HHMM of a trading-minute offset of the market.
int MarketTimeToHHMM(int market, int offset);
// c of the copy's bounds at the record's new price (in the market's price unit), with the reason.
int CheckBreakPrice(const HqAlarmStockPriData& copy, const std::uint8_t* record, std::string* reason);
// One record of the instrument against one entry; on a hit out is filled and the copy fires.
// The copy's volume mark follows every record of its instrument. 1 on a hit, else 0.
int CheckAlarmRecord(CHQAlarmSysCon* entry, const std::uint8_t* record, int quoteSize, HqAlarmData* out);
// Every whole record of the answer against the entry; hits are appended to triggered. 1 when
// any record hit, else 0. The walk stops at the count, or where the next record would pass
// the end of the bytes.
int EvaluatePacket(CHQAlarmSysCon* entry, const std::uint8_t* packet, std::size_t length,
                   std::vector<std::unique_ptr<HqAlarmData>>& triggered);

// Where the whole records of an answer lie, by instrument (market word and code text), found
// once for all entries of a check: each entry then visits only its own instrument's records,
// in answer order.
struct AlarmRecordSpan {
    std::size_t at = 0;
    int quoteSize = 0;
};
struct AlarmAnswerIndex {
    std::unordered_map<std::uint64_t, std::vector<AlarmRecordSpan>> byCode;
};
// Market word and code text up to its first zero byte, as one key.
std::uint64_t AlarmCodeKey(const CodeInfo& code);
AlarmAnswerIndex IndexAnswerRecords(const std::uint8_t* packet, std::size_t length);
// EvaluatePacket over records found before.
int EvaluateIndexedPacket(CHQAlarmSysCon* entry, const std::uint8_t* packet, const AlarmAnswerIndex& records,
                          std::vector<std::unique_ptr<HqAlarmData>>& triggered);
