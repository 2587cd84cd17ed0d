// Pushed updates of the intraday page: minute pushes and real-time quote pushes on a loaded day.
#include "chart/objects/InfoPushDecoder.h"
#include "chart/intraday/IntradayTestSupport.h"

#include "chart/figures/TechAnalysisObj.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTVolume.h"
#include "formula/engine/Expression.h"

#include "common/BusyCounterGuard.h"
#include "info/InfoIndexSubList.h"
#include "common/instruments/HongKongDelay.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/TickAnswers.h"

#include <cmath>
#include <cstring>

namespace stocktrendpush_local {

using namespace intradaytest;

// A minute push (0x0A06): header, one record of the code with `entries` entries (count `claimed`).
std::vector<std::uint8_t> MinutePush(const CodeInfo& code, int minute, std::int32_t price, std::uint32_t volume,
                                     int claimed = 1, int entries = 1)
{
    std::vector<std::uint8_t> b(20 + 12 + 24 * std::size_t(entries), 0);
    Put16(b, 0, 0x0A06);
    Put32(b, 16, 1);
    code.toBytes(b.data() + 20);
    Put32(b, 28, std::uint32_t(claimed));
    Put16(b, 32, std::uint16_t(minute));
    Put32(b, 36, std::uint32_t(price));
    Put32(b, 40, volume);
    return b;
}

struct Push {
    int minute = 0;
    std::int32_t latest = 0;
    std::uint32_t volume = 0;
    std::int32_t open = 0, high = 0, low = 0;
    int second = 0;
};

// A real-time push (0x0A01) with one item of the code; `cut` bytes are taken off its end.
std::vector<std::uint8_t> QuotePush(const CodeInfo& code, const Push& q, std::size_t cut = 0)
{
    const std::size_t size = 32 + std::size_t(RealTimeRecordSize(&code));
    std::vector<std::uint8_t> b(20 + size, 0);
    Put16(b, 0, 0x0A01);
    Put32(b, 16, 1);
    code.toBytes(b.data() + 20);
    Put16(b, 28, std::uint16_t(q.minute));
    Put16(b, 30, std::uint16_t(q.second));
    Put32(b, 52, std::uint32_t(q.open));
    Put32(b, 56, std::uint32_t(q.high));
    Put32(b, 60, std::uint32_t(q.low));
    Put32(b, 64, std::uint32_t(q.latest));
    Put32(b, 68, q.volume);
    b.resize(b.size() - cut);
    return b;
}

class TrendPushes : public IntradayFixture {
protected:
    void Load(std::uint16_t market, const char* code, std::uint32_t style = 0x3000)
    {
        stock = Stock(market, code);
        ASSERT_NE(stock, nullptr);
        page = MakePage(stock, style);
    }
    // Minutes 0 to 2: 300, 200 and 200 traded at 10010, 10020 and 10030.
    void LoadDay(const std::vector<Item>& items = {{10010, 300}, {10020, 500}, {10030, 700}})
    {
        Deliver(*page, TrendAnswer(0x0E06, page->GetHandle(), stock->key, {0, 10100, 9900, 10030, 700}, items, kDate),
                &view);
        ASSERT_EQ(page->GetFilled(), int(items.size()));
    }
    void Send(const std::vector<std::uint8_t>& bytes) { Deliver(*page, bytes, &view); }
    struct State {
        int filled;
        std::vector<std::int32_t> prices, volumes, averages;
        double total, amount;
        bool operator==(const State&) const = default;
    };
    State Snapshot() const
    {
        State s{page->GetFilled(), {}, {}, {}, page->GetLastTotal(), page->GetAmount()};
        for (std::size_t i = 0; i < page->Minutes().size(); ++i) {
            s.prices.push_back(page->Minutes()[i].price);
            s.volumes.push_back(page->Volumes()[i]);
            s.averages.push_back(page->AvgPrices()[i]);
        }
        return s;
    }

