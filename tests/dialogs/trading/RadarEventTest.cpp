// Radar event texts, the packed month-day-hour-minute text and the plug-in file header.
#include "dialogs/trading/RadarEvent.h"

#include <gtest/gtest.h>

#include <cstring>

namespace radareventtest_local {

RadarEventEntry Entry(std::uint32_t flags, float value)
{
    RadarEventEntry e;
    e.flags = flags;
    e.value = value;
    return e;
}

TEST(RadarEvent, TheFirstMatchingFlagNamesTheEvent)
{
    struct Case {
        std::uint32_t flags;
        float value;
        const char* text;
    } cases[] = {
        {0x2 | 0x10, 1234.0f, "巨额买入:1234 万"},
        {0x2000, 0.0f, ""},
        {0x2000, 5.0f, ""},
        {0, 3.0f, ""},
        {0x1, 1.5f, "大幅放量:1.500"},
        {0x10, 0.0f, "大单买入"},
        {0x40, 20.0f, "大单成交:20 手"},
        {0x20000 | 0x4000, 2.0f, "尾盘攻击:2.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetRadarEventText(Entry(c.flags, c.value)), c.text) << std::hex << c.flags;
}

TEST(RadarEvent, EntriesAreReadFieldByField)
{
    std::uint8_t b[RadarEventEntry::kSize] = {};
    CodeInfo(0x1101, "600000").toBytes(b);
    const std::uint32_t flags = 0x80;
    const std::int32_t time = 100, price = 10500;
    const float value = 2.5f;
    std::memcpy(b + 8, &flags, 4);
    std::memcpy(b + 12, &time, 4);
    std::memcpy(b + 16, &price, 4);
    std::memcpy(b + 20, &value, 4);
    const RadarEventEntry e = RadarEventEntry::FromBytes(b);
    EXPECT_EQ(e.code.codeText(), "600000");
    EXPECT_EQ(e.code.market, 0x1101);
    EXPECT_EQ(e.flags, flags);
    EXPECT_EQ(e.time, 100);
    EXPECT_EQ(e.price, 10500);
    EXPECT_FLOAT_EQ(e.value, 2.5f);
    RadarEventItem item;
    EXPECT_EQ(item.nFirst, -1);
    EXPECT_EQ(item.nSecond, -1);
    EXPECT_TRUE(item.strEvent.empty());
}

TEST(RadarEvent, PackedTimesFormatWithTwoDigitParts)
{
    std::string text;
    FormatPackedTime(12 * 1000000 + 31 * 10000 + 9 * 100 + 5, text);
    EXPECT_EQ(text, "12-31 09:05");
    FormatPackedTime(1 * 1000000 + 23 * 10000 + 14 * 100 + 59, text);
    EXPECT_EQ(text, "01-23 14:59");
    FormatPackedTime(999999, text);
    EXPECT_EQ(text.substr(0, 2), "00");
    int a = 0, b = 0, c = 0, d = 0;
    SplitPackedTime(12311405, &a, &b, &c, &d);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 31);
    EXPECT_EQ(c, 14);
    EXPECT_EQ(d, 5);
}

TEST(RadarEvent, ThePluginHeaderIsTheMarkerThenZeros)
{
    PluginFileHeader header;
    header.fill(0xFF);
    InitPluginFileHeader(header);
    EXPECT_EQ(header.size(), 295u);
    EXPECT_EQ(std::memcmp(header.data(), "DllFile\0\0\0", 10), 0);
    for (std::size_t i = 10; i < header.size(); ++i) ASSERT_EQ(header[i], 0) << i;
}

} // namespace radareventtest_local
