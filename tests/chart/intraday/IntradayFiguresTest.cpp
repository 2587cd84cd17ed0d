// The intraday figures on their own: the price figure's axis, the volume and indicator
// figures' ranges and titles, the index price figure's whole-percent axis, the line map, the
// overlays and the info-window frame, with offscreen renders of a stock day.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>
#include <vector>

#include "chart/intraday/DrawNewsInfo.h"
#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTMajorIndexADL.h"
#include "chart/intraday/DrawTMajorIndexTrend.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTStockTrendAdd.h"
#include "chart/intraday/DrawTTotalHolding.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/DrawTVolumeRatio.h"
#include "chart/intraday/IntervalStatRange.h"
#include "chart/intraday/IntradayTestSupport.h"
#include "chart/intraday/LineSetMap.h"
#include "chart/painter/KtLinear.h"
#include "platform/paint/Dc.h"

namespace {

using namespace intradaytest;

constexpr int kRows = 10;
const plat::Rect kFigureRect{0, 0, 480, 200};

class IntradayFigures : public IntradayFixture {
protected:
    // A figure laid out over kFigureRect with kRows rows, in the fixture's view.
    template <class F>
    void Place(F& figure, const plat::Rect& rect = kFigureRect, int rows = kRows)
    {
        figure.SetView(&view);
        figure.SetRect(&rect, &view);
        figure.SetVisibleRange(0, figure.GetDataCount());
        figure.SetAxisRows(rows, 0);
    }
    template <class T>
    static TrendDataRecord Block(const std::vector<T>& values, int first = 0, std::int32_t base = 0,
                                 std::int32_t high = 0, std::int32_t low = 0)
    {
        TrendDataRecord r;
        r.count = std::uint32_t(values.size());
        r.first = first;
        r.base = base;
        r.highest = high;
        r.lowest = low;
        r.arrays = 1;
        r.pArrays[0] = values.data();
        return r;
    }
    static std::vector<TrendMinute> Prices(std::initializer_list<std::int32_t> prices)
    {
        std::vector<TrendMinute> out;
        for (std::int32_t p : prices)
            out.push_back(TrendMinute{p});
        return out;
    }
    // A block that outlives the call.
    const TrendDataRecord* Held(const TrendDataRecord& r)
    {
        held = r;
        return &held;
    }
    TrendDataRecord held;
    plat::Rect SavedOf(CKtBase& figure)
    {
        plat::Rect r{};
        figure.GetSavedRect(&r);
        return r;
    }
    static plat::Color ColorOf(const char* entry) { return GetPublicData()->FindColorEntry(entry)->crColor; }
    static int CountInColumn(const QImage& image, int x, int top, int bottom, plat::Color c)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            n += paintertest::PixelAt(image, x, y) == c;
        return n;
    }
    static bool AnyOf(const QImage& image, const plat::Rect& r, plat::Color c)
    {
        return paintertest::AnyPixel(image, r, [c](plat::Color p) { return p == c; });
    }
};

// --- the price figure ---

TEST_F(IntradayFigures, AFlatDaySpansOneTickPerRow)
{
    CDrawTStockTrend trend(plat::Rect{}, plat::Rect{}, 0);
    Place(trend);
    trend.SetValueUnit(1000, 2, false);
    ASSERT_EQ(trend.GetRows(), kRows);
    const auto minutes = Prices({10000, 10000, 10000});
    trend.SetTrendData(Block(minutes, 0, 10000, 10000, 10000), nullptr, &view);
    EXPECT_EQ(trend.GetMaxDeviation(), 50);
    EXPECT_EQ(trend.GetTop(), 10050);
    EXPECT_EQ(trend.GetBottom(), 9950);
}

TEST_F(IntradayFigures, BeforeAnyDataTheStepIsATenthOfAPercent)
{
    CDrawTStockTrend trend(plat::Rect{}, plat::Rect{}, 0);
    Place(trend);
    trend.SetPrevClose(10000);
    EXPECT_EQ(trend.GetAxisStep(), 0.0);
    EXPECT_EQ(trend.GetTop(), 10000 + (kRows / 2) * 10);
    EXPECT_EQ(trend.GetBottom(), 10000 - (kRows / 2) * 10);
}

