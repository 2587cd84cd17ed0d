// The pushed 120-byte money-flow records of the technical-analysis page: merging a push into
// the last record and deciding whether it opens a new one.
#include "chart/kline/CutTechAnalysis.h"

#include <cstring>

#include "chart/KLineDates.h"
#include "platform/base/Time.h"

namespace {

constexpr int kFlowGroups = 3;
constexpr int kFlowGroupFloats = 4;
constexpr int kFlowPairFloats = 2;
constexpr int kFlowHalfSize = 4 * (kFlowGroups * kFlowGroupFloats + kFlowPairFloats);
constexpr std::size_t kFlowBufferLimit = 43200;

float FloatAt(const std::uint8_t* p)
{
    float v = 0.0f;
    std::memcpy(&v, p, 4);
    return v;
}

std::int32_t DateOf(const std::uint8_t* record)
{
    std::int32_t v = 0;
    std::memcpy(&v, record, 4);
    return v;
}

} // namespace

void MergeFlowRecord(std::uint8_t* target, const std::uint8_t* pushed)
{
    if (!target || !pushed)
        return;
    std::memcpy(target, pushed, 4);
    for (int half = 0; half < 2; ++half) {
        const int base = 4 + half * kFlowHalfSize;
        for (int i = 0; i < kFlowGroups * kFlowGroupFloats; ++i) {
            const float sum = FloatAt(target + base + 4 * i) + FloatAt(pushed + base + 4 * i);
            std::memcpy(target + base + 4 * i, &sum, 4);
        }
        const int pair = base + 4 * kFlowGroups * kFlowGroupFloats;
        std::memcpy(target + pair, pushed + pair, 4 * kFlowPairFloats);
    }
}

bool IsNewBarRecord(const std::vector<std::uint8_t>& buffer, const std::uint8_t* pushed, int period, int multiType,
                    int shown, int stored)
{
    if (!pushed || buffer.size() < std::size_t(kFlowRecordSize))
        return true;
    const std::uint8_t* last = buffer.data() + buffer.size() - kFlowRecordSize;
    const bool intraday = (period >= 1 && period <= 5) || period == 10 || (period == kPeriodMulti && multiType != 0);
    if (intraday)
        return shown < stored;
    const std::int32_t a = DateOf(last), b = DateOf(pushed);
    const int dayA = a >= std::int32_t(kMinuteDateFloor) ? MinuteDateToDayDate(std::uint32_t(a)) : a;
    const int dayB = b >= std::int32_t(kMinuteDateFloor) ? MinuteDateToDayDate(std::uint32_t(b)) : b;
    switch (period) {
    case kPeriodWeek:
        return plat::daysFromCivil(dayB / 10000, dayB / 100 % 100, dayB % 100) -
                   plat::daysFromCivil(dayA / 10000, dayA / 100 % 100, dayA % 100) >=
               7;
    case kPeriodMonth:
        return dayA / 100 != dayB / 100;
    default:
        return dayA != dayB && period != kPeriodMulti;
    }
}

void MergePushRecord(std::vector<std::uint8_t>& buffer, const std::uint8_t* pushed, int period, int multiType,
                     int shown, int stored)
{
    if (!pushed)
        return;
    if (IsNewBarRecord(buffer, pushed, period, multiType, shown, stored)) {
        if (buffer.size() / kFlowRecordSize >= kFlowBufferLimit)
            return;
        std::vector<std::uint8_t> grown(buffer);
        grown.insert(grown.end(), pushed, pushed + kFlowRecordSize);
        buffer.swap(grown);
        return;
    }
    std::memcpy(buffer.data() + buffer.size() - kFlowRecordSize, pushed, kFlowRecordSize);
}
