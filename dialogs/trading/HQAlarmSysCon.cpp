#include "dialogs/trading/HQAlarmSysCon.h"

#include "common/instruments/MarketTypes.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/instruments/TradingMinutes.h"

#include <cstring>

namespace alarmcheck_detail {

constexpr std::size_t kTimeOffsetAt = 8;
constexpr std::size_t kCurrentVolumeAt = 12;
constexpr std::size_t kNewPriceAt = 12;    // of the quote part
constexpr std::size_t kTotalVolumeAt = 16; // of the quote part
constexpr std::size_t kLotSizeAt = 104;    // of the quote part
constexpr int kLotSizeQuotePart = 108;
constexpr std::uint32_t kDefaultLot = 100;

std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// The record's new price in real units (the integer price by its market's price unit).
double NewPrice(const std::uint8_t* record, std::uint16_t market)
{
    const auto raw = std::int32_t(U32(record + kQuoteRecordPrefix + kNewPriceAt));
    return double(raw) / double(GetMarketPriceUnit(market));
}

} // namespace alarmcheck_detail

std::uint32_t GetLotSize(const std::uint8_t* record, int quoteSize)
{
    using namespace alarmcheck_detail;
    if (!record || quoteSize < kLotSizeQuotePart) return kDefaultLot;
    const auto lot = std::int32_t(U32(record + kQuoteRecordPrefix + kLotSizeAt));
    return lot > 0 ? std::uint32_t(lot) : kDefaultLot;
}

std::uint32_t GetCurrentLots(const std::uint8_t* record, int quoteSize)
{
    if (!record) return 0;
    return alarmcheck_detail::U32(record + alarmcheck_detail::kCurrentVolumeAt) / GetLotSize(record, quoteSize);
}

int MarketTimeToHHMM(int market, int offset)
{
    const int m = OffsetToMarketMinute(market, offset, nullptr);
    return m / 60 * 100 + m % 60;
}

int CheckBreakPrice(const HqAlarmStockPriData& copy, const std::uint8_t* record, std::string* reason)
{
    using namespace alarmcheck_detail;
    const CodeInfo code = CodeInfo::fromBytes(record);
    const int c = copy.CheckPrice(NewPrice(record, code.market));
    if (reason && c != 0) *reason = c > 0 ? kAlarmReasonUpper : kAlarmReasonLower;
    return c;
}

int CheckAlarmRecord(CHQAlarmSysCon* entry, const std::uint8_t* record, int quoteSize, HqAlarmData* out)
{
    using namespace alarmcheck_detail;
    if (!entry || !record || !out) return 0;
    HqAlarmStockPriData& copy = entry->Copy();
    const CodeInfo code = CodeInfo::fromBytes(record);
    if (!copy.IsSameCode(&code)) return 0;
    std::string reason;
    const int c = CheckBreakPrice(copy, record, &reason);
    copy.m_nVolumeMark = std::int32_t(U32(record + kQuoteRecordPrefix + kTotalVolumeAt));
    if (c == 0) return 0;
    out->m_code = code;
    out->m_dPrice = NewPrice(record, code.market);
    out->m_nLots = std::int32_t(GetCurrentLots(record, quoteSize));
    out->m_nTime = MarketTimeToHHMM(code.market, U16(record + kTimeOffsetAt));
    out->m_strReason = reason;
    copy.m_byStatus = HqAlarmStockPriData::kFired;
    return 1;
}

std::uint64_t AlarmCodeKey(const CodeInfo& code)
{
    std::uint64_t key = code.market;
    for (int i = 0; i < CodeInfo::kCodeLength && code.code[i] != 0; ++i)
        key |= std::uint64_t(std::uint8_t(code.code[i])) << (16 + 8 * i);
    return key;
}

AlarmAnswerIndex IndexAnswerRecords(const std::uint8_t* packet, std::size_t length)
{
    using namespace alarmcheck_detail;
    AlarmAnswerIndex index;
    if (!packet || length < kAlarmAnswerHead) return index;
    const std::uint32_t count = U32(packet + kAlarmAnswerCountAt);
    std::size_t at = kAlarmAnswerHead;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (length - at < std::size_t(kQuoteRecordPrefix)) break;
        const CodeInfo code = CodeInfo::fromBytes(packet + at);
        const int quoteSize = RealTimeRecordSize(&code);
        // A record of no known size can't be stepped over: the rest of the answer is unread.
        if (quoteSize <= 0 || length - at < std::size_t(kQuoteRecordPrefix + quoteSize)) break;
        index.byCode[AlarmCodeKey(code)].push_back({at, quoteSize});
        at += std::size_t(kQuoteRecordPrefix + quoteSize);
    }
    return index;
}

int EvaluateIndexedPacket(CHQAlarmSysCon* entry, const std::uint8_t* packet, const AlarmAnswerIndex& records,
                          std::vector<std::unique_ptr<HqAlarmData>>& triggered)
{
    if (!entry || !packet) return 0;
    const auto found = records.byCode.find(AlarmCodeKey(entry->Copy().m_code));
    if (found == records.byCode.end()) return 0;
    int hits = 0;
    for (const AlarmRecordSpan& span : found->second) {
        HqAlarmData hit;
        if (CheckAlarmRecord(entry, packet + span.at, span.quoteSize, &hit) == 0) continue;
        triggered.push_back(std::make_unique<HqAlarmData>(std::move(hit)));
        hits = 1;
    }
    return hits;
}

int EvaluatePacket(CHQAlarmSysCon* entry, const std::uint8_t* packet, std::size_t length,
                   std::vector<std::unique_ptr<HqAlarmData>>& triggered)
{
    return EvaluateIndexedPacket(entry, packet, IndexAnswerRecords(packet, length), triggered);
}