TEST_F(IntradayFigures, APushWidensTheAxisAndAFallDoesNotNarrowIt)
{
    CDrawTStockTrend trend(plat::Rect{}, plat::Rect{}, 0);
    Place(trend);
    trend.SetValueUnit(1, 0, false);
    double shared = 0.0;
    std::vector<TrendMinute> minutes = Prices({10000, 10100, 10050});
    trend.SetTrendData(Block(minutes, 0, 10000), &shared, &view);
    EXPECT_EQ(trend.GetMaxDeviation(), 100);
    EXPECT_DOUBLE_EQ(shared, 2.0 * 100 / kRows);
    minutes.push_back(TrendMinute{10300});
    trend.SetTrendData(Block(minutes, 2, 10000), &shared, &view);
    EXPECT_EQ(trend.GetMaxDeviation(), 300);
    minutes.push_back(TrendMinute{10010});
    trend.SetTrendData(Block(minutes, 3, 10000), &shared, &view);
    EXPECT_EQ(trend.GetMaxDeviation(), 300) << "the axis never narrows while pushes arrive";
    // The 10% mode writes its fixed step.
    std::uint8_t mode = 2;
    trend.SetScaleModeCell(&mode);
    trend.SetTrendData(Block(minutes, 4, 10000), &shared, &view);
    EXPECT_DOUBLE_EQ(shared, 0.1);
    trend.SetTrendData(TrendDataRecord{}, &shared, &view);
    EXPECT_EQ(trend.GetMaxDeviation(), 0);
    EXPECT_EQ(shared, 0.0);
}

TEST_F(IntradayFigures, AFlippedAxisShowsTheLowerPriceOnTop)
{
    CDrawTStockTrend trend(plat::Rect{}, plat::Rect{}, 0);
    Place(trend);
    trend.SetValueUnit(1, 0, false);
    const auto minutes = Prices({10000, 10200});
    trend.SetTrendData(Block(minutes, 0, 10000), nullptr, &view);
    const std::int32_t top = trend.GetTop(), bottom = trend.GetBottom();
    ASSERT_GT(top, bottom);
    const plat::Point high = trend.PointOf(1, 10200);
    trend.ToggleFlip();
    EXPECT_EQ(trend.GetTop(), bottom);
    EXPECT_EQ(trend.GetBottom(), top);
    EXPECT_GT(trend.PointOf(1, 10200).y, high.y) << "mirrored";
    trend.ToggleFlip();
    EXPECT_EQ(trend.GetTop(), top);
    EXPECT_EQ(trend.PointOf(1, 10200), high);
}

TEST_F(IntradayFigures, ExchangeParamsLeavesTheNoValueFields)
{
    CDrawTStockTrend trend(plat::Rect{}, plat::Rect{}, 0);
    Place(trend);
    EXPECT_EQ(trend.ExchangeParams(nullptr, 1), 0);
    TrendScaleParams p{2.5, 40, 10000};
    ASSERT_EQ(trend.ExchangeParams(&p, 1), 1);
    TrendScaleParams keep{2147483647.0, 0x7FFFFFFF, 0x7FFFFFFF};
    trend.ExchangeParams(&keep, 1);
    TrendScaleParams read{};
    trend.ExchangeParams(&read, 0);
    EXPECT_EQ(read.step, 2.5);
    EXPECT_EQ(read.maxDeviation, 40);
    EXPECT_EQ(read.prevClose, 10000);
    TrendScaleParams one{2147483647.0, 60, 0x7FFFFFFF};
    trend.ExchangeParams(&one, 1);
    trend.ExchangeParams(&read, 0);
    EXPECT_EQ(read.maxDeviation, 60);
    EXPECT_EQ(read.step, 2.5);
}

TEST_F(IntradayFigures, IntervalStatisticsFromMinuteZeroTakeThePreviousClose)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    ASSERT_NE(stock, nullptr);
    CDrawTStockTrend trend(plat::Rect{}, plat::Rect{}, 0);
    Place(trend);
    trend.SetStockInfo(stock);
    const auto minutes = Prices({10010, 10090, 9980, 10040, 10020});
    trend.SetTrendData(Block(minutes, 0, stock->preClose), nullptr, &view);
    EXPECT_EQ(trend.FillIntervalStatRange(nullptr), 0);
    // Three bars ending at minute 2 of the selection.
    trend.SetSelection(3.0f, 0.0f);
    IntervalStatRange r;
    ASSERT_EQ(trend.FillIntervalStatRange(&r), 1);
    EXPECT_EQ(r.summary.count, 3);
    EXPECT_EQ(r.summary.open, 10010);
    EXPECT_EQ(r.summary.high, 10090);
    EXPECT_EQ(r.summary.low, 9980);
    EXPECT_EQ(r.summary.close, 9980);
    EXPECT_EQ(r.summary.reference, stock->preClose);
    EXPECT_EQ(r.summary.code, stock->key);
    // A date range past the last minute stops at the last kept minute.
    IntervalStatRange dated;
    dated.startDate = 20240105;
    dated.endDate = 20240106;
    ASSERT_EQ(trend.FillIntervalStatRange(&dated), 1);
    EXPECT_EQ(dated.summary.count, 5);
    EXPECT_EQ(dated.summary.close, 10020);
    dated.startDate = 20240107;
    EXPECT_EQ(trend.FillIntervalStatRange(&dated), 0) << "the start after the end";
}

// --- the volume figure ---

class ReplayVolume : public CDrawTVolume {
public:
    using CDrawTVolume::CDrawTVolume;
    void ReplayTo(int position)
    {
        m_nReplayStart = 0;
        m_nReplayPos = position;
    }
};

