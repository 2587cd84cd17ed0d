#include "formula/data/ExchangeRecords.h"

#include "formula/data/ArchiveLimits.h"
#include "formula/engine/SharedObjectTable.h"
#include "platform/base/Archive.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace formula {

bool AnchorLookupWindow(const KeyboardPosInfo& pos, int width, int height, int& left, int& top)
{
    const plat::Rect& r = pos.rect;
    if (r.left == 0 && r.top == 0)
        return false;
    if (pos.flags & kAnchorLeft)
        left = r.left;
    else if (pos.flags & kAnchorRight)
        left = r.right - width;
    if (pos.flags & kAnchorTop)
        top = r.top;
    else if (pos.flags & kAnchorBottom)
        top = r.bottom - height;
    left = std::max(left, 0);
    top = std::max(top, 0);
    return true;
}

bool StartSelStockRun(SelStockRequest& request, uintptr_t code)
{
    return SendCompileData(code, &request) != nullptr;
}

int32_t AlarmTimeNow()
{
    const plat::DateTime t = plat::marketTime(plat::nowUtc());
    return int32_t(plat::yearStamp(t.year, t.month, t.day, t.hour, t.minute) % 100000000);
}

std::int64_t AlarmHitStamp(int32_t time, int yyyymmdd)
{
    const std::int64_t stamp = plat::yearlessStampNear(time, yyyymmdd);
    const std::int64_t dayEnd = std::int64_t(yyyymmdd) * 10000 + 2359;
    return stamp > dayEnd ? stamp - 100000000 : stamp;
}

std::string FormatAlarmTime(int32_t time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d", time / 1000000 % 100, time / 10000 % 100,
                  time / 100 % 100, time % 100);
    return text;
}

AlarmDisplayData::AlarmDisplayData() : time(AlarmTimeNow()) {}

AlarmDisplayData::AlarmDisplayData(const AlarmDisplayData& other) { *this = other; }

AlarmDisplayData& AlarmDisplayData::operator=(const AlarmDisplayData& other)
{
    if (this == &other)
        return *this;
    time = other.time;
    std::memcpy(code, other.code, sizeof code);
    description = other.description;
    condition = other.condition;
    values = other.values;
    conditionIndex = other.conditionIndex;
    flags = other.flags;
    extension = other.extension ? std::make_unique<std::vector<uint8_t>>(*other.extension) : nullptr;
    return *this;
}

std::string AlarmDisplayData::CodeText() const
{
    const char* text = reinterpret_cast<const char*>(code + 2);
    return std::string(text, strnlen(text, 6));
}

void AlarmDisplayData::SetCode(uint16_t market, std::string_view text)
{
    code[0] = uint8_t(market);
    code[1] = uint8_t(market >> 8);
    std::memset(code + 2, 0, 6);
    std::memcpy(code + 2, text.data(), std::min<size_t>(text.size(), 6));
}

bool AlarmDisplayData::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeI32(time);
        ar.writeU16(Market());
        ar.writeGbkBytes(CodeText());
        ar.writeString(description);
        ar.writeI32(conditionIndex);
        ar.writeString(condition);
        ar.writeI32(int32_t(values.size()));
        for (double v : values)
            ar.writeF64(v);
        ar.writeU16(uint16_t(flags & ~kAlarmHitNew));
        return ar.ok();
    }
    uint16_t market = 0;
    std::string text;
    int32_t count = 0;
    if (!ar.readI32(time) || !ar.readU16(market) || !ar.readGbkBytes(text) || !ar.readString(description) ||
        !ar.readI32(conditionIndex) || !ar.readString(condition) || !ar.readI32(count))
        return false;
    // Each value takes 8 bytes, and the flags 2 more after them.
    if (count < 0 || uint64_t(count) * 8 + 2 > ar.remaining())
        return MarkTruncated(ar);
    SetCode(market, text);
    values.clear();
    for (int32_t i = 0; i < count; ++i) {
        double v = 0;
        ar.readF64(v);
        values.push_back(v);
    }
    return ar.readU16(flags);
}

std::string FieldDictionary::NameOf(const std::string& group, uint16_t id) const
{
    const auto g = groups.find(group);
    if (g == groups.end())
        return {};
    const auto f = g->second.find(id);
    return f == g->second.end() ? std::string() : f->second;
}

} // namespace formula