    StockUserInfo* stock = nullptr;
    std::unique_ptr<CCutStockTrend> page;
};

TEST_F(TrendPushes, AMinutePushOpensItsMinuteAndCopiesTheSkippedOnes)
{
    Load(0x1101, "600000");
    LoadDay();
    const std::int32_t average2 = page->AvgPrices()[2];
    Send(MinutePush(stock->key, 5, 10100, 50));
    ASSERT_EQ(page->GetFilled(), 6);
    for (int i : {3, 4}) {
        EXPECT_EQ(page->Minutes()[std::size_t(i)].price, 10030) << i;
        EXPECT_EQ(page->Volumes()[std::size_t(i)], 0) << i;
        EXPECT_EQ(page->AvgPrices()[std::size_t(i)], average2) << i;
    }
    EXPECT_EQ(page->Minutes()[5].price, 10100);
    EXPECT_EQ(page->Volumes()[5], 50);
    EXPECT_DOUBLE_EQ(page->GetLastTotal(), 750.0);
    // (7013000 + 505000) / 750
    EXPECT_EQ(page->AvgPrices()[5], 10024);
    // An earlier minute goes to the running one, adding its volume.
    Send(MinutePush(stock->key, 1, 10200, 10));
    EXPECT_EQ(page->GetFilled(), 6);
    EXPECT_EQ(page->Minutes()[5].price, 10200);
    EXPECT_EQ(page->Volumes()[5], 60);
    EXPECT_EQ(page->Minutes()[1].price, 10020);
}

TEST_F(TrendPushes, AMinutePushWithoutPriceOpensACopy)
{
    Load(0x1101, "600000");
    LoadDay();
    Send(MinutePush(stock->key, 4, 0, 0));
    ASSERT_EQ(page->GetFilled(), 5);
    EXPECT_EQ(page->Minutes()[3].price, 10030);
    EXPECT_EQ(page->Minutes()[4].price, 10030);
    EXPECT_EQ(page->Volumes()[4], 0);
}

TEST_F(TrendPushes, TwoQuotePushesInOneMinuteAddBothDifferences)
{
    Load(0x1101, "600000");
    LoadDay();
    Send(QuotePush(stock->key, {2, 10040, 760}));
    EXPECT_EQ(page->Volumes()[2], 260);
    Send(QuotePush(stock->key, {2, 10045, 800}));
    EXPECT_EQ(page->GetFilled(), 3);
    EXPECT_EQ(page->Minutes()[2].price, 10045);
    EXPECT_EQ(page->Volumes()[2], 300);
    EXPECT_DOUBLE_EQ(page->GetLastTotal(), 800.0);
    // (7013000 + 10040 x 60 + 10045 x 40) / 800 = 10021.5
    EXPECT_EQ(page->AvgPrices()[2], 10022);
    EXPECT_EQ(BusyCounter(), 0) << "the push counter is released";
    ASSERT_FALSE(view.invalidations.empty());
    EXPECT_EQ(view.invalidations.back().object, page.get());
}

TEST_F(TrendPushes, ACumulativeVolumeBelowTheTotalGivesNoVolume)
{
    Load(0x1101, "600000");
    LoadDay();
    Send(QuotePush(stock->key, {2, 10040, 600}));
    EXPECT_EQ(page->Volumes()[2], 200);
    EXPECT_DOUBLE_EQ(page->GetLastTotal(), 700.0);
    Send(QuotePush(stock->key, {3, 10050, 650}));
    EXPECT_EQ(page->GetFilled(), 4);
    EXPECT_EQ(page->Volumes()[3], 0);
    EXPECT_DOUBLE_EQ(page->GetLastTotal(), 700.0);
}

TEST_F(TrendPushes, TheRunningPriceMeanAddsThePreviousAverageForSkippedMinutes)
{
    struct Case {
        int minute;
        std::int32_t average;
    };
    // Price sum of the day: 30030 over minutes 0 to 2; the last average 10020.
    const Case cases[] = {
        {3, (30030 + 10040) / 4},          // the next minute adds its own price
        {4, (30030 + 2 * 10040) / 5},      // two minutes on: still the price
        {5, (30030 + 3 * 10020) / 6},      // three on: the previous average for each
    };
    for (const Case& c : cases) {
        Load(0x1101, "600000");
        LoadDay({{10000, 0}, {10010, 0}, {10020, 0}});
        Send(QuotePush(stock->key, {c.minute, 10040, 0}));
        ASSERT_EQ(page->GetFilled(), c.minute + 1) << c.minute;
        EXPECT_EQ(page->AvgPrices()[std::size_t(c.minute)], c.average) << c.minute;
    }
}

TEST_F(TrendPushes, PushesThatChangeNothing)
{
    struct Case {
        const char* name;
        std::uint16_t market;
        const char* code;
        std::uint32_t style;
        bool otherCode;
        std::size_t cut;
    };
    const Case cases[] = {
        {"another instrument", 0x1101, "600000", 0x3000, true, 0},
        {"dated page", 0x1101, "600000", 0x3000 | kTrendStyleDated, false, 0},
        {"record cut short", 0x1101, "600000", 0x3000, false, 1},
    };
    for (const Case& c : cases) {
        Load(c.market, c.code, c.style);
        LoadDay();
        const State before = Snapshot();
        const CodeInfo code = c.otherCode ? Stock(0x1101, "600004")->key : stock->key;
        Send(QuotePush(code, {5, 10100, 900}, c.cut));
        std::vector<std::uint8_t> minute = MinutePush(code, 5, 10100, 50);
        minute.resize(minute.size() - c.cut);
        Send(minute);
        EXPECT_TRUE(Snapshot() == before) << c.name;
        EXPECT_EQ(BusyCounter(), 0) << c.name;
    }
    // A minute record claiming two entries with one present is not read.
    Load(0x1101, "600000");
    LoadDay();
    const State before = Snapshot();
    Send(MinutePush(stock->key, 5, 10100, 50, 2, 1));
    EXPECT_TRUE(Snapshot() == before);
    // An unloaded day takes no push.
    Load(0x1101, "600000");
    Send(QuotePush(stock->key, {1, 10100, 900}));
    Send(MinutePush(stock->key, 1, 10100, 50));
    EXPECT_EQ(page->GetFilled(), 0);
}

TEST_F(TrendPushes, AHongKongInstrumentTakesPushesOnlyInRealTime)
{
    struct Case {
        int delay;  // minutes of the Hong Kong quotes' delay, 0 for real time
        int filled;
        std::int32_t latest;
        std::int32_t volume;  // of the running minute
    };
    // Minutes 0 and 1 are answered with 300 and 500 (a Hong Kong day counts each minute's own);
    // the minute push opens minute 4 (2 and 3 copied) with 50, the quote push's total of 900
    // adds 900 - 850 into it at 60200.
    const Case cases[] = {
        {15, 2, 60010, 500},
        {0, 5, 60200, 100},
    };
    for (const Case& c : cases) {
        SetHongKongQuoteDelay(c.delay);
        Load(0x2101, "00005");
        Deliver(*page, TrendAnswer(0x0E06, page->GetHandle(), stock->key, {0, 60100, 59900, 60000, 700},
                                   {{60000, 300}, {60010, 500}}, kDate),
                &view);
        ASSERT_EQ(page->GetFilled(), 2);
        Send(MinutePush(stock->key, 4, 60100, 50));
        Send(QuotePush(stock->key, {4, 60200, 900}));
        const std::size_t last = std::size_t(page->GetFilled() - 1);
        EXPECT_EQ(page->GetFilled(), c.filled) << c.delay;
        EXPECT_EQ(page->Minutes()[last].price, c.latest) << c.delay;
        EXPECT_EQ(page->Volumes()[last], c.volume) << c.delay;
    }
    SetHongKongQuoteDelay(0);
}

TEST_F(TrendPushes, FuturesTakeTheirHolding)
{
    Load(0x4100, "IF00");
    Deliver(*page, TrendAnswer(0x0E06, page->GetHandle(), stock->key, {0, 3100, 2900, 3000, 70},
                               {{3000, 30}, {3010, 50}}, kDate),
            &view);
    ASSERT_EQ(page->GetFilled(), 2);
    std::vector<std::uint8_t> push = QuotePush(stock->key, {2, 3020, 80});
    Put32(push, 52 + 20, 777);
    Send(push);
    ASSERT_EQ(page->GetFilled(), 3);
    EXPECT_EQ(page->Holdings()[2], 777);
    EXPECT_EQ(page->Volumes()[2], 30);
    Send(QuotePush(stock->key, {3, 3030, 90}));
    EXPECT_EQ(page->Holdings()[3], 777) << "a zero holding repeats the previous minute's";
}

// A future's quote block carries its previous settlement at 40 and its previous close at 92; a
// share's has its third bid and its fourth ask's volume there, which never become its close.
TEST_F(TrendPushes, OnlyAFuturesPushCarriesAPreviousClose)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        std::int32_t at40, at92;
        std::int32_t close;
    } cases[] = {
        {0x4100, "IF00", 3005, 2995, 2995},
        {0x1101, "600000", 9980, 34800, 10000},
    };
    for (const Case& c : cases) {
        Load(c.market, c.code);
        LoadDay();
        const std::int32_t before = page->GetStock()->preClose;
        std::vector<std::uint8_t> push = QuotePush(stock->key, {3, 10040, 800});
        Put32(push, 52 + 40, std::uint32_t(c.at40));
        Put32(push, 52 + 92, std::uint32_t(c.at92));
        Send(push);
        EXPECT_EQ(page->GetStock()->preClose, c.market == 0x1101 ? before : c.close) << c.code;
        EXPECT_NE(page->GetStock()->preClose, 34800) << c.code;
    }
}

