#include "dialogs/trading/RadarEvent.h"

#include "platform/base/BinaryRecord.h"
#include "platform/base/NumberText.h"

#include <cstdio>
#include <cstring>

namespace {

struct RadarEventName {
    std::uint32_t flag;
    const char* name;
    const char* format;
};

// In the order the first matching flag is looked for.
constexpr RadarEventName kRadarEventNames[] = {
    {0x1, "大幅放量", "%.3f"},     {0x2, "巨额买入", "%.0f 万"},  {0x4, "巨额卖出", "%.0f 万"},
    {0x8, "巨额成交", "%.0f 万"},  {0x10, "大单买入", "%.0f 手"}, {0x20, "大单卖出", "%.0f 手"},
    {0x40, "大单成交", "%.0f 手"}, {0x80, "封涨停板", "%.3f"},    {0x100, "封跌停板", "%.3f"},
    {0x200, "涨停打开", "%.3f"},   {0x400, "跌停打开", "%.3f"},   {0x800, "高台跳水", "%.3f"},
    {0x1000, "火箭发射", "%.3f"},  {0x8000, "早盘攻击", "%.3f"},  {0x10000, "午盘攻击", "%.3f"},
    {0x20000, "尾盘攻击", "%.3f"},
};

void AppendPackedPart(std::string& out, const char* separator, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, value < 10 ? "%s0%d" : "%s%d", separator, value);
    out += text;
}

} // namespace

RadarEventEntry RadarEventEntry::FromBytes(const std::uint8_t* bytes)
{
    RadarEventEntry entry;
    entry.code = CodeInfo::fromBytes(bytes);
    plat::RecordReader r(bytes + CodeInfo::kImageSize, kSize - CodeInfo::kImageSize);
    r.u32(entry.flags);
    r.i32(entry.time);
    r.i32(entry.price);
    r.f32(entry.value);
    return entry;
}

std::string GetRadarEventTypeName(int bit)
{
    if (bit < 0 || bit > 31)
        return {};
    const std::uint32_t flag = std::uint32_t(1) << bit;
    for (const RadarEventName& n : kRadarEventNames)
        if (n.flag == flag)
            return n.name;
    return {};
}

std::string GetRadarEventText(const RadarEventEntry& entry)
{
    if (entry.flags == 0) return {};
    for (const RadarEventName& row : kRadarEventNames) {
        if (!(entry.flags & row.flag)) continue;
        std::string text = row.name;
        if (entry.value != 0) {
            char value[64];
            plat::formatC(value, sizeof value, row.format, double(entry.value));
            text += ":";
            text += value;
        }
        return text;
    }
    return {};
}

void InitPluginFileHeader(PluginFileHeader& header)
{
    header.fill(0);
    static constexpr char kMarker[] = "DllFile";
    std::memcpy(header.data(), kMarker, sizeof kMarker - 1);
}

void SplitPackedTime(std::int32_t v, int* first, int* second, int* third, int* fourth)
{
    if (first) *first = v / 1000000;
    if (second) *second = (v / 10000) % 100;
    if (third) *third = (v / 100) % 100;
    if (fourth) *fourth = v % 100;
}

void FormatPackedTime(std::int32_t v, std::string& out)
{
    int month = 0, day = 0, hour = 0, minute = 0;
    SplitPackedTime(v, &month, &day, &hour, &minute);
    out.clear();
    AppendPackedPart(out, "", month);
    AppendPackedPart(out, "-", day);
    AppendPackedPart(out, " ", hour);
    AppendPackedPart(out, ":", minute);
}
