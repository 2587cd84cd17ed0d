// The drawing-tool base: defaults from the settings files, the object record, the date binding,
// extension geometry and drawing, periods, and the mouse and key interaction.
#include "chart/drawing/DrawLine.h"

#include <QImage>

#include "chart/figures/DrawToolsTestSupport.h"
#include "common/FolderBuilder.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/settings/PublicData.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "platform/base/Archive.h"
#include "platform/base/Profile.h"
#include "platform/paint/Dc.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "tests/platform/base/DecimalCommaLocale.h"

namespace drawlinetest_local {

using namespace drawtooltest;

// 2024-01-01 is a Monday.
const std::vector<std::uint32_t> kDays = {20240102, 20240103, 20240104, 20240105, 20240108,
                                          20240109, 20240110, 20240111, 20240112, 20240115};

class DrawLineBase : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
    }
    std::string UserFile() const { return CDrawLine::UserSettingsFile(); }
    std::string MainFile() const { return CPublicData::MainProfilePath(); }
    void WriteKey(const std::string& file, const char* section, const char* key, const char* value)
    {
        ASSERT_TRUE(MakeFileDirectories(file));
        ASSERT_TRUE(plat::profile::writeString(section, key, std::string(value), file));
    }
    // A tool from bar a at value va to bar b at value vb.
    std::unique_ptr<SegmentTool> Tool(int a, double va, int b, double vb)
    {
        auto tool = std::make_unique<SegmentTool>(
            plat::Rect{LinearToolFigure::BarX(a), int(200 - va), LinearToolFigure::BarX(b), int(200 - vb)}, &figure);
        tool->SetToolName("线段");
        return tool;
    }
    plat::Rect RectOf(const CDrawLine& line)
    {
        plat::Rect r;
        const_cast<CDrawLine&>(line).GetRectImpl(&r);
        return r;
    }

    ToolView view;
    LinearToolFigure figure{kDays};
};

// --- defaults ---

TEST_F(DrawLineBase, WithoutSettingsAToolIsSolidOnePixelRedWithoutExtensions)
{
    auto tool = Tool(1, 50, 4, 80);
    EXPECT_EQ(tool->m_pen.style, 0u);
    EXPECT_EQ(tool->m_pen.width, 1);
    EXPECT_EQ(tool->m_pen.widthY, 0);
    EXPECT_EQ(tool->m_pen.color, 0x000000FFu);
    EXPECT_EQ(tool->m_defaultPen.color, 0x000000FFu);
    EXPECT_EQ(tool->GetStyle() & 0x3007u, 7u);
    EXPECT_EQ(tool->m_nFill, 1);
    EXPECT_EQ(tool->m_nSavedPeriod, -1);
    EXPECT_EQ(tool->m_nKeyStep, 4);
    EXPECT_EQ(tool->m_ptGrab, (plat::Point{-1, -1}));
    for (std::int32_t flag : tool->m_periodFlags)
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(tool->m_segment.first.x, 20240103.0);
    EXPECT_EQ(tool->m_segment.second.y, 80.0);
    EXPECT_EQ(tool->m_nRangeMax, 200);
}

TEST_F(DrawLineBase, ExtensionKeysSetOnlyWithOneAndTheMainProfileStandsInForAMissingStyle)
{
    WriteKey(UserFile(), "TrendLine", "PenStyle", "2");
    WriteKey(UserFile(), "trendline", "LeftOpen", "yes");
    WriteKey(UserFile(), "trendline", "RightOpen", "1");
    auto tool = Tool(1, 50, 4, 80);
    tool->AddStyle(CDrawLine::kStyleLeftOpen);
    tool->LoadPenSettings("trendline");
    EXPECT_EQ(tool->m_pen.style, 2u);
    EXPECT_EQ(tool->GetStyle() & 0x3000u, 0x2000u) << "\"yes\" clears, \"1\" sets";

    // Without "PenStyle" in UserSeting.ini the main profile's five keys apply.
    WriteKey(UserFile(), "LongLine", "PenWidth", "4");
    WriteKey(MainFile(), "LongLine", "PenStyle", "1");
    WriteKey(MainFile(), "LongLine", "PenWidth", "3");
    WriteKey(MainFile(), "LongLine", "PenColor", "65280");
    WriteKey(MainFile(), "LongLine", "LeftOpen", "1");
    WriteKey(MainFile(), "LongLine", "RightOpen", "0");
    tool->LoadPenSettings("LongLine");
    EXPECT_EQ(tool->m_pen.style, 1u);
    EXPECT_EQ(tool->m_pen.width, 3);
    EXPECT_EQ(tool->m_pen.color, 0x00FF00u);
    EXPECT_EQ(tool->GetStyle() & 0x3000u, 0x1000u);

    // The default pen and the period flags of all lines.
    WriteKey(UserFile(), "allline", "PenStyle", "0");
    WriteKey(UserFile(), "allline", "PenColor", "255255");
    WriteKey(UserFile(), "allline", "PeriodStyle3", "0");
    auto fresh = Tool(1, 50, 4, 80);
    EXPECT_EQ(fresh->m_defaultPen.color, 255255u);
    EXPECT_EQ(fresh->m_defaultPeriodFlags[3], 0);
    EXPECT_EQ(fresh->m_periodFlags[3], 1) << "only the arc tools take them";
}

