// Cursor texts of the intraday page: the calendar date of night-session positions.
#include "chart/intraday/IntradayTestSupport.h"

#include "common/DateHelpers.h"

#include <regex>

namespace stocktrendcursor_local {

using namespace intradaytest;

class TrendCursor : public IntradayFixture {
protected:
    void SetUp() override
    {
        IntradayFixture::SetUp();
        // Sessions from 21:00 to midnight and on to 02:30; 0x5900 trades into the weekend, 0x4180
        // has a long break, 0x4100 neither.
        for (std::uint16_t market : {std::uint16_t(0x5900), std::uint16_t(0x4180), std::uint16_t(0x4200)}) {
            instrtest::WireType t{"夜盘", std::uint16_t(market + 1), 1, 0, 1000, 330};
            t.periods = {{1260, 1440}, {0, 150}};
            ASSERT_NE(instrtest::Load(instrtest::WireMarket("夜盘" + std::to_string(market), market, kDate, 1, {t},
                                                            {{"合约", std::uint16_t(market + 1), "N1", 3000, 0}})),
                      nullptr);
        }
    }
    static std::int32_t DateOf(std::int64_t t)
    {
        const MarketDateTime p = MarketTimeToParts(t);
        return p.year * 10000 + p.month * 100 + p.day;
    }
};

TEST_F(TrendCursor, NightSessionDatesByMarket)
{
    struct Case {
        std::uint16_t market;
        std::int32_t date;
        int index;
        std::int32_t expected;
    };
    // 2024-01-08 is a Monday, 2024-01-10 a Wednesday.
    const Case cases[] = {
        {0x5901, 20240108, 10, 20240105},   // evening: the Friday before
        {0x5901, 20240108, 200, 20240106},  // after midnight: the Saturday
        {0x5901, 20240110, 10, 20240109},   // evening: the day before
        {0x5901, 20240110, 200, 20240110},
        {0x4181, 20240108, 10, 20240105},   // long break: Monday's evening is Friday's
        {0x4181, 20240110, 10, 20240109},
        {0x4181, 20240110, 200, 20240110},
        {0x4201, 20240110, 10, 20240110},   // neither: the evening stays
        {0x4201, 20240110, 200, 20240111},  // after midnight the next day
    };
    for (const Case& c : cases) {
        StockUserInfo* stock = Stock(c.market, "N1");
        ASSERT_NE(stock, nullptr) << std::hex << c.market;
        auto page = MakePage(stock);
        const std::int64_t t =
            MarketTimeFromParts(c.date / 10000, c.date / 100 % 100, c.date % 100, 0, 0, 0);
        EXPECT_EQ(DateOf(page->AdjustNightSessionDate(t, c.index)), c.expected)
            << std::hex << c.market << std::dec << " " << c.date << " " << c.index;
    }
}

TEST_F(TrendCursor, TickTimesShowSeconds)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = MakePage(stock, 0x3000 | kTrendStyleTick);
    page->SetTickCount(0);
    Deliver(*page, TickAnswer(page->GetHandle(), stock->key, 1000), &view);
    ASSERT_EQ(page->GetFilled(), 300);
    struct Case {
        int index, kind;
        const char* pattern;
    };
    const Case cases[] = {
        {0, 1, R"(\d\d/\d\d-\d\d:\d\d:00)"},
        {1, 1, R"(\d\d/\d\d-\d\d:\d\d:15)"},
        {3, 0, R"(\d{8}45)"},
        {2, 2, R"(\d\d:\d\d)"},
        {300, 1, ""},  // beyond the filled ticks
        {-1, 1, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        const std::string text = page->FormatTime(&out, c.index, {}, c.kind);
        EXPECT_TRUE(std::regex_match(text, std::regex(c.pattern))) << c.index << " " << c.kind << " " << text;
        EXPECT_EQ(out, text);
    }
    // The tick's date-time carries its seconds.
    EXPECT_EQ(MarketTimeToParts(page->MinuteToDateTime(1)).second, 15);
    EXPECT_EQ(page->MinuteToDateTime(300), 0);
    EXPECT_EQ(page->MinuteToDateTime(-1), 0);
}

TEST_F(TrendCursor, MultiDayAxisTextsShowTheDateNearTheDaysEdges)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = MakePage(stock, 0x3000 | kTrendStyleMultiDay);
    const int d = page->GetDayMinutes();
    ASSERT_GT(d, 20);
    struct Case {
        int position;
        bool dated;
    };
    const Case cases[] = {{2, true}, {d / 10, true}, {d / 10 + 1, false}, {d / 2, false}, {d - d / 10, true},
                          {d - 1, true}};
    for (const Case& c : cases) {
        const std::string text = page->FormatTime(nullptr, c.position, {}, 2);
        if (c.dated)
            EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d\d/\d\d)"))) << c.position << " " << text;
        else
            EXPECT_EQ(text, "") << c.position;
    }
}

} // namespace stocktrendcursor_local