TEST_F(IntradayFigures, ForexDrawsItsVolumeBarsOnlyInPlayback)
{
    StockUserInfo forex;
    forex.key = CodeInfo(0x8101, "USDJPY");
    CKtDrawObj page;
    page.SetStockInfo(&forex);
    ReplayVolume volume(plat::Rect{}, plat::Rect{}, 0x88080);
    volume.SetParent(&page);
    Place(volume);
    const std::vector<std::int32_t> v = {100, 300, 200};
    volume.SetVolumeData(Block(v), &view);
    QImage image = paintertest::BlackImage(480, 200);
    plat::Dc dc{image};
    volume.Draw(&dc, nullptr);
    EXPECT_FALSE(volume.DrewBars());
    volume.ReplayTo(3);
    volume.DrawReplay(&dc, 0);
    EXPECT_TRUE(volume.DrewBars());
}

TEST_F(IntradayFigures, TheVolumeMaximumOnlyGrowsBetweenWholeAnswers)
{
    CDrawTVolume volume(plat::Rect{}, plat::Rect{}, 0x88080);
    Place(volume);
    QImage image = paintertest::BlackImage(480, 200);
    plat::Dc dc{image};
    volume.Draw(&dc, nullptr);
    std::vector<std::int32_t> v = {500, 900, 300};
    volume.SetVolumeData(Block(v), &view);
    EXPECT_EQ(volume.GetMaxInt(), 900);
    EXPECT_EQ(SavedOf(volume), kFigureRect) << "a new maximum repaints the whole figure";
    v = {200, 400};
    volume.SetVolumeData(Block(v), &view);
    EXPECT_EQ(volume.GetMaxInt(), 400) << "a whole answer starts from 0";
    v = {200, 400, 100, 0x7FFFFFFF};
    volume.SetVolumeData(Block(v, 2), &view);
    EXPECT_EQ(volume.GetMaxInt(), 400) << "a smaller push and the no-value marker keep it";
    EXPECT_EQ(SavedOf(volume), volume.GetLinear()->GetDrawRect()) << "only the plot is repainted";
    volume.SetVolumeData(TrendDataRecord{}, &view);
    EXPECT_EQ(volume.GetMaxInt(), 0);
}

TEST_F(IntradayFigures, AOnePointerBlockColoursEveryBarAsRising)
{
    StockUserInfo own;
    own.key = CodeInfo(0x1101, "600000");
    CKtDrawObj page;
    page.SetStockInfo(&own);
    const std::vector<std::int32_t> v = {100, 300, 200, 400, 250, 350};
    const auto falling = Prices({10100, 10000, 9900, 9800, 9700, 9600});
    struct Case {
        int pointers;
        bool fallColour;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        ReplayVolume volume(plat::Rect{}, plat::Rect{}, 0x88080);
        volume.SetParent(&page);
        Place(volume);
        volume.SetDataCount(int(v.size()));
        TrendDataRecord r = Block(v);
        r.arrays = c.pointers;
        r.pArrays[1] = falling.data();
        volume.SetVolumeData(r, &view);
        QImage image = paintertest::BlackImage(480, 200);
        plat::Dc dc{image};
        volume.ReplayTo(int(v.size()));
        volume.DrawReplay(&dc, 0);
        EXPECT_EQ(AnyOf(image, kFigureRect, ColorOf("成交量跌")), c.fallColour) << c.pointers;
        EXPECT_TRUE(AnyOf(image, kFigureRect, ColorOf("成交量涨"))) << c.pointers;
    }
}

// --- the indicator figures ---

TEST_F(IntradayFigures, EqualBuyAndSellDrawTheFrameOnly)
{
    CDrawTBuySellPower power(plat::Rect{}, plat::Rect{});
    Place(power);
    const std::vector<std::int32_t> buy = {100, 200, 300};
    TrendDataRecord r = Block(buy);
    r.arrays = 2;
    r.pArrays[1] = buy.data();
    power.SetPowerData(r, &view);
    QImage image = paintertest::BlackImage(480, 200);
    plat::Dc dc{image};
    power.Draw(&dc, nullptr);
    EXPECT_FALSE(power.DrewBars());
    EXPECT_FALSE(power.DrewLines());
}