TEST_F(DrawLineBase, SavingThePenMakesTheUserFolderAndWritesBothExtensions)
{
    auto tool = Tool(1, 50, 4, 80);
    tool->m_pen = {1, 2, 0, 0x123456};
    tool->SetExtension(true, false);
    std::filesystem::remove_all(std::filesystem::path(UserFile()).parent_path());
    ASSERT_TRUE(tool->SavePenSettings("halfline"));
    EXPECT_EQ(plat::profile::readString("HalfLine", "PenColor", "", UserFile()), std::to_string(0x123456));
    EXPECT_EQ(plat::profile::readString("HalfLine", "LeftOpen", "", UserFile()), "1");
    EXPECT_EQ(plat::profile::readString("HalfLine", "RightOpen", "", UserFile()), "0");

    const std::string other = (m_dir / "other.ini").string();
    tool->m_defaultPen = {0, 5, 0, 77};
    ASSERT_TRUE(tool->SaveDefaultsAs("prline", other));
    EXPECT_EQ(plat::profile::readString("prline", "PenWidth", "", other), "5");
    EXPECT_FALSE(plat::profile::hasKey("prline", "LeftOpen", other));
    ASSERT_TRUE(tool->SaveDefaultsAs("Text", other));
    EXPECT_EQ(plat::profile::readString("Text", "PenWidth", "", other), "2");
    EXPECT_EQ(plat::profile::readString("Text", "LeftOpen", "", other), "1");
}

TEST_F(DrawLineBase, PercentListsReadAndWriteWithThePointUnderADecimalComma)
{
    numbertest::ScopedDecimalComma comma;
    ORVEX_REQUIRE_DECIMAL_COMMA(comma);
    WriteKey(MainFile(), "GoldenLine", "Percent", "0.382;0.5;0.618;");
    double values[12];
    std::fill(std::begin(values), std::end(values), 9.0);
    ASSERT_TRUE(CDrawLine::ReadPercentList("goldenline", values, 12));
    EXPECT_EQ(values[0], 0.382);
    EXPECT_EQ(values[1], 0.5);
    EXPECT_EQ(values[2], 0.618);
    EXPECT_EQ(values[3], 0.0) << "the rest cleared";
    ASSERT_TRUE(CDrawLine::WritePercentList("GoldenLine", values, 12));
    EXPECT_EQ(plat::profile::readString("GoldenLine", "Percent", "", MainFile()), "0.382000;0.500000;0.618000;");
    double untouched[2] = {4, 5};
    EXPECT_FALSE(CDrawLine::ReadPercentList("nosuch", untouched, 2));
    EXPECT_EQ(untouched[0], 4.0);
}

// --- the record ---

