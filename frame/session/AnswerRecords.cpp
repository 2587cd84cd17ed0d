#include "frame/session/AnswerRecords.h"

#include "common/instruments/CodeInfo.h"
#include "common/instruments/RealTimeRecordSize.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct FixedLayout {
    std::uint16_t type;
    std::size_t countAt;
    int countBytes;  // 2: unsigned 16-bit; 4: signed 32-bit
    std::size_t itemsAt;
    std::size_t itemSize;
};

// Answers of items of one size after a fixed head.
constexpr FixedLayout kFixedLayouts[] = {
    {0x0301, 16, 2, 156, 8},    // intraday trend
    {0x0302, 16, 2, 156, 8},    // trend of an overlay
    {0x0E06, 16, 2, 156, 8},    // trend, extended request
    {0x0304, 136, 2, 140, 20},  // a past day's minutes
    {0x0309, 136, 2, 140, 20},  // a past day's minutes of an index
    {0x0305, 152, 4, 156, 24},  // ticks
    {0x0703, 96, 4, 100, 8},    // the day's minutes
    {0x0E07, 16, 4, 32, 32},    // K-line bars
};

constexpr std::uint16_t kQuoteList = 0x0201;
constexpr std::uint16_t kGridQuoteList = 0x0E05;
constexpr std::uint16_t kQuotePush = 0x0A01;
constexpr std::uint16_t kWatchPush = 0x0A02;
constexpr std::size_t kQuoteRecordsAt = 20;
constexpr std::size_t kQuoteCountAt = 16;
constexpr std::size_t kWatchRecordSize = 36;

std::int64_t CountAt(const std::uint8_t* answer, std::size_t at, int bytes)
{
    if (bytes == 2) {
        std::uint16_t v = 0;
        std::memcpy(&v, answer + at, 2);
        return v;
    }
    std::int32_t v = 0;
    std::memcpy(&v, answer + at, 4);
    return v;
}

std::string Reason(std::uint16_t type, const char* what, std::int64_t count, std::size_t length)
{
    char text[160];
    std::snprintf(text, sizeof text, "answer 0x%04X refused: %s (%lld counted, %zu bytes)", unsigned(type), what,
                  static_cast<long long>(count), length);
    return text;
}

// A record of a frame cut short and filled with later frames: no code (a zero market word), a
// frame head (a marker of four digits and a length: no market word is two digits), or code text
// that is not text.
bool IsNoRecord(const std::uint8_t* record)
{
    const std::uint16_t market = std::uint16_t(record[0] | record[1] << 8);
    if (market == 0) return true;
    const auto digit = [](std::uint8_t c) { return c >= '0' && c <= '9'; };
    if (digit(record[0]) && digit(record[1]) && digit(record[2]) && digit(record[3])) return true;
    return !CodeInfo::IsCodeTextImage(record);
}

bool KnownMarket(const std::uint8_t* record)
{
    const CodeInfo code = CodeInfo::fromBytes(record);
    return RealTimeRecordSize(&code) > 0;
}

// Quote records: a 32-byte head with the code, then the body of the code's market.
std::string QuoteRecordsReason(std::uint16_t type, const std::uint8_t* answer, std::size_t length, std::int64_t count)
{
    if (count < 0) return Reason(type, "negative record count", count, length);
    const std::size_t head = std::size_t(RealTimeRecordHeaderSize());
    // A push of two or more records of one size may carry bodies shorter than their market's.
    std::size_t given = 0;
    if (type == kQuotePush && count >= 2 && (length - kQuoteRecordsAt) % std::size_t(count) == 0)
        given = (length - kQuoteRecordsAt) / std::size_t(count);
    std::size_t at = kQuoteRecordsAt;
    for (std::int64_t i = 0; i < count; ++i) {
        if (length - at < head) return Reason(type, "records run past the end", count, length);
        const CodeInfo code = CodeInfo::fromBytes(answer + at);
        const int body = RealTimeRecordSize(&code);
        if (body <= 0) return Reason(type, "a record of no known market", count, length);
        const std::size_t size = given >= head ? given : head + std::size_t(body);
        if (length - at < size) return Reason(type, "records run past the end", count, length);
        at += size;
    }
    return {};
}

} // namespace

std::string CutAnswerReason(const std::uint8_t* answer, std::size_t length)
{
    if (!answer || length < 2) return {};
    std::uint16_t type = 0;
    std::memcpy(&type, answer, 2);
    for (const FixedLayout& layout : kFixedLayouts) {
        if (layout.type != type) continue;
        // A head alone (no data for the code) counts nothing.
        if (length < layout.countAt + std::size_t(layout.countBytes)) return {};
        const std::int64_t count = CountAt(answer, layout.countAt, layout.countBytes);
        if (count < 0) return Reason(type, "negative record count", count, length);
        if (length < layout.itemsAt || std::uint64_t(count) > (length - layout.itemsAt) / layout.itemSize)
            return Reason(type, "more records counted than the bytes hold", count, length);
        return {};
    }
    if (length < kQuoteRecordsAt) return {};
    switch (type) {
    case kQuoteList:
    case kGridQuoteList:
        return QuoteRecordsReason(type, answer, length, CountAt(answer, kQuoteCountAt, 2));
    case kQuotePush:
        return QuoteRecordsReason(type, answer, length, CountAt(answer, kQuoteCountAt, 4));
    case kWatchPush: {
        // Its records have one size whatever their market: one of no known market is passed
        // over and a count past the bytes is cut to the records they hold
        // (WithoutUnknownMarketRecords), not a reason to drop the others. A record that is no
        // record is another frame's bytes: the frame was cut.
        const std::int64_t count = CountAt(answer, kQuoteCountAt, 2);
        const std::size_t held = std::min<std::size_t>(std::size_t(count), (length - kQuoteRecordsAt) / kWatchRecordSize);
        for (std::size_t i = 0; i < held; ++i)
            if (IsNoRecord(answer + kQuoteRecordsAt + i * kWatchRecordSize))
                return Reason(type, "a record of no code or a frame head", count, length);
        return {};
    }
    default:
        return {};
    }
}

std::vector<std::uint8_t> WithoutUnknownMarketRecords(const std::uint8_t* answer, std::size_t length, int* skipped)
{
    if (skipped) *skipped = 0;
    if (!answer || length < kQuoteRecordsAt) return {};
    std::uint16_t type = 0;
    std::memcpy(&type, answer, 2);
    if (type != kWatchPush) return {};
    const std::size_t counted = std::size_t(CountAt(answer, kQuoteCountAt, 2));
    const std::size_t count = std::min(counted, (length - kQuoteRecordsAt) / kWatchRecordSize);
    const std::uint8_t* records = answer + kQuoteRecordsAt;
    std::size_t unknown = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (!KnownMarket(records + i * kWatchRecordSize)) ++unknown;
    if (unknown == 0 && count == counted) return {};
    std::vector<std::uint8_t> kept(answer, records);
    kept.reserve(length - unknown * kWatchRecordSize);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* rec = records + i * kWatchRecordSize;
        if (KnownMarket(rec)) kept.insert(kept.end(), rec, rec + kWatchRecordSize);
    }
    // Whatever follows the counted records stays behind them.
    kept.insert(kept.end(), records + count * kWatchRecordSize, answer + length);
    const std::uint16_t left = std::uint16_t(count - unknown);
    std::memcpy(kept.data() + kQuoteCountAt, &left, 2);
    if (skipped) *skipped = int(unknown);
    return kept;
}