TEST_F(IntradayFigures, PositiveDifferencesGrowUpwardFromTheMiddle)
{
    CDrawTBuySellPower power(plat::Rect{}, plat::Rect{});
    Place(power);
    power.SetDataCount(6);
    const std::vector<std::int32_t> buy = {500, 600, 900, 700, 650, 800};
    const std::vector<std::int32_t> sell = {400, 400, 300, 500, 450, 600};
    TrendDataRecord r = Block(buy);
    r.arrays = 2;
    r.pArrays[1] = sell.data();
    power.SetPowerData(r, &view);
    QImage image = paintertest::BlackImage(480, 200);
    plat::Dc dc{image};
    power.Draw(&dc, nullptr);
    ASSERT_TRUE(power.DrewBars());
    EXPECT_EQ(power.Differences()[2], 600);
    const PlotArea& plot = power.GetLinear()->GetPlot();
    const int middle = plot.top + plot.height / 2;
    const int x = power.GetBarXAbs(2);
    const plat::Color up = ColorOf("上涨");
    EXPECT_EQ(CountInColumn(image, x, middle + 1, plot.bottom, up), 0) << "nothing below the middle";
    EXPECT_NEAR(CountInColumn(image, x, plot.top, middle + 1, up), plot.height / 2, 3) << "half the plot high";
    EXPECT_FALSE(AnyOf(image, kFigureRect, ColorOf("下跌")));
}

TEST_F(IntradayFigures, TheVolumeRatioTitleAndTheCursorRules)
{
    CDrawTVolumeRatio ratio(plat::Rect{}, plat::Rect{});
    Place(ratio);
    const std::vector<std::int32_t> v = {123, 150, 98};
    ratio.SetRatioData(Block(v), &view);
    QImage image = paintertest::BlackImage(480, 200);
    plat::Dc dc{image};
    ratio.SetCursor(0, &view, &dc);
    ASSERT_EQ(ratio.LastTitleItems().size(), 2u);
    EXPECT_EQ(ratio.LastTitleItems()[0].strText, "量比指标   ");
    EXPECT_EQ(ratio.LastTitleItems()[1].strText, " 量比：");
    EXPECT_DOUBLE_EQ(ratio.LastTitleItems()[1].dValue, 1.23);
    EXPECT_EQ(ratio.LastTitleItems()[1].nDecimals, 2);
    ratio.SetCursor(-1, &view, &dc);
    EXPECT_EQ(ratio.GetCursor(), 2) << "the last valid minute";
    EXPECT_DOUBLE_EQ(ratio.LastTitleItems()[1].dValue, 0.98);

    CDrawTBBI longShort(plat::Rect{}, plat::Rect{});
    Place(longShort);
    longShort.SetSeriesData(Block(v), &view);
    longShort.SetCursor(-1, &view, &dc);
    EXPECT_EQ(longShort.GetCursor(), -1);
    EXPECT_TRUE(longShort.LastTitleItems().empty()) << "no values shown";
}

TEST_F(IntradayFigures, ASmallerPushKeepsTheRangeAndRepaintsThePlot)
{
    CDrawTMajorIndexADL adl(plat::Rect{}, plat::Rect{});
    Place(adl);
    CDrawTVolumeRatio ratio(plat::Rect{}, plat::Rect{});
    Place(ratio);
    QImage image = paintertest::BlackImage(480, 200);
    plat::Dc dc{image};
    ratio.Draw(&dc, nullptr);
    std::vector<std::int32_t> v = {-50, 300, 120};
    ratio.SetRatioData(Block(v), &view);
    adl.SetSeriesData(Block(v), &view);
    EXPECT_EQ(ratio.GetMaxInt(), 300);
    EXPECT_EQ(ratio.GetMinInt(), -50);
    EXPECT_EQ(SavedOf(ratio), kFigureRect);
    v.push_back(200);
    v.push_back(0x7FFFFFFF);
    ratio.SetRatioData(Block(v, 3), &view);
    adl.SetSeriesData(Block(v, 3), &view);
    EXPECT_EQ(ratio.GetMaxInt(), 300);
    EXPECT_EQ(SavedOf(ratio), ratio.GetLinear()->GetDrawRect());
    plat::Rect minutes{};
    adl.GetIndexRangeRect(0, 5, &minutes);
    EXPECT_EQ(SavedOf(adl), minutes) << "the ADL figure repaints its minutes";
    ratio.SetRatioData(TrendDataRecord{}, &view);
    EXPECT_EQ(ratio.GetCursor(), -1);
    EXPECT_EQ(ratio.GetMaxInt(), 0);
}

TEST_F(IntradayFigures, TheTotalHoldingOfAForeignInstrumentStaysEmpty)
{
    StockUserInfo foreign, futures;
    foreign.key = CodeInfo(0x5101, "XAU");
    futures.key = CodeInfo(0x4101, "IF01");
    for (StockUserInfo* s : {&foreign, &futures}) {
        CDrawTTotalHolding holding(plat::Rect{}, plat::Rect{});
        Place(holding);
        holding.SetHoldingStock(s);
        const std::vector<std::int32_t> v = {1000, 1200, 1100};
        holding.SetHoldingData(Held(Block(v)), &view);
        QImage image = paintertest::BlackImage(480, 200);
        plat::Dc dc{image};
        holding.Draw(&dc, nullptr);
        EXPECT_EQ(holding.DrewLine(), s == &futures) << std::hex << s->key.market;
    }
}