TEST_F(DrawLineBase, AFreshToolWritesItsRecordAndReadsItBack)
{
    auto tool = Tool(1, 50, 4, 80);
    plat::Archive out;
    tool->Serialize(out);
    const std::vector<std::uint8_t>& b = out.data();
    ASSERT_EQ(b.size(), 225u);
    auto i32 = [&b](std::size_t at) {
        std::int32_t v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    };
    EXPECT_EQ(i32(65), -1);
    EXPECT_EQ(i32(69), -1);
    EXPECT_EQ(i32(105), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 109, 4), "\xCF\xDF\xB6\xCE");
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 113, b.begin() + 141), std::vector<std::uint8_t>(28, 0));
    EXPECT_EQ(i32(157), 1);
    for (int f = 0; f < 11; ++f)
        EXPECT_EQ(i32(161 + 4 * f), 1) << f;

    SegmentTool back(plat::Rect{}, &figure);
    plat::Archive in(b.data(), b.size());
    back.Serialize(in);
    ASSERT_FALSE(in.failed());
    EXPECT_EQ(back.GetToolName(), "线段");
    EXPECT_EQ(back.m_segment.first.x, tool->m_segment.first.x);
    EXPECT_EQ(back.m_segment.second.y, tool->m_segment.second.y);
    EXPECT_EQ(back.m_pen.color, tool->m_pen.color);
    EXPECT_EQ(RectOf(back), RectOf(*tool));
    EXPECT_EQ(back.m_periodFlags, tool->m_periodFlags);

    // Cut short: the read fails and the tool keeps what it had.
    SegmentTool cut(plat::Rect{}, &figure);
    cut.SetToolName("射线");
    plat::Archive shortIn(b.data(), 200);
    cut.Serialize(shortIn);
    EXPECT_TRUE(shortIn.failed());
    EXPECT_EQ(cut.GetToolName(), "射线");
}

TEST_F(DrawLineBase, ALongChineseNameKeepsWholeCharacters)
{
    auto tool = Tool(1, 50, 4, 80);
    std::string name;
    for (int i = 0; i < 20; ++i)
        name += "线";
    tool->SetToolName(name);
    plat::Archive out;
    tool->Serialize(out);
    EXPECT_EQ(out.data()[109 + 29], 0xDF) << "15 characters of 2 bytes";
    EXPECT_EQ(out.data()[109 + 30], 0);
    SegmentTool back(plat::Rect{}, &figure);
    plat::Archive in(out.data().data(), out.data().size());
    back.Serialize(in);
    EXPECT_EQ(back.GetToolName().size(), 15u * 3);
}

// --- the date binding ---

class DrawLineDates : public DrawLineBase {
protected:
    void TearDown() override
    {
        for (int word : {0x1100, 0x5380, 0x4280})
            RemoveBourse(word);
        DrawLineBase::TearDown();
    }
    // Every type of the class word with these minutes, first open and second close.
    void Market(std::uint16_t word, int minutes, int open, int close2)
    {
        CKtBourseInfo* b = FindOrCreateBourse(word);
        MarketRecord& rec = b->record();
        rec.typeCount = 16;
        for (int i = 0; i < 16; ++i) {
            MarketTypeEntry& e = rec.types[i];
            e.market = std::uint16_t(word + i);
            e.minutes = std::int16_t(minutes);
            e.periods[0][0] = std::int16_t(open);
            e.periods[1][1] = std::int16_t(close2);
        }
    }
    CKtBaseMainFrame frame;
};

TEST_F(DrawLineDates, AMinuteStampBecomesADateOnADayChart)
{
    Market(0x1100, 240, 570, 900);
    const CodeInfo code(0x1101, "600000");
    auto tool = Tool(1, 50, 4, 80);
    tool->m_nSavedPeriod = 2;
    tool->m_segment.first.x = 3401051030.0;
    tool->m_segment.second.x = 3401081400.0;
    tool->BindToData(2, &code);
    EXPECT_EQ(tool->m_segment.first.x, 3401051030.0) << "same period: left alone";
    tool->BindToData(6, &code);
    EXPECT_EQ(tool->m_segment.first.x, 20240105.0);
    EXPECT_EQ(tool->m_segment.second.x, 20240108.0);

    // And back to minutes from a day record.
    tool->m_nSavedPeriod = 6;
    tool->BindToData(2, &code);
    EXPECT_EQ(tool->m_segment.first.x, 3401050930.0) << "the day's first open, 9:30";
}

