// The fixed-size layout records: split layout, wizard groups, tab-line text, column marks and
// the floating-window record.
#include "chart/objects/ColumnMarkRecord.h"
#include "chart/objects/FloatWindowRecord.h"
#include "chart/objects/SplitLayoutRecord.h"
#include "chart/objects/TabText.h"
#include "chart/objects/WizardLayout.h"

#include <cstring>

#include <gtest/gtest.h>

#include "chart/objects/ChartObjectsTestSupport.h"
#include "platform/base/Text.h"
#include "platform/ui/Window.h"

namespace LayoutRecordsTest_local {

void PutI32(std::uint8_t* p, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

// Writes a block of entries at *at in the group area; answers the block's size.
int PutBlock(WizardLayout& layout, int at, const std::vector<std::string>& texts)
{
    std::uint8_t* p = layout.GetGroupArea() + at;
    PutI32(p, std::int32_t(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string gbk = plat::toGbk(texts[i]);
        std::memcpy(p + 4 + 36 * i + 4, gbk.data(), std::min<std::size_t>(gbk.size(), 32));
    }
    return int(4 + 36 * texts.size());
}

TEST(SplitLayoutRecord, NewRecordIsZeroBut255At15455)
{
    static_assert(SplitLayoutRecord::kSize == 16475);
    SplitLayoutRecord record;
    record.bytes.fill(0xAB);
    InitSplitLayoutRecord(record);
    for (int i = 0; i < SplitLayoutRecord::kSize; ++i) {
        const std::uint8_t want = (i == 15455) ? 255 : 0;
        ASSERT_EQ(record.bytes[std::size_t(i)], want) << "byte " << i;
    }
    EXPECT_EQ(record.GetInt(15451), 0);
    EXPECT_EQ(record.GetInt(15455), 255);
}

TEST(WizardLayout, NameIsTrimmedAndCutAt32Bytes)
{
    WizardLayout layout;
    layout.SetName("  均线组合 ");
    EXPECT_EQ(layout.GetName(), "均线组合");
    const std::string longName(40, 'x');
    layout.SetName(longName);
    EXPECT_EQ(layout.GetName(), std::string(32, 'x'));
    EXPECT_EQ(layout.bytes[4], 0);
    EXPECT_EQ(layout.bytes[5 + 32], 0);
    // Seventeen double-byte characters: the last one that doesn't fit whole is left out.
    std::string wide;
    for (int i = 0; i < 17; ++i)
        wide += "指";
    layout.SetName(wide);
    EXPECT_EQ(plat::toGbk(layout.GetName()).size(), 32u);
}

TEST(WizardLayout, CountZeroYieldsNoGroupsThoughTheAreaHoldsData)
{
    WizardLayout layout;
    PutBlock(layout, 0, {"趋势", "MA", "MACD"});
    layout.SetGroupCount(0);
    std::vector<OstWizardData> groups;
    EXPECT_EQ(layout.BuildGroups(groups), 0);
    layout.SetGroupCount(-3);
    EXPECT_EQ(layout.BuildGroups(groups), 0);
}

TEST(WizardLayout, BlocksFollowOneAnother)
{
    WizardLayout layout;
    int at = PutBlock(layout, 0, {" 趋势 ", "MA", "MACD"});
    at += PutBlock(layout, at, {"单独"});
    PutBlock(layout, at, {"能量", "VOL"});
    layout.SetGroupCount(3);
    std::vector<OstWizardData> groups;
    ASSERT_EQ(layout.BuildGroups(groups), 3);
    EXPECT_EQ(groups[0].name, "趋势");
    EXPECT_EQ(groups[0].indicators, (std::vector<std::string>{"MA", "MACD"}));
    EXPECT_EQ(groups[1].name, "单独");
    EXPECT_TRUE(groups[1].indicators.empty());
    EXPECT_EQ(groups[2].name, "能量");
    EXPECT_EQ(groups[2].indicators, (std::vector<std::string>{"VOL"}));
    // Appends to what the array already holds and answers its size.
    EXPECT_EQ(layout.BuildGroups(groups), 6);
    layout.ClearGroups();
    layout.SetGroupCount(1);
    std::vector<OstWizardData> cleared;
    ASSERT_EQ(layout.BuildGroups(cleared), 1);
    EXPECT_EQ(cleared[0].name, "");
}

TEST(WizardLayout, StopsAtTheEndOfTheGroupArea)
{
    // Blocks of 4 entries (148 bytes): 13 lie whole in 2048 bytes, the 14th would not.
    WizardLayout layout;
    int at = 0;
    for (int g = 0; g < 13; ++g)
        at += PutBlock(layout, at, {"G" + std::to_string(g), "a", "b", "c"});
    ASSERT_EQ(at, 13 * 148);
    PutI32(layout.GetGroupArea() + at, 4); // claims 148 bytes where 124 are left
    layout.SetGroupCount(100);
    std::vector<OstWizardData> groups;
    ASSERT_EQ(layout.BuildGroups(groups), 13);
    EXPECT_EQ(groups[12].name, "G12");

    struct Case {
        const char* name;
        std::int32_t n;
        int expected;
    } cases[] = {{"n past the area", 57, 0}, {"n fills the area", 56, 1}, {"negative n", -1, 0}};
    for (const Case& c : cases) {
        WizardLayout one;
        PutI32(one.GetGroupArea(), c.n);
        one.SetGroupCount(1);
        std::vector<OstWizardData> out;
        EXPECT_EQ(one.BuildGroups(out), c.expected) << c.name;
    }
}

TEST(WizardLayout, EntryTextIsBytes4To35Trimmed)
{
    std::uint8_t entry[36] = {};
    std::memset(entry, 'Z', 4);
    std::memcpy(entry + 4, " KDJ  ", 6);
    EXPECT_EQ(WizardEntryText(entry), "KDJ");
    std::memset(entry + 4, 'q', 32); // no NUL inside the field
    EXPECT_EQ(WizardEntryText(entry), std::string(32, 'q'));
    EXPECT_EQ(WizardEntryText(nullptr), "");
}

TEST(TabText, ThreeLinesJoinedAndSplitGiveTheSameLines)
{
    const std::vector<std::string> lines{"自选股|1", "沪深A股|2", "板块|3"};
    TabText text;
    text.JoinLines(lines);
    EXPECT_EQ(text.GetText(), "自选股|1\r\n沪深A股|2\r\n板块|3\r\n");
    std::vector<std::string> back{"old"};
    text.SplitLines(back);
    EXPECT_EQ(back, lines);

    text.SetText("a\r\nb");
    text.SplitLines(back);
    EXPECT_EQ(back, (std::vector<std::string>{"a", "b"}));
    text.SetText("");
    text.SplitLines(back);
    EXPECT_TRUE(back.empty());
}

TEST(TabText, TooLongTextIsCutAfterTheLastWholeLine)
{
    static_assert(TabText::kFieldSize == 14402);
    const std::string line(98, 'x'); // 100 bytes with CR LF
    std::vector<std::string> lines(150, line);
    TabText text;
    text.JoinLines(lines);
    std::vector<std::string> back;
    text.SplitLines(back);
    EXPECT_EQ(back.size(), 144u); // 14,400 bytes; the 145th line would reach 14,500
    EXPECT_EQ(text.bytes[14400], 0);
    EXPECT_EQ(text.bytes[14401], 0);

    std::string joined;
    for (const std::string& l : lines)
        joined += l + "\r\n";
    text.SetText(joined);
    text.SplitLines(back);
    EXPECT_EQ(back.size(), 144u);
    EXPECT_EQ(text.bytes[TabText::kFieldSize - 1], 0);
    text.SetText(std::string(20000, 'y')); // one line too long for the field
    EXPECT_EQ(text.GetText(), "");
}

TEST(ColumnMarkRecord, CommonMarkAtOnePosition)
{
    ColumnMarkRecord a;
    ColumnMarkRecord b;
    struct Case {
        const char* name;
        int pos;
        std::int16_t mine;
        std::int16_t theirs;
        bool expected;
    } cases[] = {
        {"equal non-zero", 3, 7, 7, true},
        {"zeros are ignored", 3, 0, 0, false},
        {"different marks", 3, 7, 8, false},
        {"last position", 11, -2, -2, true},
    };
    for (const Case& c : cases) {
        a.marks.fill(0);
        b.marks.fill(0);
        a.marks[std::size_t(c.pos)] = c.mine;
        b.marks[std::size_t(c.pos)] = c.theirs;
        EXPECT_EQ(a.HasCommonColumnMark(&b), c.expected) << c.name;
    }
    a.marks.fill(0);
    b.marks.fill(5); // the same mark at another position only
    a.marks[0] = 4;
    EXPECT_FALSE(a.HasCommonColumnMark(&b));
    EXPECT_TRUE(a.HasCommonColumnMark(nullptr));
    a.marks.fill(0);
    EXPECT_FALSE(a.HasCommonColumnMark(nullptr));
}

TEST(FloatWindowRecord, FieldsSitAtTheirOffsets)
{
    FloatWindowRecord record;
    record.SetName(std::string(70, 'n'));
    EXPECT_EQ(record.GetName(), std::string(64, 'n'));
    record.SetName("行情");
    EXPECT_EQ(record.GetName(), "行情");
    record.SetId(42);
    EXPECT_TRUE(record.HasId(42));
    EXPECT_FALSE(record.HasId(41));
    EXPECT_EQ(record.bytes[64], 42);
    record.SetRect(1, 2, 300, -4);
    EXPECT_EQ(record.bytes[68], 1);
    EXPECT_EQ(record.bytes[72], 2);
    EXPECT_EQ(record.bytes[76], 300 & 0xFF);
    EXPECT_EQ(record.bytes[83], 0xFF);
    std::memcpy(record.bytes.data() + 84, "dock text", 9);
    EXPECT_EQ(record.GetText(), "dock text");
    record.Dock(nullptr, true); // nothing for a null window
    EXPECT_FALSE(record.IsDocked());
}

TEST(FloatWindowRecord, DockFillsTheFrameAndUndockGoesBack)
{
    charttest::EnsureApp();
    plat::Window frame;
    plat::CreateParams params;
    params.rect = plat::Rect{0, 0, 400, 300};
    ASSERT_TRUE(frame.create(params));
    plat::Window pane;
    ASSERT_TRUE(pane.createChild(frame, plat::Rect{20, 30, 120, 90}, 7, plat::WS_CHILD | plat::WS_VISIBLE));
    FloatWindowRecord record;
    record.Dock(&pane, false);
    EXPECT_TRUE(record.IsDocked());
    int l = 0, t = 0, r = 0, b = 0;
    record.GetRect(&l, &t, &r, &b);
    EXPECT_EQ((plat::Rect{l, t, r, b}), (plat::Rect{20, 30, 120, 90}));
    EXPECT_EQ(pane.rectInParent(), frame.clientRect());
    EXPECT_TRUE(pane.style() & plat::WS_CLIPSIBLINGS);

    record.Dock(&pane, true);
    EXPECT_FALSE(record.IsDocked());
    EXPECT_TRUE(pane.style() & plat::WS_DLGFRAME);
    EXPECT_EQ(pane.rectInParent(), (plat::Rect{20, 30, 120, 90}));
}

} // namespace LayoutRecordsTest_local