TEST_F(IntradayFigures, TheHoldingCopyTakesAtMostTheDataCount)
{
    CDrawTTotalHolding holding(plat::Rect{}, plat::Rect{});
    Place(holding);
    holding.SetDataCount(10);
    std::vector<std::int32_t> v(50, 7);
    v[9] = 9;
    const TrendDataRecord r = Block(v);
    holding.SetHoldingData(&r, &view);
    EXPECT_EQ(holding.GetFilled(), 10);
    EXPECT_EQ(holding.ValueAt(0, 9), 9);
    EXPECT_EQ(holding.GetMaxInt(), 9);
}

// --- the index price figure ---

TEST_F(IntradayFigures, TheIndexAxisIsRoundedUpToWholePercents)
{
    struct Case {
        std::int32_t prevClose;
        std::int32_t value;
        std::int32_t maxDeviation;
        double halfRange;
    };
    const Case cases[] = {
        {300000, 304500, 6000, 6000.0},          // 1.5 %: k = 2
        {300000, 297000, 3000, 3000.0},          // a whole 1 %
        {0, 4500, 4500, 4500.0},                 // no previous close: no rounding
        {3000000, 3300000, 300000, 300000.0},    // a whole 10 % in 64 bits
    };
    for (const Case& c : cases) {
        CDrawTMajorIndexTrend trend(plat::Rect{}, plat::Rect{}, 0);
        Place(trend);
        const std::vector<IndexMinute> minutes = {IndexMinute{c.value}};
        trend.OnUpdate(Held(Block(minutes, 0, c.prevClose)), &view);
        EXPECT_EQ(trend.GetMaxDeviation(), c.maxDeviation) << c.prevClose << " " << c.value;
        EXPECT_DOUBLE_EQ(trend.GetHalfRange(), c.halfRange) << c.prevClose << " " << c.value;
    }
}

TEST_F(IntradayFigures, AnIndexPushInsideTheRangeRepaintsThePlot)
{
    CDrawTMajorIndexTrend trend(plat::Rect{}, plat::Rect{}, 0);
    Place(trend);
    QImage image = paintertest::BlackImage(480, 200);
    plat::Dc dc{image};
    std::vector<IndexMinute> minutes = {IndexMinute{304500}, IndexMinute{301000}};
    trend.OnUpdate(Held(Block(minutes, 0, 300000)), &view);
    trend.Draw(&dc, nullptr);
    EXPECT_EQ(SavedOf(trend).top, 0);
    minutes.push_back(IndexMinute{302000});
    trend.OnUpdate(Held(Block(minutes, 1, 300000)), &view);
    EXPECT_EQ(SavedOf(trend), trend.GetLinear()->GetDrawRect());
    EXPECT_EQ(trend.GetMaxDeviation(), 6000);
    minutes.push_back(IndexMinute{292000});
    trend.OnUpdate(Held(Block(minutes, 2, 300000)), &view);
    EXPECT_EQ(trend.GetMaxDeviation(), 9000) << "a fall widens the axis as a rise would";
}

// --- the line map ---

TEST_F(IntradayFigures, TheLineMap)
{
    LineSetMap map;
    map.AddSets({0, 1, 26});
    map.Resize(241);
    map.FindSet(26)->values[5] = 1234;
    map.AddSets({26, 40});
    EXPECT_EQ(map.FindSet(26)->values[5], 1234) << "a present id keeps its values";
    EXPECT_FALSE(map.HasSet(40)) << "ids outside the style table are ignored";
    std::int16_t ids[4] = {};
    ASSERT_EQ(map.CollectIds(ids, 4), 1);
    EXPECT_EQ(ids[0], 26);
    EXPECT_EQ(map.FindSet(26)->style, GetTrendLineStyle(26));
    EXPECT_EQ(map.FindSet(26)->style->strName, "IOPV");
    EXPECT_EQ(map.FindSet(26)->style->crColor, 0xD0C800u);
    map.Resize(241);
    EXPECT_EQ(map.FindSet(26)->values[5], 1234) << "an unchanged count keeps the values";
    map.ResetData();
    int nonZero = 0;
    for (std::int32_t v : map.FindSet(26)->values)
        nonZero += v != 0;
    EXPECT_EQ(map.FindSet(26)->values.size(), 241u);
    EXPECT_EQ(nonZero, 0);
    // A changed colour stays for a later map.
    ColorProperty* style = GetTrendLineStyle(2);
    const plat::Color saved = style->crColor;
    style->crColor = 0x123456;
    LineSetMap second;
    second.AddSets({2});
    EXPECT_EQ(second.FindSet(2)->style->crColor, 0x123456u);
    style->crColor = saved;
    EXPECT_EQ(GetTrendLineStyle(29), nullptr);
}