TEST_F(DrawLineDates, NightMarketsShiftTheirDays)
{
    struct Case {
        const char* label;
        std::uint16_t market;
        int open, close2;
        double date;
        double stamp;
    };
    // 20240108 is a Monday, 20240110 a Wednesday.
    const Case cases[] = {
        {"A, Monday, S <= 0", 0x5380, 0, 900, 20240108, 3401050000.0},
        {"A, Monday, S > 0, E >= 0", 0x5380, 540, 900, 20240108, 3401060900.0},
        {"A, Wednesday, S <= 0", 0x5380, 0, 900, 20240110, 3401090000.0},
        {"A, Wednesday, S > 0", 0x5380, 540, 900, 20240110, 3401100900.0},
        {"B, Monday, S <= 0", 0x4284, 0, 900, 20240108, 3401050000.0},
        {"B, Wednesday, S <= 0", 0x4284, 0, 900, 20240110, 3401090000.0},
        {"B, Monday, S > 0", 0x4284, 540, 900, 20240108, 3401080900.0},
    };
    for (const Case& c : cases) {
        Market(std::uint16_t(c.market & 0xFFF0), 600, c.open, c.close2);
        const CodeInfo code(c.market, "AU0001");
        EXPECT_EQ(CDrawLine::DateToMinuteStamp(c.date, 2, &code), c.stamp) << c.label;
    }
    // A night minute at or before the first open goes back a day, from Monday three.
    Market(0x5380, 600, 1260, 900);
    const CodeInfo gold(0x5380, "AU0001");
    EXPECT_EQ(CDrawLine::MinuteStampToDate(3401082100.0, &gold), 20240105.0);
    EXPECT_EQ(CDrawLine::MinuteStampToDate(3401102100.0, &gold), 20240109.0);
    EXPECT_EQ(CDrawLine::MinuteStampToDate(3401102200.0, &gold), 20240110.0) << "after the open";
}

TEST_F(DrawLineDates, A150MinuteMarketHasOneBarADayOn180Minutes)
{
    Market(0x1100, 150, 570, 900);
    const CodeInfo code(0x1101, "600000");
    int bars = 0;
    ASSERT_TRUE(CDrawLine::GetBarsPerDay(10, &code, &bars));
    EXPECT_EQ(bars, 1);
    ASSERT_TRUE(CDrawLine::GetBarsPerDay(2, &code, &bars));
    EXPECT_EQ(bars, 30);
    auto tool = Tool(1, 50, 4, 80);
    tool->m_nSavedPeriod = 2;
    tool->m_segment.first.x = 3401051030.0;
    tool->BindToData(10, &code);
    EXPECT_EQ(tool->m_segment.first.x, 20240105.0) << "treated like day dates";
}

TEST(DrawLineNoFrame, WithoutAMainFrameDatesStay)
{
    const CodeInfo code(0x1101, "600000");
    int bars = 7;
    EXPECT_FALSE(CDrawLine::GetBarsPerDay(2, &code, &bars));
    EXPECT_EQ(bars, 0);
    EXPECT_EQ(CDrawLine::MinuteStampToDate(3401051030.0, &code), 3401051030.0);
}

// --- geometry and drawing ---

TEST_F(DrawLineBase, ExtensionsRunEdgeToEdgeAndMissingLinesAreEmpty)
{
    auto tool = Tool(2, 100, 4, 120);  // (30, 100) to (50, 80)
    CMathBreakLine line;
    ASSERT_TRUE(tool->GetMathLine(&line, 1));
    EXPECT_EQ(line.GetSegment(), (plat::Rect{30, 100, 50, 80}));
    tool->SetExtension(true, true);
    ASSERT_TRUE(tool->GetMathLine(&line, 1));
    EXPECT_EQ(line.GetSegment(), (plat::Rect{0, 130, 130, 0})) << "from the left edge to the top edge";

    // A line that misses the painter rectangle.
    CMathBreakLine miss;
    EXPECT_FALSE(tool->MakeBreakLine(&miss, {20240103, 300}, {20240104, 310}, 0));
    EXPECT_TRUE(miss.IsEmpty());
    tool->SetToolName("圆");
    EXPECT_TRUE(tool->MakeBreakLine(&miss, {20240103, 300}, {20240104, 310}, 0));
    EXPECT_FALSE(miss.IsEmpty());
    EXPECT_FALSE(tool->MakeBreakLine(&miss, {20231229, 100}, {20240104, 110}, 0)) << "a date off the bars";
}

class DrawLinePaint : public DrawLineBase {
protected:
    QImage image{400, 200, QImage::Format_RGB32};
    void Paint(CDrawLine& tool)
    {
        image.fill(Qt::black);
        plat::Dc dc(image);
        const plat::Rect clip{0, 0, 400, 200};
        tool.Draw(&dc, &clip);
    }
    QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
};

