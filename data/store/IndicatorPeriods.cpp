#include "data/store/IndicatorPeriods.h"

#include <cstdio>
#include <cstdlib>

#include "common/DateHelpers.h"
#include "common/instruments/MarketRecord.h"
#include "platform/base/BinaryRecord.h"

namespace {

constexpr int kDayMinutes = 1440;
constexpr int64_t kDaySeconds = 86400;
constexpr int kDescriptorSpare = 6;

int yearPart(int year)
{
    return year < 2000 ? year % 10 : year % 100 + 10;
}

uint32_t packed(int a, int b, int c, int d, int e)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d", a, b, c, d, e);
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
}

} // namespace

void IndicatorDescriptor::read(const uint8_t* image)
{
    plat::RecordReader in(image, kImageSize);
    in.i32(count);
    in.skip(kDescriptorSpare);
    in.u16(type);
    code = CodeInfo::fromBytes(image + 12);
}

void IndicatorDescriptor::write(uint8_t* image) const
{
    plat::RecordWriter out(kImageSize);
    out.i32(count);
    out.fill(kDescriptorSpare);
    out.u16(type);
    uint8_t key[CodeInfo::kImageSize];
    code.toBytes(key);
    out.bytes(key, sizeof key);
    for (int i = 0; i < kImageSize; ++i)
        image[i] = out.data()[static_cast<std::size_t>(i)];
}

std::string IndicatorKeyText(const IndicatorDescriptor& d)
{
    switch (d.type) {
    case kPeriodKindDay:
    case kPeriodKindFiveMinutes:
    case kPeriodKindMinute:
    case kPeriodKindSecond: {
        char text[32];
        std::snprintf(text, sizeof text, "%x,%d", static_cast<unsigned>(d.type), d.count);
        return text;
    }
    default:
        return std::string();
    }
}

int PeriodTypeOfRequest(const IndicatorDescriptor& d, int* mode)
{
    int m = -1;
    int type = -1;
    switch (d.type) {
    case kPeriodKindDay:
        if (d.count == 1)
            type = 6;
        else if (d.count == 7)
            type = 7;
        else if (d.count == 30)
            type = 8;
        else {
            type = kPeriodMulti;
            m = kMultiDays;
        }
        break;
    case kPeriodKindFiveMinutes:
        type = d.count == 3 ? 3 : d.count == 6 ? 4 : d.count == 12 ? 5 : 2;
        break;
    case kPeriodKindMinute:
        if (d.count < 2) {
            type = 1;
        } else {
            type = kPeriodMulti;
            m = kMultiMinutes;
        }
        break;
    case kPeriodKindSecond:
        type = kPeriodMulti;
        m = kMultiSeconds;
        break;
    default:
        break;
    }
    if (mode)
        *mode = m;
    return type;
}

int MinutesPerBar(int periodType, int count)
{
    switch (periodType) {
    case 1: return 1;
    case 2: return 5;
    case 3: return 15;
    case 4: return 30;
    case 5: return 60;
    case kPeriodMulti: return count;
    default: return 0;
    }
}

std::string PeriodSuffixText(int count, int type)
{
    char text[32];
    if (type == -1)
        return ",MM";
    switch (type) {
    case kPeriodKindDay:
        std::snprintf(text, sizeof text, ",D%i", count);
        return text;
    case kPeriodKindFiveMinutes: {
        int minutes = count;
        switch (count) {
        case 1: minutes = 5; break;
        case 3: minutes = 15; break;
        case 6: minutes = 30; break;
        case 12: minutes = 60; break;
        case 24: minutes = 120; break;
        default: break;
        }
        std::snprintf(text, sizeof text, ",M%i", minutes);
        return text;
    }
    case kPeriodKindMinute:
        std::snprintf(text, sizeof text, ",M%i", count);
        return text;
    case kPeriodKindSecond:
        std::snprintf(text, sizeof text, ",S%i", count);
        return text;
    default:
        return std::string();
    }
}

uint32_t MinuteStampOfTime(int64_t time)
{
    const MarketDateTime t = MarketTimeToParts(time);
    return packed(yearPart(t.year), t.month, t.day, t.hour, t.minute);
}

uint32_t SecondStampOfTime(int64_t time)
{
    const MarketDateTime t = MarketTimeToParts(time);
    return packed(t.month, t.day, t.hour, t.minute, t.second);
}

uint32_t DayStampOfTime(int64_t time)
{
    const MarketDateTime t = MarketTimeToParts(time);
    return static_cast<uint32_t>(t.year * 10000 + t.month * 100 + t.day);
}

uint32_t BarDateOfTime(int64_t time, int periodType, int mode)
{
    if (periodType == kPeriodMulti && mode == kMultiMinutes)
        return MinuteStampOfTime(time);
    if (periodType == kPeriodMulti && mode == kMultiSeconds)
        return SecondStampOfTime(time);
    if (periodType >= 6 && periodType <= kPeriodMulti)
        return DayStampOfTime(time);
    return MinuteStampOfTime(time);
}

namespace {

struct SegmentMinute {
    int minute = 0;
    bool crossed = false;
};

SegmentMinute walkSegments(int index, const MarketTypeEntry* type)
{
    SegmentMinute out;
    if (!type)
        return out;
    int lastEnd = 0;
    int previousEnd = -1;
    for (const auto& segment : type->periods) {
        const int start = segment[0], end = segment[1];
        if (start == -1 || end == -1)
            break;
        if (previousEnd >= 0 && start < previousEnd)
            out.crossed = true;
        const int length = (end - start + kDayMinutes) % kDayMinutes;
        if (index <= length) {
            out.minute = start + index;
            return out;
        }
        index -= length;
        previousEnd = end;
        lastEnd = end;
    }
    out.minute = lastEnd;
    return out;
}

} // namespace

int MinuteOfDayOfIndex(int32_t, int index, const MarketTypeEntry* type)
{
    return walkSegments(index, type).minute;
}

uint32_t BarStampOfIndex(int32_t tradingDate, int index, const MarketTypeEntry* type, int64_t headTime)
{
    const SegmentMinute at = walkSegments(index, type);
    int minute = at.minute;
    int64_t day;
    if (headTime > 0) {
        day = headTime;
    } else {
        day = PackedToTimeTOrNow(static_cast<uint32_t>(tradingDate));
        if (at.crossed)
            day += kDaySeconds;
    }
    if (minute >= kDayMinutes) {
        minute -= kDayMinutes;
        day += kDaySeconds;
    }
    const MarketDateTime d = MarketTimeToParts(day);
    return MinuteStampOfTime(MarketTimeFromParts(d.year, d.month, d.day, minute / 60, minute % 60, 0));
}