TEST_F(IntradayFigures, TheLineMapReplacesPriceAndAverageOnceItHoldsValues)
{
    CDrawTStockTrend trend(plat::Rect{}, plat::Rect{}, 0);
    Place(trend);
    trend.SetValueUnit(1, 0, false);
    trend.SetDataCount(4);
    LineSetMap map;
    map.AddSets({26});
    map.Resize(4);
    const auto minutes = Prices({10000, 10010, 10020, 10030});
    TrendDataRecord r = Block(minutes, 0, 10000);
    r.arrays = 3;
    r.pArrays[2] = &map;
    trend.SetTrendData(r, nullptr, &view);
    EXPECT_EQ(trend.GetMaxDeviation(), 30) << "an empty map leaves the prices in charge";
    map.FindSet(26)->values = {10000, 10100, 10200, 10400};
    trend.SetTrendData(r, nullptr, &view);
    EXPECT_EQ(trend.GetMaxDeviation(), 400);
    QImage image = paintertest::BlackImage(480, 200);
    plat::Dc dc{image};
    trend.Draw(&dc, nullptr);
    EXPECT_TRUE(AnyOf(image, kFigureRect, 0xD0C800));
    EXPECT_FALSE(AnyOf(image, kFigureRect, ColorOf("均线")));
}

// --- the overlays ---

TEST_F(IntradayFigures, AnOverlaySpansItsOwnPreviousCloseOrTheSharedStep)
{
    CDrawTStockTrendAdd overlay(plat::Rect{}, plat::Rect{}, 0);
    Place(overlay);
    overlay.SetValueUnit(1, 0, false);
    const auto minutes = Prices({8000, 8200, 0, 0, 8100});
    double shared = 0.0;
    overlay.SetTrendData(Block(minutes, 0, 8000), &shared, &view);
    std::int32_t top = 0, bottom = 0;
    double step = 0.0;
    overlay.GetOverlayRange(&top, &bottom, &step);
    EXPECT_EQ(top, 8200);
    EXPECT_EQ(bottom, 7800) << "around its own previous close";
    CKtDrawObj page;
    page.AddStyle(kPageStyleMultiDay);
    overlay.SetParent(&page);
    double pageStep = 0.1;
    overlay.SetPageStep(&pageStep);
    overlay.GetOverlayRange(&top, &bottom, &step);
    EXPECT_EQ(step, 0.1);
    EXPECT_EQ(top, 8000) << "the multi-day page's step per row";
    overlay.SetParent(nullptr);

    // Slots left at price 0 break the line.
    overlay.SetColorEntry(GetPublicData()->FindColorEntry("指标线8"));
    QImage image = paintertest::BlackImage(480, 200);
    plat::Dc dc{image};
    overlay.Draw(&dc, nullptr);
    const plat::Color c = ColorOf("指标线8");
    EXPECT_TRUE(AnyOf(image, {overlay.GetBarXAbs(0), 0, overlay.GetBarXAbs(1) + 1, 200}, c));
    EXPECT_FALSE(AnyOf(image, {overlay.GetBarXAbs(2) + 1, 0, overlay.GetBarXAbs(4) - 1, 200}, c));
}

TEST_F(IntradayFigures, SelectingAnOverlayByItsName)
{
    CDrawTStockTrendAdd first(plat::Rect{}, plat::Rect{}, 0), second(plat::Rect{}, plat::Rect{}, 0),
        elsewhere(plat::Rect{}, plat::Rect{}, 0);
    for (CDrawTStockTrendAdd* o : {&first, &second, &elsewhere})
        Place(*o);
    first.SetIndex(0);
    second.SetIndex(1);
    elsewhere.SetIndex(1);  // the same index on another page
    CDrawTStockTrendAdd::SetSelectedIndex(0);
    const plat::Rect title = second.GetLinear()->GetTitleRect();
    const std::uint32_t packed = (60u << 16) | 100u;
    EXPECT_EQ(second.HitTitle(packed, 99, title.top + 5), 0);
    EXPECT_EQ(CDrawTStockTrendAdd::GetSelectedIndex(), 0) << "a miss keeps the index";
    EXPECT_EQ(second.HitTitle(packed, 120, title.top + 5), 1);
    EXPECT_TRUE(second.IsSelected());
    EXPECT_TRUE(elsewhere.IsSelected()) << "every page marks that index";
    EXPECT_FALSE(first.IsSelected());
    CDrawTStockTrendAdd::SetSelectedIndex(-1);
    for (CDrawTStockTrendAdd* o : {&first, &second, &elsewhere})
        EXPECT_FALSE(o->IsSelected());
    EXPECT_EQ(first.OnLButtonDown(0, 120, title.top + 5, &view), false);
}

// --- the info-window figure ---