TEST_F(DrawLinePaint, APendingDragDrawsThePreviewInTheComplementThenTheShape)
{
    auto tool = Tool(1, 100, 5, 100);  // y 100 from x 20 to 60
    view.Tools().SetLastMouseMessage(plat::WM_LBUTTONDOWN);
    ASSERT_EQ(tool->HitTest(40, 100, &view, 1, 0), -1);
    EXPECT_EQ(tool->m_bPreviewPending, 1);
    view.Tools().SetLastMouseMessage(plat::WM_MOUSEMOVE);
    ASSERT_TRUE(tool->MoveHandle(-1, 40, 60, &view));
    EXPECT_EQ(tool->m_rcPreview, (plat::Rect{20, 60, 60, 60}));
    EXPECT_EQ(RectOf(*tool), (plat::Rect{20, 100, 60, 100})) << "only the preview moved";
    Paint(*tool);
    EXPECT_EQ(At(40, 60), 0xFFFFFFu) << "preview in white over black";
    EXPECT_EQ(At(40, 100), 0xFF0000u) << "the shape in the tool's red";
    EXPECT_EQ(tool->m_bPreviewPending, 0) << "not the current object: the preview goes";
}

TEST_F(DrawLinePaint, AnAnchorOffTheBarsDrawsNothingAndKeepsTheRectangle)
{
    auto tool = Tool(1, 100, 5, 100);
    tool->m_segment.first.x = 20231229;
    Paint(*tool);
    EXPECT_EQ(RectOf(*tool), (plat::Rect{20, 100, 60, 100}));
    EXPECT_EQ(At(40, 100), 0u);
}

TEST_F(DrawLinePaint, PeriodFlagsHideAndShow)
{
    CKtBase page;
    figure.SetParent(&page);
    auto tool = Tool(1, 100, 5, 100);
    tool->m_periodFlags.fill(1);
    tool->m_periodFlags[0] = 0;
    view.period = -1;
    EXPECT_FALSE(tool->IsShownInPeriod());
    Paint(*tool);
    EXPECT_EQ(At(40, 100), 0u) << "hidden without a period";
    for (int period : {9, 10, 13, 14}) {
        view.period = period;
        EXPECT_TRUE(tool->IsShownInPeriod()) << period;
    }
    view.period = 6;
    tool->m_periodFlags[8] = 0;
    EXPECT_FALSE(tool->IsShownInPeriod());
    tool->m_periodFlags[0] = 1;
    EXPECT_TRUE(tool->IsShownInPeriod());
    figure.SetParent(nullptr);
}

TEST_F(DrawLinePaint, TheCurrentToolInvertsItsHandlesInsideTheInnerRectangle)
{
    auto tool = Tool(1, 100, 5, 100);
    figure.SelectDrawObj(tool.get(), &view, 5, 1);
    Paint(*tool);
    EXPECT_EQ(At(18, 98), 0xFFFFFFu) << "the 5x5 square around the first handle";
    EXPECT_EQ(At(16, 98), 0u);
    tool->RemoveStyle(CDrawLine::kStyleTracker);
    Paint(*tool);
    EXPECT_EQ(At(18, 98), 0u) << "no handles without style bit 4";
}

TEST_F(DrawLineBase, ExtensionsWidenTheRectangleToTheInnerCorners)
{
    auto tool = Tool(2, 100, 4, 120);  // (30, 100) to (50, 80)
    const plat::Rect farAway{300, 0, 400, 20};
    EXPECT_FALSE(tool->Intersects(&farAway));
    tool->SetExtension(true, false);
    EXPECT_EQ(tool->GetExtendedRect(), (plat::Rect{0, 200, 50, 80}));
    tool->SetExtension(false, true);
    EXPECT_EQ(tool->GetExtendedRect(), (plat::Rect{30, 100, 400, 0}));
    EXPECT_TRUE(tool->Intersects(&farAway));
    tool->AddStyle(CDrawLine::kStyleNoIntersect);
    EXPECT_FALSE(tool->Intersects(&farAway));
}

