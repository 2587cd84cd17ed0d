// The intraday page's own drawing and cursor: the data window's rows by instrument, the
// last-price line and label, the marker dots at the cursor minute and the cursor drag.
#include "chart/intraday/IntradayTestSupport.h"

#include <QImage>

#include <regex>

#include "chart/intraday/DrawTStockTrend.h"
#include "chart/drawing/DrawTip.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/painter/KtLinear.h"
#include "chart/right/DrawBox.h"
#include "common/settings/PublicData.h"

namespace stocktrenddraw_local {

using namespace intradaytest;

class TrendDraw : public IntradayFixture {
protected:
    void SetUp() override
    {
        IntradayFixture::SetUp();
        instrtest::WireType fx{"外汇", 0x8101, 1, 0, 10000};
        fx.decimals = 4;
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("外汇", 0x8100, kDate, 1, {fx},
                                                        {{"美元人民币", 0x8101, "USDCNY", 70000, 0}})),
                  nullptr);
    }
    void Load(std::uint16_t market, const char* code, std::uint32_t style = 0x3000)
    {
        stock = Stock(market, code);
        ASSERT_NE(stock, nullptr) << code;
        page = MakePage(stock, style);
        page->SetSubChart(kTrendSubNone);
    }
    void Answer(const Quote& q, const std::vector<Item>& items)
    {
        Deliver(*page, TrendAnswer(0x0E06, page->GetHandle(), stock->key, q, items, kDate), &view);
    }
    // Three rising minutes, laid out and drawn once so the figures know their bar positions.
    void LoadDrawnDay(std::uint16_t market, const char* code, std::uint32_t style, QImage* image)
    {
        Load(market, code, style);
        Answer({10000, 10100, 9900, 10060, 600}, {{10010, 100}, {10040, 300}, {10080, 600}});
        ASSERT_EQ(page->GetFilled(), 3);
        const plat::Rect rect{0, 0, 480, 300};
        page->SetPageRect(&rect, &view, 0);
        plat::Dc dc{*image};
        page->Draw(&dc, nullptr);
    }
    static plat::Color Entry(const char* name) { return GetPublicData()->FindColorEntry(name)->crColor; }

    StockUserInfo* stock = nullptr;
    std::unique_ptr<CCutStockTrend> page;
};

TEST_F(TrendDraw, AnAlwaysShownDataWindowTakesThePagesTop)
{
    Load(0x1101, "600000");
    page->SetDataWindowFlags(kDataWindowAlways);
    ASSERT_TRUE(page->AttachToView(&view, true));
    ASSERT_NE(page->GetDataWindow(), nullptr);
    const plat::Rect box{10, 10, 110, 70};
    page->GetDataWindow()->SetRect(&box, &view);
    page->GetDataWindow()->SetVisibleFlag(true);
    const plat::Rect rect{0, 0, 480, 300};
    ASSERT_TRUE(page->SetRect(&rect, &view));
    plat::Rect placed{};
    page->GetDataWindow()->GetRect(&placed);
    EXPECT_EQ(placed, (plat::Rect{0, 0, 480, 60}));
    plat::Rect trend{};
    page->GetTrendFigure()->GetRect(&trend);
    EXPECT_EQ(trend.top, 61);
}

TEST_F(TrendDraw, DataWindowRowsByInstrument)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        std::uint32_t style;
        std::size_t rows;
        std::uint32_t flags;
        const char* timePattern;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {0x1100, "1A0001", 0x3000, 4, 1, R"(\+\d\d:\d\d)", {"-10.04", "-2989.96", "+200"}},
        {0x1101, "600000", 0x3000, 8, 0x100, R"(\+\d\d:\d\d)", {"+10.04", "+10.03", "+0.04", "+0.40%", "+2"}},
        {0x8101, "USDCNY", 0x3000, 6, 64, R"(\+\d\d:\d\d)", {"-1.0040", "-1.0025", "-5.9960", "-85.66%"}},
    };
    for (const Case& c : cases) {
        Load(c.market, c.code, c.style);
        Answer({10000, 10100, 9900, 10060, 600}, {{10010, 100}, {10040, 300}, {10080, 600}});
        ASSERT_EQ(page->GetFilled(), 3) << c.code;
        page->MoveCrossCursor(1, 40, &view);
        const CCutStockTrend::DataWindowRows& rows = page->GetDataWindowRows();
        ASSERT_EQ(rows.rows.size(), c.rows) << c.code;
        EXPECT_EQ(rows.flags, c.flags) << c.code;
        // The index's first row is its time; the others start with the date.
        const std::string& time = rows.rows[c.rows == 4 ? 0 : 1];
        EXPECT_TRUE(std::regex_match(time, std::regex(c.timePattern))) << c.code << " " << time;
        if (c.rows != 4) {
            EXPECT_EQ(rows.rows[0], "+24-01-05") << c.code;
        }
        // After the time: price, (average, change, percent,) volume; the index's volume
        // undivided, the stock's in hands, none for forex.
        const std::size_t first = c.rows == 4 ? 1 : 2;
        ASSERT_GE(rows.rows.size(), first + c.values.size()) << c.code;
        EXPECT_EQ(std::vector<std::string>(rows.rows.begin() + std::ptrdiff_t(first),
                                           rows.rows.begin() + std::ptrdiff_t(first + c.values.size())),
                  c.values)
            << c.code;
    }
}