TEST_F(IntradayFigures, TheInfoWindowFrameAndItsRecordedRectangle)
{
    const plat::Rect rect{20, 30, 220, 130};
    auto news = std::make_unique<CDrawNewsInfo>(plat::Rect{}, plat::Rect{}, 0x88080);
    news->SetView(&view);
    QImage image = paintertest::BlackImage(300, 200);
    plat::Dc dc{image};
    news->Draw(&dc, nullptr);
    EXPECT_EQ(view.ObjectRects().FindChild(news->GetObjectId()), nullptr) << "an empty rectangle records nothing";
    EXPECT_FALSE(AnyOf(image, {0, 0, 300, 200}, 0x000080));
    news->SetRect(&rect, &view);
    news->Draw(&dc, nullptr);
    const plat::Rect* recorded = view.ObjectRects().FindChild(news->GetObjectId());
    ASSERT_NE(recorded, nullptr);
    const plat::Rect* m = news->GetLinear()->GetMarginRef();
    const int left = rect.left + m->left, right = rect.right - m->right;
    EXPECT_EQ(*recorded, (plat::Rect{left, rect.top, right, rect.bottom}));
    EXPECT_EQ(paintertest::PixelAt(image, left - 1, rect.top - 1), 0x000080u);
    EXPECT_EQ(paintertest::PixelAt(image, right, rect.bottom), 0x000080u);
    EXPECT_EQ(paintertest::PixelAt(image, (left + right) / 2, rect.top - 1), 0x000080u);
    news->Release();
    EXPECT_EQ(view.ObjectRects().FindChild(news->GetObjectId()), nullptr) << "release removes the rectangle";
}

// --- offscreen renders of a stock day ---

TEST_F(IntradayFigures, AStockDayRenders)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    ASSERT_NE(stock, nullptr);
    CKtDrawObj page;
    page.SetStockInfo(stock);
    const int n = 120;
    std::vector<TrendMinute> minutes;
    std::vector<std::int32_t> averages, volumes, buy, sell;
    for (int i = 0; i < n; ++i) {
        const std::int32_t p = 10000 + std::int32_t(80 * std::sin(i / 12.0));
        minutes.push_back(TrendMinute{p});
        averages.push_back(10000 + std::int32_t(30 * std::sin(i / 20.0)));
        volumes.push_back(100 + (i * 37) % 400);
        buy.push_back(5000 + 40 * i);
        sell.push_back(6000 + 20 * (i % 50));
    }
    QImage image = paintertest::BlackImage(480, 520);
    plat::Dc dc{image};

    CDrawTStockTrend trend(plat::Rect{}, plat::Rect{}, 0);
    trend.SetParent(&page);
    Place(trend, {0, 0, 480, 200});
    trend.SetValueUnit(1000, 2, false);
    TrendDataRecord t = Block(minutes, 0, stock->preClose);
    t.arrays = 2;
    t.pArrays[1] = averages.data();
    trend.SetTrendData(t, nullptr, &view);
    trend.Draw(&dc, nullptr);

    CDrawTVolume volume(plat::Rect{}, plat::Rect{}, 0x88080);
    volume.SetParent(&page);
    Place(volume, {0, 200, 480, 300}, 4);
    TrendDataRecord v = Block(volumes);
    v.arrays = 2;
    v.pArrays[1] = minutes.data();
    volume.SetVolumeData(v, &view);
    volume.Draw(&dc, nullptr);

    CDrawTBuySellPower power(plat::Rect{}, plat::Rect{});
    Place(power, {0, 300, 480, 400}, 4);
    TrendDataRecord b = Block(buy);
    b.arrays = 2;
    b.pArrays[1] = sell.data();
    power.SetPowerData(b, &view);
    power.Draw(&dc, nullptr);

    CDrawNewsInfo news(plat::Rect{}, plat::Rect{}, 0x88080);
    news.SetView(&view);
    const plat::Rect newsRect{10, 420, 470, 510};
    news.SetRect(&newsRect, &view);
    news.Draw(&dc, nullptr);
    image.save(QString::fromStdString(std::string(ORVEX_BINARY_DIR) + "/tests/intraday-stock-day.png"));

    EXPECT_TRUE(AnyOf(image, {0, 0, 480, 200}, ColorOf("分时图, 价格线")));
    EXPECT_TRUE(AnyOf(image, {0, 0, 480, 200}, 0x54FFFF)) << "the average line";
    EXPECT_TRUE(AnyOf(image, {0, 200, 480, 300}, ColorOf("成交量涨")));
    EXPECT_TRUE(power.DrewBars());
    EXPECT_TRUE(AnyOf(image, {0, 300, 480, 400}, ColorOf("买卖力道之买量")));
    EXPECT_TRUE(AnyOf(image, {0, 300, 480, 400}, ColorOf("下跌"))) << "negative differences";
    EXPECT_EQ(paintertest::PixelAt(image, newsRect.left - 1, newsRect.top - 1), 0x000080u);
}

// --- a formula put on the intraday figures ---

constexpr plat::Color kFormulaLine = plat::rgb(250, 20, 200);

// One drawn line over every minute slot, rising from low to high.
void PutFormula(CDrawTechKLine& figure, double low, double high)
{
    CTechAnalysisObj* object = figure.EnsureTechAnalysisObj();
    object->SetValueLength(figure.GetDataCount());
    formula::CLineProperty* line = object->AddLine();
    line->name = "F";
    line->lineFlags = 0x200000;
    line->colour = std::uint32_t(kFormulaLine);
    line->AllocSeries(object->GetValueLength());
    for (int i = 0; i < line->count; ++i)
        line->series[i] = formula::DoubleValue(low + (high - low) * i / std::max(line->count - 1, 1));
}