// The label reads as the figure's price axis: divided by the axis's divisor whatever the figure,
// raw where the axis has none, with the axis's decimals.
TEST_F(DrawLineBase, PricesAreDividedByTheAxisDivisorOnEveryFigure)
{
    auto tool = Tool(2, 100, 4, 120);
    const struct {
        const char* figure;
        int divisor, decimals;
        const char* text;
    } cases[] = {
        {"KLINE0", 1000, 2, "12.50"}, {"KLINE1", 1000, 2, "12.50"}, {"KLINE", 1000, 2, "12.50"},
        {"VOL0", 1, 2, "12500.00"},   {"KLINE1", 0, 2, "12500.00"}, {"MACD0", 100, 2, "125.00"},
        {"KLINE0", 1000, 3, "12.500"}, {"KLINE0", 1000, 0, "12"},
    };
    for (const auto& c : cases) {
        figure.SetNameText(c.figure);
        figure.GetLinear()->SetValueRange(0, 20000, 0, -1, c.divisor, c.decimals, 0);
        EXPECT_EQ(tool->FormatPrice(12500), c.text) << c.figure << ' ' << c.divisor << ' ' << c.decimals;
    }
    CDrawLine alone;
    EXPECT_EQ(alone.FormatPrice(12500), "");
}

// --- interaction ---

TEST_F(DrawLineBase, AHandleWithinThreePixelsWinsOverACloserLine)
{
    auto tool = Tool(1, 100, 5, 100);
    view.Tools().SetLastMouseMessage(plat::WM_MOUSEMOVE);
    EXPECT_EQ(tool->HitTest(23, 100, &view, 0, 0), 1) << "on the line, 3 pixels from the handle";
    EXPECT_EQ(tool->HitTest(24, 100, &view, 0, 0), -1);
    EXPECT_EQ(tool->HitTest(40, 103, &view, 0, 0), 0);
}

TEST_F(DrawLineBase, ALineDraggedPastTheLastBarKeepsItsLength)
{
    auto tool = Tool(2, 100, 5, 100);  // x 30 to 60
    view.Tools().SetLastMouseMessage(plat::WM_LBUTTONDOWN);
    ASSERT_EQ(tool->HitTest(45, 100, &view, 1, 0), -1);
    view.Tools().SetLastMouseMessage(plat::WM_MOUSEMOVE);
    tool->MoveHandle(-1, 115, 100, &view);
    EXPECT_EQ(figure.writes, 0);
    view.Tools().SetLastMouseMessage(plat::WM_LBUTTONUP);
    ASSERT_TRUE(tool->MoveHandle(-1, 115, 100, &view));
    EXPECT_EQ(RectOf(*tool), (plat::Rect{70, 100, 100, 100}));
    EXPECT_EQ(tool->m_segment.second.x, double(kDays.back()));
    EXPECT_EQ(tool->m_segment.first.x, double(kDays[6]));
    EXPECT_EQ(tool->m_bPreviewPending, 0);
    EXPECT_EQ(figure.writes, 1) << "a whole-line drag writes once, at the release";
}

TEST_F(DrawLineBase, ADraggedEndSnapsToTheBarsPricesWithinEightPixels)
{
    StockDay& bar = figure.data.Bars()[5];
    bar.high = 150;  // y 50
    bar.open = 120;  // y 80
    bar.close = 116; // y 84
    bar.low = 90;
    auto tool = Tool(1, 100, 3, 100);
    view.Tools().SetLastMouseMessage(plat::WM_MOUSEMOVE);
    ASSERT_TRUE(tool->MoveHandle(2, 60, 56, &view));
    EXPECT_EQ(tool->m_segment.second.y, 150.0);
    EXPECT_EQ(RectOf(*tool).bottom, 50);
    ASSERT_TRUE(tool->MoveHandle(2, 60, 59, &view));
    EXPECT_EQ(tool->m_segment.second.y, 141.0) << "9 pixels away it stays";
    ASSERT_TRUE(tool->MoveHandle(2, 60, 86, &view));
    EXPECT_EQ(tool->m_segment.second.y, 120.0) << "open above close: the open first";
    EXPECT_EQ(figure.writes, 3) << "a handle drag writes at every move";
    view.Tools().SetLastMouseMessage(plat::WM_LBUTTONUP);
    EXPECT_TRUE(tool->MoveHandle(2, 10, 10, &view));
    EXPECT_EQ(figure.writes, 3) << "the release changes nothing";
}