TEST_F(TrendPushes, PushedInfoDataGoThroughTheDecoder)
{
    Load(0x1101, "600000");
    LoadDay();
    int calls = 0;
    SetInfoPushDecoder([&](const std::uint8_t*, int, InfoIndexSubList* list) {
        ++calls;
        list->days.push_back({kDate, {}});
        return true;
    });
    struct Case {
        std::uint16_t type;
        int serialStep;
        bool taken;
    };
    const Case cases[] = {{0x0103, 0, true}, {0x0104, 0, false}, {0x0203, 0, false}, {0x0113, 1, false}};
    const std::uint8_t asked = charttest::AskWithInfoPath(*page, view);
    for (const Case& c : cases) {
        calls = 0;
        std::vector<std::uint8_t> b(24, 0);
        Put16(b, 0, c.type);
        b[2] = std::uint8_t(asked + c.serialStep);
        CommEventRecord record;
        record.word4 = 4;
        record.total = record.received = int(b.size());
        record.data = b.data();
        page->OnDataNotify(&record, &view);
        EXPECT_EQ(calls, c.taken ? 1 : 0) << std::hex << c.type;
    }
    ASSERT_NE(page->GetInfoList(), nullptr);
    EXPECT_EQ(page->GetInfoList()->days.size(), 1u);
    SetInfoPushDecoder(nullptr);
}