TEST_F(TrendDraw, ATickDataWindowShowsSeconds)
{
    Load(0x1101, "600000", 0x3000 | kTrendStyleTick);
    page->SetTickCount(0);
    Deliver(*page, TickAnswer(page->GetHandle(), stock->key, 1000), &view);
    ASSERT_GT(page->GetFilled(), 2);
    page->MoveCrossCursor(1, 40, &view);
    const auto& rows = page->GetDataWindowRows().rows;
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_TRUE(std::regex_match(rows[0], std::regex(R"(\+\d\d-\d\d)"))) << rows[0];
    EXPECT_TRUE(std::regex_match(rows[1], std::regex(R"(\+\d\d:\d\d:15)"))) << rows[1];
}

TEST_F(TrendDraw, TheLastPriceLineAndItsLabel)
{
    QImage image = paintertest::BlackImage(480, 300);
    LoadDrawnDay(0x1101, "600000", 0x3000, &image);
    CDrawTStockTrend* trend = page->GetTrendFigure();
    const plat::Point last = trend->PointOf(2, 10080);
    ASSERT_GE(last.y, 0);
    const plat::Rect margins = *trend->GetLinear()->GetMarginRef();
    const plat::Color line = Entry("最新价线");
    // From the plot's left + 1 across the figures, in the last-price colour.
    int coloured = 0;
    const int from = margins.left + 1;
    for (int x = from; x < last.x - 2; ++x)
        coloured += paintertest::PixelAt(image, x, last.y) == line;
    EXPECT_GT(coloured, (last.x - 2 - from) * 9 / 10) << "row " << last.y;
    const plat::Rect label = page->GetMarkerRect(0);
    ASSERT_FALSE(label.isEmpty());
    EXPECT_EQ(paintertest::PixelAt(image, label.left + 2, label.top + 2), Entry("最新价背景块颜色"));
}

TEST_F(TrendDraw, MarkerDotsAtTheCursorMinute)
{
    struct Case {
        std::uint32_t style;
        bool averageDot;
    };
    for (const Case& c : {Case{0x3000, true}, Case{0x3000 | kTrendStyleTick, false}}) {
        QImage image = paintertest::BlackImage(480, 300);
        if (c.style & kTrendStyleTick) {
            Load(0x1101, "600000", c.style);
            page->SetTickCount(0);
            Deliver(*page, TickAnswer(page->GetHandle(), stock->key, 1000), &view);
            const plat::Rect rect{0, 0, 480, 300};
            page->SetPageRect(&rect, &view, 0);
            plat::Dc dc{image};
            page->Draw(&dc, nullptr);
        } else {
            LoadDrawnDay(0x1101, "600000", c.style, &image);
        }
        CDrawTStockTrend* trend = page->GetTrendFigure();
        const plat::Point at = trend->PointOf(1, page->Minutes()[1].price);
        ASSERT_GE(at.x, 0);
        // The mouse over the price figure makes it the active figure; the cursor sits on minute 1.
        page->HitTest(at.x, at.y, &view, 0, 0);
        page->MoveCrossCursor(1, at.y, &view);
        page->OnMouseMove(0, at.x, at.y, &view);
        plat::Dc dc{image};
        page->DrawCrossLayer(&dc, 0);
        const plat::Rect priceDot = page->GetMarkerRect(1);
        ASSERT_FALSE(priceDot.isEmpty()) << c.style;
        EXPECT_EQ(paintertest::PixelAt(image, priceDot.left + 5, priceDot.top + 5), Entry("分时图, 价格线"));
        const plat::Rect averageDot = page->GetMarkerRect(2);
        EXPECT_EQ(!averageDot.isEmpty(), c.averageDot) << c.style;
        if (c.averageDot) {
            EXPECT_EQ(paintertest::PixelAt(image, averageDot.left + 5, averageDot.top + 5), Entry("均线"));
        }
    }
}

// Before the mouse has been over a figure, the keyboard's cursor walks the price figure: its
// dot is drawn at the cursor's minute, inside the price figure's cross area.
TEST_F(TrendDraw, TheKeyboardCursorDrawsOnThePriceFigureBeforeAnyMouse)
{
    QImage image = paintertest::BlackImage(480, 300);
    LoadDrawnDay(0x1101, "600000", 0x3000, &image);
    ASSERT_EQ(page->GetActiveChild(), nullptr);
    CDrawTStockTrend* trend = page->GetTrendFigure();
    plat::Rect cross{};
    page->GetCrossRect(&cross);
    ASSERT_FALSE(cross.isEmpty());
    EXPECT_EQ(cross, trend->GetLinear()->GetDrawRect());
    const plat::Point at = trend->PointOf(1, page->Minutes()[1].price);
    page->MoveCrossCursor(1, at.y, &view);
    page->OnMouseMove(0, at.x, at.y, &view);
    plat::Dc dc{image};
    page->DrawCrossLayer(&dc, 0);
    const plat::Rect priceDot = page->GetMarkerRect(1);
    ASSERT_FALSE(priceDot.isEmpty());
    EXPECT_EQ(paintertest::PixelAt(image, priceDot.left + 5, priceDot.top + 5), Entry("分时图, 价格线"));
}