class DrawLineKeys : public DrawLineBase {
protected:
    void SetUp() override
    {
        DrawLineBase::SetUp();
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 100, 100};
        ASSERT_TRUE(host.create(p));
        host.setFocus();
    }
    void TearDown() override
    {
        plat::test::injectKey(host, plat::WM_KEYUP, plat::VK_CONTROL, 0);
        host.destroy();
        DrawLineBase::TearDown();
    }
    plat::Window host;
};

TEST_F(DrawLineKeys, ArrowsMoveByTheRoundedBarWidthAndCtrlMovesTheSecondEnd)
{
    auto tool = Tool(2, 100, 5, 100);  // x 30 to 60
    figure.barWidth = 6.5f;
    EXPECT_EQ(tool->OnToolKey(39, 1, 0, &view), 1);
    EXPECT_EQ(RectOf(*tool), (plat::Rect{37, 100, 67, 100}));
    EXPECT_EQ(tool->m_segment.first.x, double(kDays[3])) << "x 37 lies on bar 3";
    EXPECT_EQ(figure.writes, 1);

    plat::test::injectKey(host, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL);
    ASSERT_LT(plat::getKeyState(plat::VK_CONTROL), 0);
    EXPECT_EQ(tool->OnToolKey(39, 1, 0, &view), 1);
    EXPECT_EQ(RectOf(*tool), (plat::Rect{37, 100, 74, 100}));
    plat::test::injectKey(host, plat::WM_KEYUP, plat::VK_CONTROL, 0);

    // Both anchors on one bar: refused.
    auto shortTool = Tool(2, 100, 3, 100);  // x 30 to 40
    plat::test::injectKey(host, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL);
    EXPECT_EQ(shortTool->OnToolKey(37, 1, 0, &view), 0);
    EXPECT_EQ(RectOf(*shortTool), (plat::Rect{30, 100, 40, 100}));
}

TEST_F(DrawLineKeys, PlusAndMinusStopAtThirtyAndFour)
{
    auto tool = Tool(2, 100, 5, 100);
    const plat::Rect before = RectOf(*tool);
    struct Case {
        float width;
        std::uint32_t key;
        int step;
    } cases[] = {{30.0f, 107, 30}, {30.0f, 187, 30}, {4.0f, 109, 4}, {4.0f, 189, 4}, {7.0f, 107, 8}, {7.0f, 109, 6},
                 {0.4f, 107, 2}};
    for (const Case& c : cases) {
        figure.barWidth = c.width;
        EXPECT_EQ(tool->OnToolKey(c.key, 1, 0, &view), 1);
        EXPECT_EQ(tool->m_nKeyStep, c.step) << c.width << " " << c.key;
    }
    EXPECT_EQ(RectOf(*tool), before);
    figure.barWidth = 0.00001f;
    EXPECT_EQ(tool->OnToolKey(39, 1, 0, &view), 0) << "no bar width";
    figure.barWidth = 5.0f;
    tool->SetShortFlags(CDrawLine::kStateNoKeys);
    EXPECT_EQ(tool->OnToolKey(39, 1, 0, &view), 0) << "keys off";
}

TEST_F(DrawLineBase, TheAnchorDialogIsNotForOneAnchorAndTimeTools)
{
    auto tool = Tool(2, 100, 5, 100);
    for (const char* name : {"文本", "向上箭头", "斐波拉契线", "周期线", "预警线"}) {
        tool->SetToolName(name);
        EXPECT_EQ(tool->OpenAnchorDialog(&view, 30, 100), 0) << name;
    }
    tool->SetToolName("线段");
    tool->m_bPreviewPending = 1;
    std::vector<std::uint32_t> dialogs;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        dialogs.push_back(r.templateId);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(tool->OpenAnchorDialog(&view, 30, 100), 1) << "the anchor dialog ran";
    plat::setModalHook(nullptr);
    EXPECT_EQ(dialogs, std::vector<std::uint32_t>{10347});
    EXPECT_EQ(tool->m_bPreviewPending, 0);
    static CDrawLine* seen = nullptr;
    CDrawLine::AnchorDialog() = [](PaneHost*, CDrawLine* line, int, int) {
        seen = line;
        return 1;
    };
    EXPECT_EQ(tool->OpenAnchorDialog(&view, 30, 100), 1);
    EXPECT_EQ(seen, tool.get());
    CDrawLine::AnchorDialog() = nullptr;
}

} // namespace drawlinetest_local