TEST_F(TrendPushes, ATickPushSlidesTheWindow)
{
    Load(0x1101, "600000", 0x3000 | kTrendStyleTick);
    page->SetTickCount(0);
    Send(TickAnswer(page->GetHandle(), stock->key, 1000));
    ASSERT_EQ(page->GetFilled(), 300);
    const std::int32_t second = page->Minutes()[1].price;
    Send(QuotePush(stock->key, {250, 20000, 0, 0, 0, 0, 5}));
    EXPECT_EQ(page->GetFilled(), 300);
    EXPECT_EQ(page->Minutes()[0].price, second);
    EXPECT_EQ(page->Minutes()[299].price, 20000);
    EXPECT_EQ(page->Minutes()[299].stamp, 25005);
    // The same tick again is dropped.
    const State before = Snapshot();
    Send(QuotePush(stock->key, {250, 20000, 0, 0, 0, 0, 5}));
    EXPECT_TRUE(Snapshot() == before);
}

// The stand-in's minute pushes open each minute with its own volume of its first second, and
// the quote push of its last second brings it to its close: three minutes pushed so on a day
// loaded up to minute 9 carry the seeded minutes' prices and volumes, and the day's total runs on
// with them. (A minute push once carried its minute's whole volume at its first second.)
TEST_F(TrendPushes, TheStandInsMinutePushesAddTheirMinutesVolumes)
{
    constexpr std::uint32_t kSeed = 3;
    Load(0x1101, "600000");
    std::vector<std::uint8_t> request = AnswerHead(28, 0x0E06, page->GetHandle(), stock->key);
    Put16(request, 20, 0x1101);
    std::memcpy(request.data() + 22, "600000", 6);
    std::vector<std::uint8_t> dayAnswer = quoteserver::IntradayAnswer(request, kSeed, 9, 59);
    ASSERT_GT(dayAnswer.size(), 24u);
    Put32(dayAnswer, 20, std::uint32_t(kDate));  // the trading day of the tables here
    Send(dayAnswer);
    ASSERT_EQ(page->GetFilled(), 10);
    const quoteserver::SeededDay day = quoteserver::IntradayDay(0x1101, "600000", kSeed);
    ASSERT_EQ(page->GetLastTotal(), double(day.minutes[9].total));
    std::vector<std::uint8_t> code(8, 0);
    stock->key.toBytes(code.data());
    for (int minute : {10, 11, 12}) {
        Send(quoteserver::MinutePush({code}, kSeed, minute));
        ASSERT_EQ(page->GetFilled(), minute + 1);
        Send(quoteserver::RunningQuotePush({code}, kSeed, minute, 59, 59));
        ASSERT_EQ(page->GetFilled(), minute + 1);
        EXPECT_EQ(page->Volumes()[std::size_t(minute)], day.minutes[std::size_t(minute)].volume) << minute;
        EXPECT_EQ(page->Minutes()[std::size_t(minute)].price, day.minutes[std::size_t(minute)].price) << minute;
    }
    EXPECT_EQ(page->GetLastTotal(), double(day.minutes[12].total));
}