TEST_F(IntradayFigures, AFormulaOnTheFiguresDrawsInPlaceOfTheirOwnLines)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    ASSERT_NE(stock, nullptr);
    auto page = MakePage(stock);
    const int n = 120;
    std::vector<TrendMinute> minutes;
    std::vector<std::int32_t> volumes, buy, sell;
    for (int i = 0; i < n; ++i) {
        minutes.push_back(TrendMinute{10000 + std::int32_t(80 * std::sin(i / 12.0))});
        volumes.push_back(100 + (i * 37) % 400);
        buy.push_back(5000 + 40 * i);
        sell.push_back(6000 + 20 * (i % 50));
    }
    QImage image = paintertest::BlackImage(480, 400);
    plat::Dc dc{image};

    CDrawTStockTrend trend(plat::Rect{}, plat::Rect{}, 0);
    trend.SetParent(page.get());
    Place(trend, {0, 0, 480, 200});
    trend.SetTrendData(Block(minutes, 0, stock->preClose), nullptr, &view);
    PutFormula(trend, 9.0, 11.0);
    trend.Draw(&dc, nullptr);

    CDrawTVolume volume(plat::Rect{}, plat::Rect{}, 0x88080);
    volume.SetParent(page.get());
    Place(volume, {0, 200, 480, 300}, 4);
    TrendDataRecord v = Block(volumes);
    v.arrays = 2;
    v.pArrays[1] = minutes.data();
    volume.SetVolumeData(v, &view);
    PutFormula(volume, 0.0, 50.0);
    volume.Draw(&dc, nullptr);

    CDrawTBuySellPower power(plat::Rect{}, plat::Rect{});
    power.SetParent(page.get());
    Place(power, {0, 300, 480, 400}, 4);
    TrendDataRecord b = Block(buy);
    b.arrays = 2;
    b.pArrays[1] = sell.data();
    power.SetPowerData(b, &view);
    PutFormula(power, -5.0, 5.0);
    power.Draw(&dc, nullptr);
    image.save(QString::fromStdString(std::string(ORVEX_BINARY_DIR) + "/tests/intraday-formulas.png"));

    for (const plat::Rect& band : {plat::Rect{0, 0, 480, 200}, plat::Rect{0, 200, 480, 300}, plat::Rect{0, 300, 480, 400}})
        EXPECT_TRUE(AnyOf(image, band, kFormulaLine)) << band.top;
    EXPECT_FALSE(AnyOf(image, {0, 0, 480, 200}, ColorOf("分时图, 价格线"))) << "the formula replaces the price line";
    EXPECT_FALSE(AnyOf(image, {0, 200, 480, 300}, ColorOf("成交量涨"))) << "and the volume bars";
    EXPECT_FALSE(power.DrewBars());

    // Without a page the formula has no scale: nothing of it is drawn.
    QImage bare = paintertest::BlackImage(480, 200);
    plat::Dc bareDc{bare};
    CDrawTVolume orphan(plat::Rect{}, plat::Rect{}, 0x88080);
    Place(orphan, {0, 0, 480, 100}, 4);
    PutFormula(orphan, 0.0, 50.0);
    orphan.Draw(&bareDc, nullptr);
    EXPECT_FALSE(AnyOf(bare, {0, 0, 480, 200}, kFormulaLine));
}

TEST_F(IntradayFigures, TheFiguresGiveThePainterTheirScaleTextColours)
{
    CDrawTVolume volume(plat::Rect{}, plat::Rect{}, 0x88080);
    EXPECT_EQ(volume.GetLinear()->GetScaleTextColor().crColor, ColorOf("成交量横坐标文本"));
    CDrawTBuySellPower power(plat::Rect{}, plat::Rect{});
    EXPECT_EQ(power.GetLinear()->GetScaleTextColor().crColor, ColorOf("买卖力道纵坐标文本"));
    CDrawTVolumeRatio ratio(plat::Rect{}, plat::Rect{});
    EXPECT_EQ(ratio.GetLinear()->GetScaleTextColor().crColor, ColorOf("量比纵坐标文本"));
}

TEST_F(IntradayFigures, TheForwardedOptionShowsOrHidesTheNewsWindow)
{
    CDrawNewsInfo news(plat::Rect{}, plat::Rect{}, 0x88080);
    news.SetView(&view);
    const plat::Rect rect{10, 10, 200, 100};
    news.SetRect(&rect, &view);
    CKtDrawObj& base = news;
    base.ForwardOption(0);
    EXPECT_TRUE(news.IsWindowShown());
    base.ForwardOption(1);
    EXPECT_FALSE(news.IsWindowShown());
}

} // namespace