// The cursor's value label reads the price at the mouse's height on the price figure: higher up
// a higher price, both inside the scale's range.
TEST_F(TrendDraw, TheValueLabelReadsThePriceAtTheMouseHeight)
{
    QImage image = paintertest::BlackImage(480, 300);
    LoadDrawnDay(0x1101, "600000", 0x3000, &image);
    CDrawTStockTrend* trend = page->GetTrendFigure();
    const plat::Point at = trend->PointOf(1, page->Minutes()[1].price);
    ASSERT_GE(at.x, 0);
    page->EnsureCrossTips(&view);
    double values[2] = {};
    const int heights[2] = {at.y - 10, at.y + 10};
    for (int i = 0; i < 2; ++i) {
        page->HitTest(at.x, heights[i], &view, 0, 0);
        ASSERT_NE(page->GetValueTip(), nullptr);
        const std::string text = page->GetValueTip()->GetText();
        ASSERT_FALSE(text.empty()) << "at y " << heights[i];
        values[i] = std::stod(text);
        EXPECT_GE(values[i], 9.9) << text;
        EXPECT_LE(values[i], 10.1) << text;
    }
    EXPECT_GT(values[0], values[1]);
}

TEST_F(TrendDraw, NoDotsBeyondTheFilledMinutes)
{
    QImage image = paintertest::BlackImage(480, 300);
    LoadDrawnDay(0x1101, "600000", 0x3000, &image);
    CDrawTStockTrend* trend = page->GetTrendFigure();
    const plat::Point at = trend->PointOf(1, page->Minutes()[1].price);
    page->HitTest(at.x, at.y, &view, 0, 0);
    // The slots past the third minute hold no prices yet.
    page->MoveCrossCursor(5, at.y, &view);
    page->OnMouseMove(0, at.x, at.y, &view);
    plat::Dc dc{image};
    page->DrawCrossLayer(&dc, 0);
    EXPECT_TRUE(page->GetMarkerRect(1).isEmpty());
    EXPECT_TRUE(page->GetMarkerRect(2).isEmpty());
}

TEST_F(TrendDraw, ACursorDragStopsAtTheLastFilledMinute)
{
    QImage image = paintertest::BlackImage(480, 300);
    LoadDrawnDay(0x1101, "600000", 0x3000, &image);
    CDrawTStockTrend* trend = page->GetTrendFigure();
    const plat::Point first = trend->PointOf(0, 10010);
    page->HitTest(first.x, first.y, &view, 0, 0);
    ASSERT_EQ(page->GetActiveChild(), trend);
    // Far right in the day: minute 200 has no data yet.
    const int x = trend->GetBarXAbs(200);
    ASSERT_GT(x, first.x);
    page->MoveHandle(1, x, first.y, &view);
    EXPECT_EQ(page->GetCursorIndex(), 2);
    page->MoveHandle(1, trend->GetBarXAbs(1), first.y, &view);
    EXPECT_EQ(page->GetCursorIndex(), 1);
}

TEST_F(TrendDraw, PointsOfValuesStayInsideTheSlots)
{
    // A 210-minute futures day: its slots end well before the stock day's 241.
    Load(0x4103, "IF03");
    Answer({3000, 3100, 2900, 3060, 600}, {{3010, 100}, {3040, 300}});
    ASSERT_LT(page->GetMinuteCount(), 230);
    plat::Point p{};
    EXPECT_FALSE(page->GetPointOfValue(-1, &p, page->GetTrendFigure()));
    EXPECT_FALSE(page->GetPointOfValue(230, &p, page->GetTrendFigure()));
    EXPECT_FALSE(page->GetPointOfValue(230, &p, page->GetVolumeFigure()));
    EXPECT_FALSE(page->GetPointOfValue(0, &p, nullptr));
    // Inside the slots the points are those the figures draw at.
    const plat::Rect rect{0, 0, 480, 300};
    page->SetPageRect(&rect, &view, 0);
    ASSERT_TRUE(page->GetPointOfValue(1, &p, page->GetTrendFigure()));
    EXPECT_EQ(p, page->GetTrendFigure()->PointOf(1, 3040));
    const int lastSlot = page->GetMinuteCount() - 1;
    ASSERT_TRUE(page->GetPointOfValue(lastSlot, &p, page->GetVolumeFigure()));
    EXPECT_EQ(p.x, page->GetVolumeFigure()->GetBarXAbs(lastSlot));
    EXPECT_FALSE(page->GetPointOfValue(lastSlot + 1, &p, page->GetVolumeFigure()));
}

} // namespace stocktrenddraw_local