// A Hong Kong share's pushes are the stand-in's tick pushes (0x0A06 as the minute push, each
// carrying the latest trade with the day's volume after it): a page kept open takes each
// minute's own volume from them, as a fresh answer gives it, never the day's total as a minute.
TEST_F(TrendPushes, TheStandInsHongKongTickPushesAddTheirMinutesVolumes)
{
    constexpr std::uint32_t kSeed = 3;
    // 10:30 on the share clock is Hong Kong's minute 30.
    constexpr int kClockMinute = 60;
    Load(0x2101, "00005");
    std::vector<std::uint8_t> request = AnswerHead(28, 0x0E06, page->GetHandle(), stock->key);
    Put16(request, 20, 0x2101);
    std::memcpy(request.data() + 22, "00005", 5);
    std::vector<std::uint8_t> dayAnswer = quoteserver::IntradayAnswer(request, kSeed, kClockMinute, 59);
    ASSERT_GT(dayAnswer.size(), 24u);
    Put32(dayAnswer, 20, std::uint32_t(kDate));
    Send(dayAnswer);
    ASSERT_EQ(page->GetFilled(), 31);
    const quoteserver::SeededDay day = quoteserver::IntradayDay(0x2101, "00005", kSeed);
    std::vector<std::uint8_t> code(8, 0);
    stock->key.toBytes(code.data());
    for (int minute : {31, 32}) {
        for (int second = 0; second < 60; ++second)
            Send(quoteserver::HongKongTickPush({code}, kSeed, kClockMinute + minute - 30, second));
        ASSERT_EQ(page->GetFilled(), minute + 1);
        EXPECT_EQ(page->Volumes()[std::size_t(minute)], day.minutes[std::size_t(minute)].volume) << minute;
        EXPECT_EQ(page->Minutes()[std::size_t(minute)].price, day.minutes[std::size_t(minute)].price) << minute;
    }
    EXPECT_EQ(page->GetLastTotal(), double(day.minutes[32].total));
}

// A formula on the price figure follows the day: put on before the minutes come, it is computed
// when they come, and each push (a new minute, then a new price in it) computes it again.
TEST_F(TrendPushes, AFormulaOnTheFigureIsComputedAgainOnEachPush)
{
    const FormulaTablesScope tables;
    {
        const std::unique_ptr<formula::CExpression> expression = CompiledFormula("TESTPUSHED", "A:C;B:MA(C,2);");
        ASSERT_NE(expression, nullptr);
        Load(0x1101, "600000");
        CDrawTStockTrend* figure = page->GetTrendFigure();
        ASSERT_NE(figure, nullptr);
        const CCutStockTrend::FormulaAttachRecord record{-9999, figure, expression.get()};
        page->AttachFormula(&record);
        CTechAnalysisObj* object = figure->GetTechAnalysisObj();
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->GetLineCount(), 2);
        // Line values of minutes 0 .. count - 1, back in the minutes' price units (the formulas
        // see yuan: 10010 is 10.01).
        const auto values = [&](int line, int count) {
            std::vector<long> out;
            const formula::CLineProperty* property = object->GetLine(line);
            for (int i = 0; property && property->series && i < std::min(count, property->count); ++i)
                out.push_back(std::lround(property->series[i].value * 1000));
            return out;
        };
        LoadDay();
        EXPECT_TRUE(object->IsValid());
        EXPECT_EQ(values(0, 3), (std::vector<long>{10010, 10020, 10030}));
        Send(MinutePush(stock->key, 3, 10100, 50));
        ASSERT_EQ(page->GetFilled(), 4);
        EXPECT_EQ(values(0, 4), (std::vector<long>{10010, 10020, 10030, 10100}));
        EXPECT_EQ(values(1, 4).at(3), (10030 + 10100) / 2);
        Send(QuotePush(stock->key, {3, 10200, 760}));
        ASSERT_EQ(page->Minutes()[3].price, 10200);
        EXPECT_EQ(values(0, 4).at(3), 10200);
        EXPECT_EQ(values(1, 4).at(3), (10030 + 10200) / 2);
        page->AttachFormula(&record);  // off again before the formula goes
    }
}

} // namespace stocktrendpush_local

namespace stocktrendpush_local {

// An indicator on the volume figure below the price follows the pushes as well: a pushed minute
// gives it one more value, a pushed price with more volume in that minute a new last value.
TEST_F(TrendPushes, AnIndicatorOnTheVolumeFigureFollowsThePushes)
{
    const FormulaTablesScope tables;
    {
        const std::unique_ptr<formula::CExpression> expression = CompiledFormula("TESTPUSHEDVOL", "A:VOL;B:MA(VOL,2);");
        ASSERT_NE(expression, nullptr);
        Load(0x1101, "600000");
        CDrawTVolume* figure = page->GetVolumeFigure();
        ASSERT_NE(figure, nullptr);
        const CCutStockTrend::FormulaAttachRecord record{-9999, figure, expression.get()};
        page->AttachFormula(&record);
        CTechAnalysisObj* object = figure->GetTechAnalysisObj();
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->GetLineCount(), 2);
        const auto values = [&](int line) {
            std::vector<double> out;
            const formula::CLineProperty* property = object->GetLine(line);
            for (int i = 0; property && property->series && i < property->count && i < page->GetFilled(); ++i)
                out.push_back(double{property->series[i].value});  // a copy: the records are packed
            return out;
        };
        LoadDay();
        ASSERT_EQ(values(0).size(), 3u);
        Send(MinutePush(stock->key, 3, 10100, 500));
        ASSERT_EQ(page->GetFilled(), 4);
        std::vector<double> vol = values(0);
        ASSERT_EQ(vol.size(), 4u);
        EXPECT_GT(vol[3], 0.0);
        EXPECT_NEAR(values(1).at(3), (vol[2] + vol[3]) / 2, 1e-6);
        const double before = vol[3];
        Send(QuotePush(stock->key, {3, 10200, 1500}));
        vol = values(0);
        ASSERT_EQ(vol.size(), 4u);
        EXPECT_NE(vol[3], before) << "the minute's volume grew with the pushed price";
        EXPECT_NEAR(values(1).at(3), (vol[2] + vol[3]) / 2, 1e-6);
        page->AttachFormula(&record);  // off again before the formula goes
    }
}

} // namespace stocktrendpush_local

namespace stocktrendpush_local {

// A formula's title on the figures of the page names its values at the cross cursor's minute as a
// K-line pane does: with the price's decimals, a volume formula's whole. The volume figure's own
// none named MACD's small values as 0, and its title stayed at one minute while the cursor moved.
TEST_F(TrendPushes, AFormulaTitleOnTheFiguresNamesItsValuesAtTheCursorWithThePricesDecimals)
{
    struct Case {
        const char* name;
        const char* text;
        bool onVolume;
        std::vector<std::string> shown;  // the title's value at minutes 1 and 2
    };
    const Case cases[] = {
        {"TESTTITLE", "A:C-10;", true, {"0.02", "0.03"}},
        {"TESTTITLE", "A:C-10;", false, {"0.02", "0.03"}},
        {"TESTVOLTITLE", "A:VOL/3;", true, {"1", "1"}},  // 2 hands / 3, whole
    };
    const FormulaTablesScope tables;
    for (const Case& c : cases) {
        const std::string where = std::string(c.text) + (c.onVolume ? " on the volume figure" : " on the price figure");
        const std::unique_ptr<formula::CExpression> expression = CompiledFormula(c.name, c.text);
        ASSERT_NE(expression, nullptr) << where;
        Load(0x1101, "600000");
        CDrawTechKLine* figure = c.onVolume ? static_cast<CDrawTechKLine*>(page->GetVolumeFigure())
                                            : static_cast<CDrawTechKLine*>(page->GetTrendFigure());
        ASSERT_NE(figure, nullptr);
        const CCutStockTrend::FormulaAttachRecord record{-9999, figure, expression.get()};
        page->AttachFormula(&record);
        LoadDay();
        const plat::Rect rect{0, 0, 640, 300};
        page->SetPageRect(&rect, &view, 0);
        QImage image = paintertest::BlackImage(640, 300);
        plat::Dc dc(image);
        std::vector<std::string> shown;
        for (int minute : {1, 2}) {
            page->MoveCrossCursor(minute, 100, &view);
            std::vector<std::string> texts;
            CKtLinear* painter = figure->GetLinear();
            ASSERT_NE(painter, nullptr);
            painter->SetTextProbe([&texts](int, int, const std::string& text, plat::Color) { texts.push_back(text); });
            page->Draw(&dc, nullptr);
            painter->SetTextProbe({});
            const auto label = std::find(texts.begin(), texts.end(), "A:");
            shown.push_back(label != texts.end() && label + 1 != texts.end() ? *(label + 1) : "no title");
        }
        EXPECT_EQ(shown, c.shown) << where;
        page->AttachFormula(&record);  // off again before the formula goes
    }
}

} // namespace stocktrendpush_local
