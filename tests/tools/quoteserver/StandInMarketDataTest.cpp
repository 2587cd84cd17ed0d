// The stand-in market's figures agree with each other: a history that stays near today's prices,
// a clock after which nothing trades, an index's breadth counted from its shares' table, one index
// under two codes, names of their own, the bond markets and the combined A-share ranking.
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Path.h"
#include "common/TextUtils.h"
#include "common/instruments/PinyinTable.h"
#include "platform/base/Text.h"
#include "tools/common/StandInClock.h"
#include "tools/pinyintable/PinyinTableText.h"
#include "tools/quoteserver/BookAnswers.h"
#include "tools/quoteserver/DetailAnswers.h"
#include "tools/quoteserver/FinanceAnswers.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/KLineAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"
#include "tools/quoteserver/RightPaneAnswers.h"

namespace standinmarketdatatest_local {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kSeed = 7;

std::uint16_t U16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }
std::int32_t I32(const Bytes& b, std::size_t at)
{
    return std::int32_t(std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
                        (std::uint32_t(b[at + 3]) << 24));
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

Bytes Code(std::uint16_t market, const std::string& code)
{
    Bytes image(8, 0);
    Put16(image, 0, market);
    std::copy(code.begin(), code.begin() + std::ptrdiff_t(std::min<std::size_t>(code.size(), 6)), image.begin() + 2);
    return image;
}

std::string Text(const Bytes& image)
{
    std::string text(image.begin() + 2, image.begin() + 8);
    text.erase(text.find_last_not_of(std::string(1, '\0')) + 1);
    return text;
}

std::vector<Bytes> TypeCodes(std::uint16_t type)
{
    std::vector<Bytes> codes = quoteserver::ListedExchangeCodes(type);
    std::erase_if(codes, [&](const Bytes& code) { return U16(code, 0) != type; });
    return codes;
}

Bytes QuoteList(const std::vector<Bytes>& codes, std::uint32_t tick, int clockMinute = -1)
{
    Bytes request(20, 0);
    Put16(request, 0, 0x0201);
    Put16(request, 16, std::uint16_t(codes.size()));
    for (const Bytes& code : codes)
        request.insert(request.end(), code.begin(), code.end());
    return quoteserver::QuoteListAnswer(request, kSeed, tick, clockMinute);
}

// The records of a list answer (from 20) or a push (count at 16, records from 20), by code.
struct Quote {
    std::uint16_t market = 0;
    std::int32_t prevClose = 0, high = 0, low = 0, last = 0;
    std::uint32_t volume = 0;
    int rising = 0, falling = 0, listed = 0;
};

std::map<std::string, Quote> Quotes(const Bytes& answer, std::size_t count, std::size_t extension = 24)
{
    std::map<std::string, Quote> out;
    std::size_t at = 20;
    for (std::size_t i = 0; i < count && at + 8 + extension <= answer.size(); ++i) {
        Quote q;
        q.market = U16(answer, at);
        const std::string code = Text(Bytes(answer.begin() + std::ptrdiff_t(at), answer.begin() + std::ptrdiff_t(at + 8)));
        if (extension == 24)
            q.prevClose = I32(answer, at + 24);
        const std::size_t body = at + 8 + extension;
        q.high = I32(answer, body + 4);
        q.low = I32(answer, body + 8);
        q.last = I32(answer, body + 12);
        q.volume = std::uint32_t(I32(answer, body + 16));
        const bool index = !quoteserver::HasStockBody(q.market);
        if (index) {
            q.rising = U16(answer, body + 24);
            q.falling = U16(answer, body + 26);
            q.listed = U16(answer, body + 28);
        }
        out[code] = q;
        at = body + (index ? 80 : 112);
    }
    return out;
}

// Every case runs at one moment: the seeded days follow the date.
class StandInMarketData : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(standin::SetClock("2026-12-29 02:00:00")); }
    void TearDown() override { standin::Clock() = {}; }
};

// The futures list the contracts of the months from the market's date on, named as the exchanges
// name them (they listed the contracts of January 2007 in 2027): a month's contract up to its
// 15th, then the next; copper and aluminium two months, rubber one, soybeans odd months, the index
// futures two months in one table and three quarter months after them in the other, the year
// turning over; and no list changes at a month's turn (the roads run across one).
TEST_F(StandInMarketData, TheFuturesListTheContractsOfTheMonthsFromTheMarketsDateOn)
{
    const struct {
        const char* moment;  // UTC
        std::uint16_t type;
        std::vector<std::string> codes;
    } cases[] = {
        {"2027-01-04 02:00", 0x4201, {"CU2701", "CU2702"}}, {"2027-01-04 02:00", 0x4203, {"RU2701"}},
        {"2027-01-04 02:00", 0x4101, {"A2701", "A2703"}},   {"2027-01-04 02:00", 0x4102, {"M2701"}},
        {"2027-01-04 02:00", 0x4901, {"IF2701", "IF2702"}}, {"2027-01-04 02:00", 0x4510, {"IF2703", "IF2706", "IF2709"}},
        {"2026-12-29 02:00", 0x4202, {"AL2701", "AL2702"}}, {"2026-12-29 02:00", 0x4101, {"A2701", "A2703"}},
        {"2026-12-29 02:00", 0x4510, {"IF2703", "IF2706", "IF2709"}},
        {"2027-11-15 02:00", 0x4201, {"CU2711", "CU2712"}}, {"2027-11-15 02:00", 0x4101, {"A2711", "A2801"}},
        {"2027-11-15 02:00", 0x4510, {"IF2803", "IF2806", "IF2809"}},
        {"2027-11-16 02:00", 0x4201, {"CU2712", "CU2801"}}, {"2027-11-16 02:00", 0x4102, {"M2801"}},
        // Friday 26 February and Monday 1 March list the same.
        {"2027-02-26 02:00", 0x4201, {"CU2703", "CU2704"}}, {"2027-03-01 02:00", 0x4201, {"CU2703", "CU2704"}},
        {"2027-02-26 02:00", 0x4510, {"IF2706", "IF2709", "IF2712"}},
        {"2027-03-01 02:00", 0x4510, {"IF2706", "IF2709", "IF2712"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.moment) + " type " + std::to_string(c.type));
        ASSERT_TRUE(standin::SetClock(c.moment));
        std::vector<std::string> codes;
        for (const Bytes& image : TypeCodes(c.type)) {
            codes.push_back(Text(image));
            // Its name is the variety's and the same month.
            const std::string name = quoteserver::ListedName(image.data());
            ASSERT_GE(name.size(), 4u);
            EXPECT_EQ(name.substr(name.size() - 4), codes.back().substr(codes.back().size() - 4)) << name;
        }
        EXPECT_EQ(codes, c.codes);
    }
}

// Walked back a thousand days, every share stays within its band around today's previous close:
// the turn at the band's edge ran the wrong way, and 600001 at 21 climbed past 3,000 in 2024.
TEST_F(StandInMarketData, AHistoryWalksBackInsideItsBand)
{
    for (const std::uint16_t type : {0x1101, 0x1201, 0x1102, 0x1103}) {
        for (const Bytes& code : TypeCodes(type)) {
            SCOPED_TRACE(Text(code));
            const std::vector<quoteserver::SeededDay> days =
                quoteserver::SeededHistory(type, Text(code), kSeed, quoteserver::kSeededHistoryDays);
            ASSERT_EQ(days.size(), std::size_t(quoteserver::kSeededHistoryDays));
            // Before an ex-rights day the band stands higher by the day's gap.
            std::int64_t anchor = days.front().prevClose;
            const std::vector<quoteserver::ExRightsEvent> events =
                quoteserver::SeededExRights(type, Text(code), days.front().prevClose);
            for (std::size_t k = 0; k < days.size(); ++k) {
                const quoteserver::SeededDay& day = days[k];
                // Half to twice the anchor, and a day's moves past it at most.
                EXPECT_GE(day.low, anchor * 40 / 100) << day.date;
                EXPECT_LE(day.high, anchor * 23 / 10) << day.date;
                for (const quoteserver::ExRightsEvent& e : events)
                    if (e.date == day.date && k + 1 < days.size())
                        anchor = anchor * days[k + 1].latest / day.prevClose;
            }
        }
    }
}

// Each market stands at its own sessions' minute: a share, a Shanghai future (09:00-11:30,
// 13:30-15:00) and a Hong Kong share (10:00-12:30, 14:30-16:00) read one clock time apart.
TEST_F(StandInMarketData, EachMarketReadsTheClockBySessionsOfItsOwn)
{
    using quoteserver::MarketPhase;
    constexpr MarketPhase N = MarketPhase::NotOpen, T = MarketPhase::Trading, L = MarketPhase::Lunch,
                          C = MarketPhase::Closed;
    struct At {
        int minute;
        MarketPhase phase;
    };
    struct Case {
        int hhmmss;
        At share, future, hongKong;
    };
    const int closed = quoteserver::kClosedMinute;
    const Case cases[] = {
        {85900, {-1, N}, {-1, N}, {-1, N}},          {90000, {-1, N}, {0, T}, {-1, N}},
        {93000, {0, T}, {30, T}, {-1, N}},           {100000, {30, T}, {60, T}, {0, T}},
        {112959, {119, T}, {149, T}, {89, T}},       {113000, {119, L}, {149, L}, {90, T}},
        {114500, {119, L}, {149, L}, {105, T}},      {124500, {119, L}, {149, L}, {149, L}},
        {133000, {150, T}, {150, T}, {149, L}},      {145900, {239, T}, {239, T}, {179, T}},
        {153000, {closed, C}, {closed, C}, {210, T}}, {160500, {closed, C}, {closed, C}, {closed, C}},
    };
    const std::uint16_t words[] = {0x1101, 0x4201, 0x2101};
    for (const Case& c : cases) {
        const long long t = c.hhmmss / 10000 * 3600LL + c.hhmmss / 100 % 100 * 60 + c.hhmmss % 100;
        const At* expected[] = {&c.share, &c.future, &c.hongKong};
        for (std::size_t k = 0; k < 3; ++k) {
            const quoteserver::MarketMinute at = quoteserver::MarketMinuteAt(words[k], t);
            EXPECT_EQ(at.minute, expected[k]->minute) << c.hhmmss << " market " << std::hex << words[k];
            EXPECT_EQ(int(at.phase), int(expected[k]->phase)) << c.hhmmss << " market " << std::hex << words[k];
            // Trading, the second is the clock's; standing still, the minute's last.
            EXPECT_EQ(at.second, at.phase == T ? c.hhmmss % 100 : at.phase == N ? 0 : 59) << c.hhmmss;
        }
    }
    // The share clock's own minutes read back at their clock seconds, lunch and close included.
    for (const int minute : {0, 119, 120, 239, closed})
        EXPECT_EQ(quoteserver::MarketMinuteAt(0x1101, quoteserver::ShareClockSecond(minute, 59)).minute, minute);
    EXPECT_EQ(quoteserver::MarketMinuteAt(0x1101, quoteserver::ShareClockSecond(-1, 0)).phase, N);
}

// The clock closes at 15:00: every minute after it is the closed day, whose pushes carry nothing
// and whose answers hold the whole day.
TEST_F(StandInMarketData, TheMarketClockClosesAtThreeAndNothingTradesAfterIt)
{
    struct Case {
        int hhmm, minute;
    };
    for (const Case c : {Case{929, -1}, Case{930, 0}, Case{1129, 119}, Case{1200, 119}, Case{1300, 120},
                         Case{1459, 239}, Case{1500, quoteserver::kClosedMinute}, Case{1730, quoteserver::kClosedMinute}})
        EXPECT_EQ(quoteserver::ClockTradingMinute(c.hhmm), c.minute) << c.hhmm;
    const std::vector<Bytes> codes = {Code(0x1101, "600001"), Code(0x110E, "000001")};
    EXPECT_EQ(I32(quoteserver::MinutePush(codes, kSeed, 239), 16), 2) << "14:59 is the day's last minute";
    EXPECT_EQ(I32(quoteserver::MinutePush(codes, kSeed, quoteserver::kClosedMinute), 16), 0);
    EXPECT_EQ(I32(quoteserver::RunningQuotePush(codes, kSeed, quoteserver::kClosedMinute, 5, 9), 16), 0);
    Bytes trend(28, 0);
    Put16(trend, 0, 0x0301);
    Put16(trend, 20, 0x1101);
    std::memcpy(trend.data() + 22, "600001", 6);
    const Bytes answer = quoteserver::IntradayAnswer(trend, kSeed, quoteserver::kClosedMinute);
    ASSERT_GE(answer.size(), 18u);
    EXPECT_EQ(U16(answer, 16), 240);
    // The asked codes' records stand at the last minute, not past it.
    const Bytes push = quoteserver::AskedCodesPush({codes.front()}, kSeed, 0, quoteserver::kClosedMinute);
    ASSERT_EQ(I32(push, 16), 1);
    EXPECT_EQ(U16(push, 28), 239);
}

// An index's rising and falling counts are its exchange's A shares up and down in their table,
// at every tick of the running market, in the index answers and at a minute of the clock.
TEST_F(StandInMarketData, AnIndexsBreadthIsCountedFromItsSharesTable)
{
    struct Case {
        std::uint16_t index;
        const char* code;
        std::uint16_t shares;
    };
    for (const Case c : {Case{0x110E, "000001", 0x1101}, Case{0x110E, "1A0001", 0x1101}, Case{0x120E, "399001", 0x1201}}) {
        SCOPED_TRACE(c.code);
        std::vector<Bytes> codes = TypeCodes(c.shares);
        ASSERT_EQ(codes.size(), 20u);
        codes.push_back(Code(c.index, c.code));
        std::set<int> risings;
        for (const std::uint32_t tick : {0u, 3u, 17u, 60u, 241u}) {
            const std::map<std::string, Quote> quotes = Quotes(QuoteList(codes, tick), codes.size());
            ASSERT_EQ(quotes.size(), codes.size());
            int up = 0, down = 0;
            for (const auto& [code, q] : quotes)
                if (q.market == c.shares) {
                    up += q.last > q.prevClose;
                    down += q.last < q.prevClose;
                }
            const Quote& index = quotes.at(c.code);
            EXPECT_EQ(index.rising, up) << tick;
            EXPECT_EQ(index.falling, down) << tick;
            EXPECT_EQ(index.listed, 20) << tick;
            risings.insert(up);
        }
        // At a minute of the clock, its last second: the shares' prices of that minute.
        constexpr int kMinute = 75;
        int up = 0;
        for (const Bytes& share : TypeCodes(c.shares)) {
            const quoteserver::SeededDay day = quoteserver::IntradayDay(c.shares, Text(share), kSeed);
            up += day.minutes[kMinute].price > day.prevClose;
        }
        const Bytes push = quoteserver::RunningQuotePush({Code(c.index, c.code)}, kSeed, kMinute, 59, 59);
        ASSERT_EQ(I32(push, 16), 1);
        EXPECT_EQ(Quotes(push, 1).at(c.code).rising, up);
    }
}

// 1A0001 is 000001 and 2A01 is 399001: one value at every tick, not only the first.
TEST_F(StandInMarketData, OneIndexUnderTwoCodesQuotesOneValueAtEveryTick)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        const char* alias;
    };
    for (const Case c : {Case{0x110E, "000001", "1A0001"}, Case{0x120E, "399001", "2A01  "}}) {
        std::set<std::int32_t> lasts;
        for (std::uint32_t tick = 0; tick < 40; ++tick) {
            const std::map<std::string, Quote> quotes =
                Quotes(QuoteList({Code(c.market, c.code), Code(c.market, c.alias)}, tick), 2);
            ASSERT_EQ(quotes.size(), 2u);
            const Quote& own = quotes.at(c.code);
            std::string alias = c.alias;
            alias.erase(alias.find_last_not_of(' ') + 1);
            const auto other = std::find_if(quotes.begin(), quotes.end(), [&](const auto& q) {
                return q.first.compare(0, alias.size(), alias) == 0;
            });
            ASSERT_NE(other, quotes.end());
            EXPECT_EQ(other->second.last, own.last) << c.code << " at tick " << tick;
            EXPECT_EQ(other->second.high, own.high) << c.code << " at tick " << tick;
            EXPECT_EQ(other->second.volume, own.volume) << c.code << " at tick " << tick;
            lasts.insert(own.last);
        }
        EXPECT_GT(lasts.size(), 1u) << "the index moves";
    }
}

// A listed record of the market initialisation: its name, type word and code.
struct Listed {
    std::string name, code;
    std::uint16_t word = 0;
    std::int32_t volumeBase = 0;  // the five-day average day's volume, 量比's divisor
};

std::vector<Listed> ListedRecords()
{
    const Bytes init = quoteserver::MarketInitAnswer(kSeed, false);
    std::vector<Listed> out;
    const int markets = U16(init, 16);
    std::size_t at = 20;
    for (int m = 0; m < markets; ++m) {
        const int types = U16(init, at + 22);
        at += 32 + std::size_t(types) * 80;
        const std::uint32_t stocks = std::uint32_t(I32(init, at));
        at += 4;
        for (std::uint32_t s = 0; s < stocks; ++s, at += 32) {
            Listed r;
            r.name.assign(reinterpret_cast<const char*>(init.data() + at), 16);
            r.name.erase(r.name.find('\0'));
            r.word = U16(init, at + 16);
            r.code.assign(reinterpret_cast<const char*>(init.data() + at + 18), 6);
            r.code.erase(r.code.find_last_not_of(std::string(" \0", 2)) + 1);
            r.volumeBase = I32(init, at + 28);
            out.push_back(r);
        }
    }
    return out;
}

// The pinyin table that ships beside the program gives every instrument the stand-in lists the
// abbreviation the keyboard lookup shows: the initials of the name's Chinese characters, at most
// four, the rest of the 16-byte field NUL. It is what the tree's initials give, byte for byte.
TEST_F(StandInMarketData, TheShippedPinyinTableAbbreviatesEveryListedName)
{
    const std::string file = ORVEX_SHIPPED_PINYIN;
    std::string shipped;
    ASSERT_TRUE(plat::readFile(file, shipped)) << file;
    EXPECT_TRUE(shipped == plat::toGbk(PinyinTableText())) << "app/shipped/Setting/pyjc.dat differs from what pinyintable writes";
    ASSERT_GT(LoadPinyinTableFrom(file), 3000);
    const auto abbrev = [](const std::string& gbk) {
        char out[16];
        std::memset(out, 'x', sizeof out);
        BuildPinyinAbbrev(gbk, out, sizeof out);
        return std::string(out, sizeof out);
    };
    const auto padded = [](const std::string& letters) { return letters + std::string(16 - letters.size(), '\0'); };
    std::map<std::string, std::string> byCode;
    for (const Listed& r : ListedRecords()) {
        // The initials of the two-byte characters, one each, in order.
        std::string want;
        for (std::size_t i = 0; i + 1 < r.name.size() && want.size() < 4; ++i)
            if (static_cast<unsigned char>(r.name[i]) >= 0x80) {
                want += GetPinyinInitials(plat::fromGbk(r.name.substr(i, 2)));
                ++i;
            }
        ASSERT_FALSE(want.empty()) << r.code << " has no Chinese character";
        EXPECT_EQ(abbrev(r.name), padded(want)) << r.code;
        byCode[std::to_string(r.word) + "/" + r.code] = abbrev(r.name);
    }
    const struct {
        std::uint16_t word;
        const char* code;
        const char* letters;
    } cases[] = {
        {0x1101, "600000", "GP"},    // 股票000
        {0x1202, "200002", "S"},     // 深B002: the Latin letter has no reading
        {0x1103, "010107", "GZ"},    // 国债0107
    };
    for (const auto& c : cases)
        EXPECT_EQ(byCode.at(std::to_string(c.word) + "/" + c.code), padded(c.letters)) << c.code;
    EXPECT_EQ(abbrev(plat::toGbk("上证指数")), padded("SZZS"));
    EXPECT_EQ(abbrev(plat::toGbk("道琼斯工业")), padded("DQSG"));
    FreePinyinTable();
}

// Each instrument its own name (600003 and 000003 were both 股票003, 200002 and 600002 both
// 股票002); an index listed under a second code is the same instrument.
TEST_F(StandInMarketData, EveryInstrumentHasANameOfItsOwn)
{
    std::map<std::string, std::set<std::string>> byName;
    for (const Listed& r : ListedRecords())
        byName[r.name].insert(std::to_string(r.word) + "/" + quoteserver::OwnIndexCode(r.code));
    for (const auto& [name, instruments] : byName)
        EXPECT_EQ(instruments.size(), 1u) << "a name of " << instruments.size() << " instruments";
    const std::map<std::string, std::string> named = [] {
        std::map<std::string, std::string> out;
        for (const Listed& r : ListedRecords())
            out[std::to_string(r.word) + r.code] = r.name;
        return out;
    }();
    // GBK: 股票003, 深股003, 深B002, 国债0107.
    EXPECT_EQ(named.at(std::to_string(0x1101) + "600003"), "\xb9\xc9\xc6\xb1" "003");
    EXPECT_EQ(named.at(std::to_string(0x1201) + "000003"), "\xc9\xee\xb9\xc9" "003");
    EXPECT_EQ(named.at(std::to_string(0x1202) + "200002"), "\xc9\xee" "B002");
    EXPECT_EQ(named.at(std::to_string(0x1103) + "010107"), "\xb9\xfa\xd5\xae" "0107");
}

// Both exchanges list bonds (the 5 and 6 tables), quoted near their face value and moving as
// bonds do, and they are no shares: no finance records, no flood.
TEST_F(StandInMarketData, BothExchangesListBondsNearTheirFaceValue)
{
    for (const std::uint16_t type : {0x1103, 0x1203}) {
        const std::vector<Bytes> bonds = TypeCodes(type);
        ASSERT_EQ(bonds.size(), 5u) << type;
        const std::map<std::string, Quote> quotes = Quotes(QuoteList(bonds, 0), bonds.size());
        ASSERT_EQ(quotes.size(), 5u);
        for (const auto& [code, q] : quotes) {
            EXPECT_GE(q.prevClose, 98000) << code;
            EXPECT_LE(q.prevClose, 104000) << code;
            // A bond's day stays within a per cent of its previous close, as bonds trade.
            const quoteserver::SeededDay day = quoteserver::IntradayDay(type, code, kSeed);
            EXPECT_LE(day.high - day.prevClose, day.prevClose / 100) << code;
            EXPECT_LE(day.prevClose - day.low, day.prevClose / 100) << code;
        }
    }
    for (const Bytes& share : quoteserver::ListedShareCodes())
        EXPECT_NE(U16(share, 0) & 0xF, 3) << Text(share);
}

// 沪深A股 (0x1141) ranks the A shares the tables list in both exchanges (Shenzhen's two boards
// among them), each under its own word, not the run of codes under 0x1141 that no table holds; so
// do the paged rankings.
TEST_F(StandInMarketData, TheCombinedAShareWordRanksTheListedAShares)
{
    Bytes request(36, 0);
    Put16(request, 0, 0x0203);
    Put16(request, 20, 0x1141);
    Put16(request, 24, 100);  // rows
    request[26] = 1;
    request[28] = std::uint8_t(10057 & 0xFF);
    request[29] = std::uint8_t(10057 >> 8);
    const Bytes answer = quoteserver::RankingAnswer(request, kSeed);
    ASSERT_GE(answer.size(), 20u);
    EXPECT_EQ(U16(answer, 18), 50) << "the total";
    const std::map<std::string, Quote> ranked = Quotes(answer, U16(answer, 16));
    ASSERT_EQ(ranked.size(), 50u);
    const std::set<std::uint16_t> aShares {0x1101, 0x1201, 0x1206, 0x120B};
    std::set<std::string> listed;
    for (const std::uint16_t type : aShares)
        for (const Bytes& code : TypeCodes(type))
            listed.insert(Text(code));
    for (const auto& [code, q] : ranked) {
        EXPECT_EQ(aShares.count(q.market), 1u) << code;
        EXPECT_EQ(listed.count(code), 1u) << code;
    }
    EXPECT_EQ(quoteserver::CombinedTypeCodes(0x1101).size(), 0u) << "a word of one exchange is not combined";
    EXPECT_EQ(quoteserver::CombinedTypeCodes(0x1143).size(), 10u) << "所有债券";

    // Requests carry 0x1141 as 0x1301 (0x1300 and the type): the same shares.
    EXPECT_EQ(quoteserver::CombinedTypeCodes(0x1301), quoteserver::CombinedTypeCodes(0x1141));
    for (const std::uint16_t word : {0x1301, 0x1141}) {
        Bytes composite(28, 0);
        Put16(composite, 0, 0x0205);
        Put16(composite, 8, word);
        Put16(composite, 20, word);
        Put16(composite, 22, 9);
        Put16(composite, 24, 0x0001);  // the rise ranking alone
        const Bytes items = quoteserver::CompositeRankingAnswer(composite, kSeed);
        ASSERT_EQ(items.size(), 24u + 9 * 16) << word;
        EXPECT_EQ(U16(items, 18), 9) << word;
        for (int i = 0; i < 9; ++i) {
            const std::size_t at = 24 + std::size_t(i) * 16;
            const std::uint16_t market = U16(items, at);
            const std::string code(items.begin() + std::ptrdiff_t(at) + 2, items.begin() + std::ptrdiff_t(at) + 8);
            EXPECT_EQ(aShares.count(market), 1u) << word << ' ' << code;
            EXPECT_EQ(listed.count(code), 1u) << word << ' ' << code;
        }
    }
}

// The composite ranking's 量比 and fast rises are the figures the terminal shows for the same
// quotes: the day's volume against the tables' five-day day over the minutes run, and the change
// over the request's span of minutes (five when it names none). They were the volume's remainder
// by 400 (every ratio 0.50, 1.50, 2.50 or 3.50) and a third of the day's rise.
// The amplitude ranking gives the figure the quote table's 振幅 shows for the same quote: the
// range over the previous close rounded to hundredths of a per cent, never cut short.
TEST_F(StandInMarketData, TheAmplitudeRankingRoundsAsTheTableDoes)
{
    int rounded = 0;
    for (const int minute : {42, 120, 200}) {
        SCOPED_TRACE(minute);
        Bytes composite(28, 0);
        Put16(composite, 0, 0x0205);
        Put16(composite, 8, 0x1101);
        Put16(composite, 20, 0x1101);
        Put16(composite, 22, 20);
        Put16(composite, 24, 0x0040);
        const Bytes items = quoteserver::CompositeRankingAnswer(composite, kSeed, 3, minute);
        ASSERT_EQ(items.size(), 24u + 20 * 16);
        for (int i = 0; i < 20; ++i) {
            const std::size_t at = 24 + std::size_t(i) * 16;
            const Bytes code(items.begin() + std::ptrdiff_t(at), items.begin() + std::ptrdiff_t(at) + 8);
            SCOPED_TRACE(Text(code));
            const Bytes record = quoteserver::LiveQuoteRecord(code.data(), kSeed, 3, minute);
            ASSERT_GE(record.size(), 32u + 12);
            const double close = I32(record, 24);
            const double range = double(I32(record, 32 + 4)) - I32(record, 32 + 8);
            ASSERT_GT(close, 0);
            const double exact = range * 10000.0 / close;
            EXPECT_EQ(I32(items, at + 12), std::int32_t(std::llround(exact)));
            if (std::llround(exact) != std::int64_t(exact)) ++rounded;
        }
    }
    EXPECT_GT(rounded, 0) << "some amplitude rounds up";
}

// A bond's quote reads as the terminal reads a bond's: its lot is one (the tick list counts a
// bond's lots by its code, and a lot of 100 in the record made the form's 总手 a hundredth of the
// trades listed under it), and its 均价, the money over the shares ten times over for a bond, is a
// price of its day as a share's is (the bond's read 987.70 beside a price of 98.77).
TEST_F(StandInMarketData, ABondsQuoteCountsItsLotsAndItsMoneyAsTheTerminalReadsThem)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        int lot;
        double times;
    };
    for (const Case& c : {Case{0x1101, "600000", 100, 1.0}, Case{0x1103, "010107", 1, 10.0},
                          Case{0x1203, "100115", 1, 10.0}}) {
        for (const int minute : {3, 150}) {
            SCOPED_TRACE(std::string(c.code) + " minute " + std::to_string(minute));
            const Bytes code = Code(c.market, c.code);
            const Bytes record = quoteserver::LiveQuoteRecord(code.data(), kSeed, 20, minute);
            ASSERT_GE(record.size(), 32u + 112);
            constexpr std::size_t body = 32;
            const int lot = U16(record, body + 104);
            EXPECT_EQ(lot, c.lot);
            const double volume = std::uint32_t(I32(record, body + 16));
            float amount = 0;
            std::memcpy(&amount, record.data() + body + 20, 4);
            ASSERT_GT(volume, 0);
            const double unit = quoteserver::SeededPriceUnit(c.market);
            const double average = double(amount) * unit / (volume * 100.0 / std::max(lot, 1)) * c.times;
            EXPECT_GE(average, I32(record, body + 8) - 1.0);
            EXPECT_LE(average, I32(record, body + 4) + 1.0);
        }
    }
}

TEST_F(StandInMarketData, TheCompositeRankingsVolumeRatiosAndFastRisesAreTheQuotesOwn)
{
    std::map<std::string, std::int32_t> bases;
    for (const Listed& r : ListedRecords())
        if (r.word == 0x1101) bases[r.code] = r.volumeBase;
    constexpr int kMinute = 42;
    constexpr std::uint32_t kTick = 3;
    for (const std::uint16_t span : {0, 3}) {
        SCOPED_TRACE(span);
        Bytes composite(28, 0);
        Put16(composite, 0, 0x0205);
        Put16(composite, 8, 0x1101);
        Put16(composite, 20, 0x1101);
        Put16(composite, 22, 9);
        Put16(composite, 24, 0x0004 | 0x0080);  // the fast rise and 量比
        Put16(composite, 26, span);
        const Bytes items = quoteserver::CompositeRankingAnswer(composite, kSeed, kTick, kMinute);
        ASSERT_EQ(items.size(), 24u + 2 * 9 * 16);
        std::set<std::int32_t> ratios;
        for (int i = 0; i < 18; ++i) {
            const std::size_t at = 24 + std::size_t(i) * 16;
            const Bytes code(items.begin() + std::ptrdiff_t(at), items.begin() + std::ptrdiff_t(at) + 8);
            SCOPED_TRACE(Text(code));
            const Bytes record = quoteserver::LiveQuoteRecord(code.data(), kSeed, kTick, kMinute);
            ASSERT_GE(record.size(), 32u + 20);
            const int minute = U16(record, 8);
            ASSERT_EQ(minute, kMinute);
            const std::int32_t last = I32(record, 32 + 12);
            const std::int32_t value = I32(items, at + 12);
            if (i < 9) {
                const quoteserver::SeededDay day = quoteserver::IntradayDay(0x1101, Text(code), kSeed);
                const std::int32_t before = day.minutes.at(std::size_t(minute - (span ? span : 5))).price;
                EXPECT_EQ(value, std::int32_t(std::llround((last - before) * 10000.0 / before)));
            } else {
                const double volume = double(std::uint32_t(I32(record, 32 + 16)));
                ASSERT_GT(bases[Text(code)], 0);
                EXPECT_EQ(value, std::int32_t(std::llround(volume * 100.0 * 240 / (bases[Text(code)] * (minute + 1.0)))));
                ratios.insert(value);
            }
        }
        EXPECT_GT(ratios.size(), 4u) << "the ratios differ from share to share";
    }
    // A table sorted by 总手 or 量比 gets its rows in that order (both ranked by code before).
    for (const std::int32_t column : {10051, 10060}) {
        SCOPED_TRACE(column);
        Bytes request(36, 0);
        Put16(request, 0, 0x0203);
        Put16(request, 20, 0x1101);
        Put16(request, 24, 100);  // rows
        request[26] = 1;          // descending
        request[28] = std::uint8_t(column & 0xFF);
        request[29] = std::uint8_t(column >> 8);
        const Bytes answer = quoteserver::RankingAnswer(request, kSeed, kTick, kMinute);
        const std::size_t rows = U16(answer, 16);
        ASSERT_GT(rows, 10u);
        const std::size_t size = (answer.size() - 20) / rows;
        double previous = 1e300;
        for (std::size_t i = 0; i < rows; ++i) {
            const Bytes record(answer.begin() + std::ptrdiff_t(20 + i * size),
                               answer.begin() + std::ptrdiff_t(20 + (i + 1) * size));
            const double volume = double(std::uint32_t(I32(record, 32 + 16)));
            // 量比 as it is shown: in hundredths.
            const double key = column == 10051 ? volume
                                               : double(std::llround(volume * 100.0 * 240 /
                                                                     (bases[Text(record)] * (U16(record, 8) + 1.0))));
            EXPECT_LE(key, previous) << Text(record);
            previous = key;
        }
    }
}

// 量比 reads near 1 in every market: the tables' five-day day of a Hong Kong share counts its
// lots of 1,000 shares (its ratios stood near 10).
TEST_F(StandInMarketData, AVolumeRatioReadsNearOneInEveryMarket)
{
    for (const std::uint16_t type : {0x1101, 0x1201, 0x2101, 0x4201, 0x4006, 0x5901, 0x5110}) {
        SCOPED_TRACE(type);
        std::map<std::string, std::int32_t> bases;
        for (const Listed& r : ListedRecords())
            if (r.word == type) bases[r.code] = r.volumeBase;
        std::vector<double> ratios;
        for (const Bytes& code : TypeCodes(type)) {
            const Bytes record = quoteserver::LiveQuoteRecord(code.data(), kSeed, 5, 120);
            ASSERT_GE(record.size(), 32u + 20);
            ASSERT_GT(bases[Text(code)], 0) << Text(code);
            const double volume = double(std::uint32_t(I32(record, 32 + 16)));
            ratios.push_back(volume * 240 / (bases[Text(code)] * (U16(record, 8) + 1.0)));
        }
        ASSERT_FALSE(ratios.empty());
        std::sort(ratios.begin(), ratios.end());
        const double median = ratios[ratios.size() / 2];
        EXPECT_GT(median, 0.4);
        EXPECT_LT(median, 2.5);
    }
}

// A minute trades whole lots as its market's do: a share's hundreds of shares, a Hong Kong share's
// thousands, a contract's (and a foreign code's) ones, of which a busy minute trades a few hundred,
// not tens of thousands.
TEST_F(StandInMarketData, AMinuteTradesTheLotsOfItsMarket)
{
    struct Case {
        const char* name;
        std::uint16_t type;
        std::int32_t lot, medianLots;
    };
    for (const Case c : {Case{"Shanghai share", 0x1101, 100, 1000}, Case{"Hong Kong share", 0x2101, 1000, 1000},
                         Case{"copper", 0x4201, 1, 1000}, Case{"index future", 0x4006, 1, 1000},
                         Case{"gold", 0x5901, 1, 1000}, Case{"global index", 0x5110, 1, 1000}}) {
        SCOPED_TRACE(c.name);
        const std::vector<Bytes> codes = TypeCodes(c.type);
        ASSERT_FALSE(codes.empty());
        const quoteserver::SeededDay day = quoteserver::IntradayDay(c.type, Text(codes.front()), kSeed, 20261230);
        ASSERT_EQ(day.minutes.size(), 240u);
        std::vector<std::int32_t> lots;
        for (const quoteserver::DayMinute& m : day.minutes) {
            ASSERT_GT(m.volume, 0);
            EXPECT_EQ(m.volume % c.lot, 0);
            lots.push_back(m.volume / c.lot);
        }
        std::sort(lots.begin(), lots.end());
        EXPECT_GE(lots[lots.size() / 2], 10);
        EXPECT_LE(lots[lots.size() / 2], c.medianLots);
        EXPECT_LE(lots.back(), 3 * c.medianLots);
    }
}

// The value panel's day limits (0x0207) are a market's: ten per cent about the previous close for a
// mainland share, a contract and the gold exchange's codes; none where no daily limit holds (a Hong
// Kong share showed 涨停价 43.670 over a close of 39.700).
TEST_F(StandInMarketData, ThePriceLimitsAreThoseOfTheMarket)
{
    struct Case {
        const char* name;
        std::uint16_t type;
        bool limited;
    };
    for (const Case c : {Case{"Shanghai share", 0x1101, true}, Case{"Shenzhen share", 0x1201, true},
                         Case{"Shanghai index", 0x1100, false}, Case{"Hong Kong share", 0x2101, false},
                         Case{"copper", 0x4201, true}, Case{"gold", 0x5901, true},
                         Case{"global index", 0x5110, false}, Case{"currency pair", 0x8101, false}}) {
        SCOPED_TRACE(c.name);
        // The Shanghai index is listed under its own code, not a type's.
        const std::vector<Bytes> codes = c.type == 0x1100 ? std::vector<Bytes>{Code(0x1100, "000001")} : TypeCodes(c.type);
        ASSERT_FALSE(codes.empty());
        Bytes request(28, 0);
        Put16(request, 0, 0x0207);
        std::copy(codes.front().begin(), codes.front().end(), request.begin() + 8);
        std::copy(codes.front().begin(), codes.front().end(), request.begin() + 20);
        const Bytes answer = quoteserver::DetailAnswer(request, kSeed, 30, 0);
        ASSERT_GE(answer.size(), 36u);
        EXPECT_TRUE(std::equal(codes.front().begin(), codes.front().end(), answer.begin() + 20));
        const std::int32_t up = I32(answer, 28), down = I32(answer, 32);
        if (c.limited) {
            ASSERT_GT(down, 0);
            EXPECT_NEAR(double(up) / down, 1.1 / 0.9, 0.01);
        } else {
            EXPECT_EQ(up, 0);
            EXPECT_EQ(down, 0);
        }
    }
}

// A K-line request for the code's bars of the unit and multiple.
Bytes KLineRequest(const Bytes& code, std::uint16_t unit, std::uint16_t multiple, std::uint16_t wanted)
{
    Bytes request(44, 0);
    Put16(request, 0, 0x0E07);
    std::copy(code.begin(), code.end(), request.begin() + 8);
    Put16(request, 20, multiple);
    Put16(request, 28, wanted);
    Put16(request, 30, unit);
    return request;
}

// The K-line bars of a request, oldest first.
std::size_t BarCount(std::uint16_t unit, std::uint16_t multiple, std::uint16_t wanted)
{
    const Bytes answer = quoteserver::KLineAnswer(KLineRequest(Code(0x1101, "600000"), unit, multiple, wanted), kSeed);
    return answer.size() < 32 ? 0 : std::size_t(I32(answer, 16));
}

// A contract's open interest is a market's: its day bars hold it (in tenths of a lot, as the pages
// keep a pushed one) at every day, a few percent apart from one to the next; through the day it runs
// from the day before's close to the day's, so the closed day's quote, its bar and the last
// minute of its holding answer agree, and its previous holding is yesterday's bar's. A share
// holds none.
TEST_F(StandInMarketData, AContractsOpenInterestRunsFromDayToDayAndThroughTheDay)
{
    const auto barsOf = [](const Bytes& code) {
        const Bytes answer =
            quoteserver::KLineAnswer(KLineRequest(code, 0x10, 1, 300), kSeed, -1, quoteserver::kClosingTick);
        std::vector<std::int32_t> held;
        for (std::size_t i = 0; answer.size() >= 32 && i < std::size_t(I32(answer, 16)); ++i)
            held.push_back(I32(answer, 32 + 32 * i + 28));
        return held;
    };
    const Bytes copper = TypeCodes(0x4201).front(), gold = Code(0x5901, "AU9999");
    for (const Bytes& code : {copper, gold}) {
        SCOPED_TRACE(Text(code));
        const std::vector<std::int32_t> held = barsOf(code);
        ASSERT_EQ(held.size(), 300u);
        for (std::size_t i = 0; i < held.size(); ++i) {
            ASSERT_GT(held[i], 0) << i;
            EXPECT_EQ(held[i] % 10, 0) << i;
            if (i > 0) { EXPECT_LT(std::abs(held[i] - held[i - 1]), held[i - 1] / 10) << i; }
        }
        // The closed day's quote: its holding the last bar's, its previous holding the bar before.
        const Bytes list = QuoteList({code}, quoteserver::kClosingTick);
        ASSERT_GE(list.size(), 20u + 32 + 76);
        EXPECT_EQ(I32(list, 20 + 32 + 20) * 10, held.back());
        EXPECT_EQ(I32(list, 20 + 32 + 72) * 10, held[held.size() - 2]);
        // The holding answer from the day before's close, minute by minute, to the day's.
        Bytes request(28, 0);
        Put16(request, 0, 0x060B);
        std::copy(code.begin(), code.end(), request.begin() + 20);
        const Bytes minutes = quoteserver::IntradayAnswer(request, kSeed, -1, quoteserver::kClosingTick);
        ASSERT_EQ(minutes.size(), 20u + 4 * 240);
        EXPECT_EQ(I32(minutes, 20 + 4 * 239) * 10, held.back());
        // From yesterday's close the holding rises and falls through the day, a minute moving it by
        // no more than a minute trades (1,500 contracts at the busiest).
        const std::int32_t before = held[held.size() - 2] / 10, close = held.back() / 10;
        ASSERT_NE(before, close);
        EXPECT_LE(std::abs(I32(minutes, 20) - before), 1500);
        int rises = 0, falls = 0;
        for (std::size_t m = 1; m < 240; ++m) {
            const std::int32_t step = I32(minutes, 20 + 4 * m) - I32(minutes, 20 + 4 * (m - 1));
            EXPECT_LE(std::abs(step), 1500) << m;
            rises += step > 0;
            falls += step < 0;
        }
        EXPECT_GT(rises, 20);
        EXPECT_GT(falls, 20);
    }
    const std::vector<std::int32_t> share = barsOf(Code(0x1101, "600000"));
    ASSERT_EQ(share.size(), 300u);
    EXPECT_TRUE(std::all_of(share.begin(), share.end(), [](std::int32_t v) { return v == 0; }));
}

// A contract's trades carry its open interest as its quote holds it, from yesterday's close on
// toward the day's (the tick list's 仓差 read a deal count against a pushed holding: +1, then
// -23625); a share's carry the day's deal count.
TEST_F(StandInMarketData, AContractsTradesCarryItsOpenInterest)
{
    // The tick list (0x0603) and the intraday page's ticks (0x0305): where each keeps its count and
    // its first trade.
    struct Answer {
        const char* name;
        std::uint16_t type;
        std::size_t count, first;
    };
    const auto ticksOf = [](const Answer& a, const Bytes& code) {
        Bytes request(20, 0);
        Put16(request, 0, a.type);
        request.insert(request.end(), code.begin(), code.end());
        request.resize(40, 0);
        const Bytes answer = a.type == 0x0603
                                 ? quoteserver::TickListAnswer(request, kSeed, -1, quoteserver::kClosingTick)
                                 : quoteserver::IntradayAnswer(request, kSeed, -1, quoteserver::kClosingTick);
        std::vector<std::pair<std::uint32_t, std::int32_t>> ticks;  // volume after the trade, the field at 20
        for (std::size_t i = 0; answer.size() >= a.first && i < std::size_t(I32(answer, a.count)); ++i)
            ticks.emplace_back(std::uint32_t(I32(answer, a.first + 24 * i + 8)), I32(answer, a.first + 24 * i + 20));
        return ticks;
    };
    for (const Answer a : {Answer{"tick list", 0x0603, 16, 20}, Answer{"intraday ticks", 0x0305, 152, 156}}) {
        for (const Bytes& code : {TypeCodes(0x4201).front(), Code(0x5901, "AU9999")}) {
            SCOPED_TRACE(std::string(a.name) + " " + Text(code));
            const auto ticks = ticksOf(a, code);
            ASSERT_GT(ticks.size(), 10u);
            const Bytes list = QuoteList({code}, quoteserver::kClosingTick);
            ASSERT_GE(list.size(), 20u + 32 + 76);
            const std::int32_t held = I32(list, 20 + 32 + 20), before = I32(list, 20 + 32 + 72);
            ASSERT_NE(held, before);
            EXPECT_EQ(ticks.back().second, held);
            // Each trade opens or closes at most about half its volume of positions (and a round),
            // and the day has all kinds: holdings added, holdings closed, and trades that only change
            // hands.
            std::map<int, int> kinds;
            for (std::size_t i = 0; i < ticks.size(); ++i) {
                const std::int32_t step = ticks[i].second - (i ? ticks[i - 1].second : before);
                const std::uint32_t volume = ticks[i].first - (i ? ticks[i - 1].first : 0);
                EXPECT_LE(std::abs(step), 0.6 * volume + 1.0) << i;
                ++kinds[(step > 0) - (step < 0)];
            }
            EXPECT_GT(kinds[1], 0);
            EXPECT_GT(kinds[-1], 0);
            EXPECT_GT(kinds[0], 0);
        }
    }
    const auto share = ticksOf(Answer{"tick list", 0x0603, 16, 20}, Code(0x1101, "600000"));
    ASSERT_GT(share.size(), 2u);
    EXPECT_EQ(share[0].second, 1);
    EXPECT_EQ(share[1].second, 2);
}

// Every trade of a minute deals at least a lot of its market when the minute trades a lot a
// trade: no deal of nothing in a tick list (a gold trade of 0 lots stood there as 双平仓).
TEST_F(StandInMarketData, EveryTradeDealsALot)
{
    for (const std::uint16_t type : {0x1101, 0x2101, 0x4201, 0x4101, 0x4901, 0x5901}) {
        for (const Bytes& code : TypeCodes(type)) {
            for (const std::int32_t date : {20261229, 20261230, 20261120, 20260715}) {
                SCOPED_TRACE(Text(code) + " " + std::to_string(date));
                const quoteserver::SeededDay day = quoteserver::IntradayDay(type, Text(code), kSeed, date);
                ASSERT_EQ(day.trades.size(), 4 * day.minutes.size());
                const std::uint32_t lot = quoteserver::SharesPerLot(type);
                std::uint32_t before = 0;
                for (std::size_t t = 0; t < day.trades.size(); ++t) {
                    const quoteserver::DayMinute& m = day.minutes[day.trades[t].minute];
                    const std::uint32_t minuteBefore = t < 4 ? 0 : day.minutes[day.trades[t].minute - 1].total;
                    if ((m.total - minuteBefore) / lot >= 4) {
                        ASSERT_GE(day.trades[t].total, before + lot) << "trade " << t;
                    }
                    before = day.trades[t].total;
                }
                EXPECT_EQ(before, day.minutes.back().total);
            }
        }
    }
}

// A depth book (0x0209, and its push) stands where the quote of the same moment does: level 1 is
// the quote's 买一/卖一 with their volumes and each level after it a price step further, a few to
// some hundreds of lots (it stood around the day's closing price at 10:00, a thousandth of the
// previous close apart, in hundreds of lots). A share's ten levels go on from its quote's five.
TEST_F(StandInMarketData, ADepthBookStandsAtTheQuoteOfItsMoment)
{
    struct Moment {
        const char* name;
        std::uint32_t tick;
        int clockMinute;
    };
    const Moment moments[] = {{"no clock", 0, -1},
                              {"no clock, pushed on", 37, -1},
                              {"10:00:15", 15, 30},
                              {"10:20:40 by the time of day", 0, quoteserver::DayClock(10 * 3600 + 20 * 60 + 40)},
                              {"13:45 by the time of day", 0, quoteserver::DayClock(13 * 3600 + 45 * 60)},
                              {"after the close", 0, quoteserver::DayClock(15 * 3600 + 30 * 60)}};
    const auto bookOf = [](std::uint16_t type, const Bytes& code, const Moment& m) {
        Bytes request(28, 0);
        Put16(request, 0, type);
        Put16(request, 16, 1);
        std::copy(code.begin(), code.end(), request.begin() + 20);
        return quoteserver::BookAnswer(request, kSeed, m.tick, m.clockMinute);
    };
    for (const Bytes& code : {Code(0x5901, "AU9999"), TypeCodes(0x4901).front()}) {
        const std::uint16_t market = U16(code, 0);
        const std::int32_t step = quoteserver::SeededPriceTick(market);
        for (const Moment& m : moments) {
            SCOPED_TRACE(Text(code) + " " + m.name);
            const Bytes quote = QuoteList({code}, m.tick, m.clockMinute);
            ASSERT_GE(quote.size(), 20u + 32 + 96);
            const std::size_t body = 20 + 32;
            const std::int32_t bid = I32(quote, body + 24), ask = I32(quote, body + 32);
            const Bytes answer = bookOf(0x0209, code, m);
            ASSERT_EQ(answer.size(), 28u + 80);
            EXPECT_EQ(I32(answer, 28), bid) << "买一";
            EXPECT_EQ(I32(answer, 32), I32(quote, body + 28)) << "买一's volume";
            EXPECT_EQ(I32(answer, 68), ask) << "卖一";
            EXPECT_EQ(I32(answer, 72), I32(quote, body + 36)) << "卖一's volume";
            for (std::size_t level = 1; level < 5; ++level) {
                EXPECT_EQ(I32(answer, 28 + 8 * level), bid - std::int32_t(level) * step) << "bid " << level + 1;
                EXPECT_EQ(I32(answer, 68 + 8 * level), ask + std::int32_t(level) * step) << "ask " << level + 1;
                for (const std::size_t at : {32 + 8 * level, 72 + 8 * level}) {
                    EXPECT_GE(I32(answer, at), 1) << "level " << level + 1;
                    EXPECT_LE(I32(answer, at), 300) << "level " << level + 1;
                }
            }
            // The push of that moment carries the same book.
            const Bytes push = quoteserver::DepthBookPush({code}, kSeed, m.tick, m.clockMinute);
            ASSERT_EQ(push.size(), 20u + 88);
            EXPECT_TRUE(std::equal(answer.begin() + 20, answer.end(), push.begin() + 20));
        }
    }
    // 600000's levels 6 to 10 (0x020A) a cent apart on from its quote's fifth.
    const Bytes share = Code(0x1101, "600000");
    for (const Moment& m : moments) {
        SCOPED_TRACE(std::string("600000 ") + m.name);
        const Bytes quote = QuoteList({share}, m.tick, m.clockMinute);
        ASSERT_GE(quote.size(), 20u + 32 + 112);
        const std::size_t body = 20 + 32;
        const Bytes levels = bookOf(0x020A, share, m);
        ASSERT_EQ(levels.size(), 20u + 116);
        for (std::size_t level = 0; level < 5; ++level) {
            EXPECT_EQ(I32(levels, 28 + 8 * level), I32(quote, body + 24 + 8 * 4) - 10 * std::int32_t(level + 1))
                << "bid " << level + 6;
            EXPECT_EQ(I32(levels, 68 + 8 * level), I32(quote, body + 64 + 8 * 4) + 10 * std::int32_t(level + 1))
                << "ask " << level + 6;
        }
    }
}

// A contract's quote gives the day's average price (the right panel's 均价, and its settlement as
// the day runs) as its intraday page's average line stands: the money of its trades over their
// lots, before and after the pushes' deals (it gave the mean of the open and the latest price).
TEST_F(StandInMarketData, AContractsAveragePriceIsThatOfItsDaysTrades)
{
    for (const Bytes& code : {TypeCodes(0x4201).front(), TypeCodes(0x4101).front(), TypeCodes(0x4901).front(),
                              Code(0x5901, "AU9999")}) {
        const quoteserver::SeededDay whole = quoteserver::IntradayDay(U16(code, 0), Text(code), kSeed);
        ASSERT_FALSE(whole.minutes.empty()) << Text(code);
        for (const std::uint32_t tick : {0u, quoteserver::kClosingTick}) {
            SCOPED_TRACE(Text(code) + " tick " + std::to_string(tick));
            const quoteserver::SeededDay day = quoteserver::LiveDayAt(whole, code.data(), kSeed, tick, -1);
            const Bytes list = QuoteList({code}, tick);
            ASSERT_GE(list.size(), 20u + 32 + 96);
            const std::size_t body = 20 + 32;
            const std::int32_t open = I32(list, body), last = I32(list, body + 12);
            EXPECT_EQ(I32(list, body + 88), day.minutes.back().average);
            EXPECT_EQ(I32(list, body + 44), day.minutes.back().average);
            if (tick == 0 && open != last) {
                EXPECT_NE(I32(list, body + 88), (open + last) / 2);
            }
        }
    }
}

// 60, 120 and 240 minutes get base bars for a chart of their own bars (~20 before): 60 minutes
// the 5-minute bars of the bars asked, up to the count past which a page pages no more; 120 and
// 240 minutes a hundred days of minutes.
TEST_F(StandInMarketData, TheHourPeriodsGetTheMinutesOfAChart)
{
    struct Case {
        const char* name;
        std::uint16_t unit, multiple, wanted;
        std::size_t bars;
    };
    for (const Case c : {Case{"60 minutes", 0x30, 12, 300, 300 * 12}, Case{"60 minutes, a few", 0x30, 12, 10, 120},
                         Case{"15 minutes", 0x30, 3, 300, 900}, Case{"5 minutes", 0x30, 1, 300, 300},
                         Case{"120 minutes", 0xC0, 120, 300, 100 * 240}, Case{"240 minutes", 0xC0, 240, 300, 100 * 240}}) {
        EXPECT_EQ(BarCount(c.unit, c.multiple, c.wanted), c.bars) << c.name;
    }
    // Whatever the base, at least a hundred bars of the period.
    EXPECT_GE(BarCount(0x30, 12, 300) / 12, 300u);
    EXPECT_GE(BarCount(0xC0, 240, 300) / 240, 100u);
}

// A short-term event fits the share it names: a limit event only at the 10 % limit (the list
// showed 封涨停板 for a share 3.4 % up), a dive only while the price falls, a rocket only while
// it rises; an event no asked kind fits is left out, and the count says how many came.
TEST_F(StandInMarketData, AShortTermEventFitsItsSharesMove)
{
    struct Case {
        const char* name;
        std::uint32_t mask;
    };
    for (const Case c : {Case{"limits only", 0x80 | 0x100 | 0x200 | 0x400}, Case{"every kind", 0x3FFFF},
                         Case{"dive and rocket", 0x800 | 0x1000}, Case{"limit up and volume", 0x80 | 0x1}}) {
        Bytes request(36, 0);
        Put16(request, 0, 0x0A0C);
        for (int i = 0; i < 4; ++i)
            request[24 + std::size_t(i)] = std::uint8_t(c.mask >> (8 * i));
        request[32] = 100;
        const Bytes answer = quoteserver::RadarEventAnswer(request, kSeed);
        ASSERT_GE(answer.size(), 20u) << c.name;
        const std::size_t count = U16(answer, 16);
        ASSERT_EQ(answer.size(), 20 + 24 * count) << c.name;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = 20 + 24 * i;
            const std::uint32_t flag = std::uint32_t(I32(answer, at + 8));
            EXPECT_NE(flag & c.mask, 0u) << c.name;
            const std::string code(answer.begin() + std::ptrdiff_t(at) + 2, answer.begin() + std::ptrdiff_t(at) + 8);
            const quoteserver::SeededDay day = quoteserver::IntradayDay(U16(answer, at), code, kSeed);
            ASSERT_GT(day.prevClose, 0) << code;
            const double change = (I32(answer, at + 16) - day.prevClose) * 100.0 / day.prevClose;
            if (flag == 0x80) {
                EXPECT_GE(change, 9.85) << c.name << " " << code;
            }
            if (flag == 0x100) {
                EXPECT_LE(change, -9.85) << c.name << " " << code;
            }
        }
        if (c.mask == 0x3FFFF || c.mask == (0x80 | 0x1)) {
            EXPECT_EQ(count, 100u) << c.name;
        }
    }
}

// The figure beside an event's name fits the kind and the share's own minute: a limit event's
// is its price, a dive's and a rocket's the five minutes' move in per cent (falling and rising),
// an attack's the move since the previous close, a huge deal's its money in ten thousands, a
// big order's its lots, a volume surge's the day's volume against a mean day's; "高台跳水:928.000"
// stood beside a share of 52.53.
TEST_F(StandInMarketData, AShortTermEventsFigureFitsItsKindAndItsSharesMinute)
{
    Bytes request(36, 0);
    Put16(request, 0, 0x0A0C);
    for (int i = 0; i < 4; ++i)
        request[24 + std::size_t(i)] = std::uint8_t(0x3FFFFu >> (8 * i));
    request[32] = 100;
    const Bytes answer = quoteserver::RadarEventAnswer(request, kSeed);
    ASSERT_GE(answer.size(), 20u);
    const std::size_t count = U16(answer, 16);
    ASSERT_GT(count, 0u);
    std::set<std::uint32_t> kinds;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 20 + 24 * i;
        const std::uint32_t flag = std::uint32_t(I32(answer, at + 8));
        const std::string code(answer.begin() + std::ptrdiff_t(at) + 2, answer.begin() + std::ptrdiff_t(at) + 8);
        SCOPED_TRACE(code + " flag " + std::to_string(flag));
        const quoteserver::SeededDay day = quoteserver::IntradayDay(U16(answer, at), code, kSeed);
        ASSERT_GT(day.prevClose, 0);
        const std::int32_t price = I32(answer, at + 16);
        std::int32_t busiest = 0;
        for (const quoteserver::DayMinute& m : day.minutes) busiest = std::max(busiest, m.volume);
        float value = 0;
        std::memcpy(&value, answer.data() + at + 20, 4);
        kinds.insert(flag);
        // An attack at the previous close shows its name alone (a figure of 0 is left out).
        if (flag < 0x8000) {
            EXPECT_NE(value, 0.0f) << "every event shows its figure";
        }
        switch (flag) {
        case 0x80:
        case 0x100:
        case 0x200:
        case 0x400:
            EXPECT_NEAR(value * 1000.0, price, 0.5);
            break;
        case 0x800:
            EXPECT_LT(value, 0.0f);
            EXPECT_GT(value, -5.0f);
            break;
        case 0x1000:
            EXPECT_GT(value, 0.0f);
            EXPECT_LT(value, 5.0f);
            break;
        case 0x8000:
        case 0x10000:
        case 0x20000:
            EXPECT_NEAR(value, (price - day.prevClose) * 100.0 / day.prevClose, 0.01);
            break;
        case 0x2:
        case 0x4:
        case 0x8:
            // A minute's money in ten thousands: at most the day's busiest minute at the price.
            EXPECT_GT(value, 0.0f);
            EXPECT_LE(value, price / 1000.0 * busiest / 10000 + 1);
            break;
        case 0x10:
        case 0x20:
        case 0x40:
            // A third of a minute's lots: at most a third of the busiest minute's.
            EXPECT_GE(value, 1.0f);
            EXPECT_LE(value, std::max<std::int32_t>(1, busiest / 100 / 3));
            break;
        default:
            EXPECT_GT(value, 0.0f);
            EXPECT_LT(value, 10.0f);
            break;
        }
    }
    EXPECT_GE(kinds.size(), 8u);
}

// The ex-rights events as the records after a login carry them: per share its code, 8 zero
// bytes, 20-byte items and -1, then a closing -1.
struct SentExRights {
    Bytes code;
    std::vector<quoteserver::ExRightsEvent> events;
};

std::vector<SentExRights> ReadExRights(const Bytes& answer)
{
    std::vector<SentExRights> groups;
    const auto f32 = [&answer](std::size_t at) {
        float v = 0;
        std::memcpy(&v, answer.data() + at, 4);
        return v;
    };
    std::size_t at = 20;
    while (at + 4 <= answer.size() && I32(answer, at) != -1) {
        if (at + 16 > answer.size())
            break;
        SentExRights group;
        group.code.assign(answer.begin() + std::ptrdiff_t(at), answer.begin() + std::ptrdiff_t(at + 8));
        EXPECT_EQ(Bytes(answer.begin() + std::ptrdiff_t(at + 8), answer.begin() + std::ptrdiff_t(at + 16)), Bytes(8, 0));
        at += 16;
        while (at + 4 <= answer.size() && I32(answer, at) != -1 && at + 20 <= answer.size()) {
            group.events.push_back({I32(answer, at), f32(at + 4), f32(at + 8), f32(at + 12), f32(at + 16)});
            at += 20;
        }
        at += 4;
        groups.push_back(std::move(group));
    }
    EXPECT_EQ(at + 4, answer.size()) << "the closing -1 ends the records";
    return groups;
}

Bytes DayBarsRequest(const Bytes& code, std::uint16_t wanted)
{
    Bytes request = KLineRequest(code, 0x10, 1, wanted);
    Put16(request, 16, 3);
    return request;
}

struct DayBar {
    std::int32_t date = 0, open = 0, close = 0;
};

// The day bars of a K-line answer, oldest first.
std::vector<DayBar> DayBars(const Bytes& answer)
{
    std::vector<DayBar> bars;
    for (std::size_t i = 0; answer.size() >= 32 && i < std::size_t(I32(answer, 16)) && 32 + 32 * (i + 1) <= answer.size(); ++i)
        bars.push_back({I32(answer, 32 + 32 * i), I32(answer, 32 + 32 * i + 4), I32(answer, 32 + 32 * i + 16)});
    return bars;
}

// How far a bar opens off the close before it, parts of 10,000.
std::int64_t OpeningGap(const DayBar& before, const DayBar& bar)
{
    return std::abs(std::int64_t(bar.open) - before.close) * 10000 / std::max(before.close, 1);
}

// A few shares have ex-rights events in their history: a cash dividend alone, bonus shares with
// a dividend, a rights issue and all three on one day. The records sent at login list exactly
// those, and each one's gap is in the day bars: the day before closes where the event's day
// opens with the bonus, the rights and the dividend still on the shares. No other day of them,
// and no day of any other share, opens more than 1 % off the close before.
TEST_F(StandInMarketData, TheExRightsRecordsListTheHistorysEventsAndTheDayBarsHaveTheirGaps)
{
    const Bytes answer = quoteserver::ExRightsAnswer(kSeed);
    ASSERT_GE(answer.size(), 24u);
    EXPECT_EQ(U16(answer, 0), 0x0803);
    EXPECT_EQ(I32(answer, 16), std::int32_t(answer.size() - 20));
    const std::vector<SentExRights> groups = ReadExRights(answer);
    std::map<std::string, std::size_t> counts;
    for (const SentExRights& g : groups)
        counts[std::to_string(U16(g.code, 0)) + Text(g.code)] = g.events.size();
    EXPECT_EQ(counts, (std::map<std::string, std::size_t>{
                          {"4353600000", 2}, {"4353600001", 1}, {"4609000002", 1}, {"4609000004", 1}}));
    bool dividendAlone = false, bonus = false, rights = false, allThree = false;
    std::set<std::string> withEvents;
    for (const SentExRights& g : groups) {
        const std::string code = Text(g.code);
        SCOPED_TRACE(code);
        withEvents.insert(code);
        const quoteserver::SeededDay today = quoteserver::IntradayDay(U16(g.code, 0), code, kSeed);
        const std::vector<quoteserver::ExRightsEvent> seeded = quoteserver::SeededExRights(U16(g.code, 0), code, today.prevClose);
        ASSERT_EQ(seeded.size(), g.events.size());
        const std::vector<DayBar> bars = DayBars(quoteserver::KLineAnswer(DayBarsRequest(g.code, 300), kSeed));
        ASSERT_EQ(bars.size(), 300u);
        const std::vector<quoteserver::SeededDay> days = quoteserver::SeededHistory(U16(g.code, 0), code, kSeed, 300);
        for (std::size_t i = 0; i < g.events.size(); ++i) {
            const quoteserver::ExRightsEvent& e = g.events[i];
            SCOPED_TRACE(e.date);
            EXPECT_EQ(e.date, seeded[i].date);
            EXPECT_FLOAT_EQ(e.bonus, seeded[i].bonus);
            EXPECT_FLOAT_EQ(e.rights, seeded[i].rights);
            EXPECT_FLOAT_EQ(e.rightsPrice, seeded[i].rightsPrice);
            EXPECT_FLOAT_EQ(e.dividend, seeded[i].dividend);
            if (i > 0) {
                EXPECT_GT(e.date, g.events[i - 1].date) << "oldest first";
            }
            // Whole cents, a rights price below the share's price, a dividend a part of it.
            EXPECT_NEAR(e.dividend * 100, std::round(e.dividend * 100), 1e-3);
            EXPECT_NEAR(e.rightsPrice * 100, std::round(e.rightsPrice * 100), 1e-3);
            EXPECT_LT(e.dividend * 1000, today.prevClose * 0.05);
            EXPECT_LT(e.rightsPrice * 1000, today.prevClose * 0.8);
            dividendAlone = dividendAlone || (e.dividend > 0 && e.bonus == 0 && e.rights == 0);
            bonus = bonus || e.bonus > 0;
            rights = rights || (e.rights > 0 && e.rightsPrice > 0);
            allThree = allThree || (e.dividend > 0 && e.bonus > 0 && e.rights > 0);
            // The day bar of the event and the one before it.
            const auto at = std::find_if(bars.begin(), bars.end(), [&](const DayBar& b) { return b.date == e.date; });
            ASSERT_NE(at, bars.end()) << "a trading day of the history";
            ASSERT_NE(at, bars.begin());
            EXPECT_GE(OpeningGap(*(at - 1), *at), 200) << (at - 1)->close << " then " << at->open;
            // The event's day walks from the reference price; the day before closes at what the
            // shares were worth with the event still on them, within a price step.
            const auto day = std::find_if(days.begin(), days.end(), [&](const quoteserver::SeededDay& d) { return d.date == e.date; });
            ASSERT_NE(day, days.end());
            ASSERT_NE(day + 1, days.end());
            EXPECT_EQ((day + 1)->latest, (at - 1)->close);
            EXPECT_NEAR((day + 1)->latest, quoteserver::CloseWithRights(day->prevClose, e), 5.0);
        }
        for (std::size_t k = 1; k < bars.size(); ++k) {
            const bool event = std::any_of(g.events.begin(), g.events.end(),
                                           [&](const quoteserver::ExRightsEvent& e) { return e.date == bars[k].date; });
            if (!event) {
                EXPECT_LT(OpeningGap(bars[k - 1], bars[k]), 100) << bars[k].date;
            }
        }
    }
    EXPECT_TRUE(dividendAlone);
    EXPECT_TRUE(bonus);
    EXPECT_TRUE(rights);
    EXPECT_TRUE(allThree);
    for (const std::uint16_t type : {0x1101, 0x1201, 0x1206, 0x120B})
        for (const Bytes& code : TypeCodes(type)) {
            if (withEvents.count(Text(code)))
                continue;
            SCOPED_TRACE(Text(code));
            EXPECT_TRUE(quoteserver::SeededExRights(type, Text(code), 10000).empty());
            const std::vector<DayBar> bars = DayBars(quoteserver::KLineAnswer(DayBarsRequest(code, 300), kSeed));
            ASSERT_EQ(bars.size(), 300u);
            for (std::size_t k = 1; k < bars.size(); ++k)
                EXPECT_LT(OpeningGap(bars[k - 1], bars[k]), 100) << bars[k].date;
        }
}

// The events stand as many trading days back at any moment, on trading days of the history.
TEST_F(StandInMarketData, TheExRightsDaysAreTradingDaysOfTheHistoryAtEveryMoment)
{
    for (const char* moment : {"2026-12-29 02:00:00", "2026-12-31 16:30:00", "2027-01-02 03:00:00", "2027-03-01 07:00:00"}) {
        SCOPED_TRACE(moment);
        ASSERT_TRUE(standin::SetClock(moment));
        const std::vector<std::int32_t> dates = quoteserver::KLineHistoryDates(200);
        for (const SentExRights& g : ReadExRights(quoteserver::ExRightsAnswer(kSeed))) {
            ASSERT_FALSE(g.events.empty());
            for (const quoteserver::ExRightsEvent& e : g.events) {
                EXPECT_TRUE(quoteserver::IsTradingDate(e.date)) << e.date;
                EXPECT_NE(std::find(dates.begin() + 1, dates.end(), e.date), dates.end()) << e.date;
            }
        }
    }
}

// The value panel's amount (0x0606 at 24) is the money the code's quote carries: a contract's
// prices count whole yuan, not a share's thousandths (its 总金额 read a thousandth of the day's).
TEST_F(StandInMarketData, TheValuePanelsAmountIsTheQuotesMoney)
{
    struct Case {
        std::uint16_t market;
        const char* code;
    };
    ASSERT_TRUE(standin::SetClock("2026-12-29 02:00:00"));
    for (const Case& c : {Case{0x1101, "600000"}, Case{0x1201, "000002"}, Case{0x2101, "00001"},
                          Case{0x4201, "CU2701"}, Case{0x4901, "IF2701"}}) {
        SCOPED_TRACE(c.code);
        const Bytes code = Code(c.market, c.code);
        Bytes request(28, 0);
        Put16(request, 0, 0x0606);
        Put16(request, 16, 1);
        std::copy(code.begin(), code.end(), request.begin() + 8);
        std::copy(code.begin(), code.end(), request.begin() + 20);
        const Bytes value = quoteserver::DetailAnswer(request, kSeed, -1, 0);
        ASSERT_GE(value.size(), 28u);
        float amount = 0;
        std::memcpy(&amount, value.data() + 24, 4);
        const quoteserver::SeededDay day = quoteserver::DayOfCodeImage(code.data(), kSeed);
        ASSERT_FALSE(day.minutes.empty());
        const quoteserver::LiveQuote quote = quoteserver::LiveQuoteAt(day, code.data(), kSeed, 0);
        ASSERT_GT(quote.amount, 0.0);
        EXPECT_NEAR(double(amount), quote.amount, quote.amount * 1e-3);
    }
}

// The value panel's averages and its month's and year's highs and lows are those of the day bars
// the K-line answers, today as it runs: the panel said 10天均值 35.71 and 一年最高 35.76, figures
// around the day, beside a year of bars from 36 to 66.
TEST_F(StandInMarketData, TheValuePanelsAveragesHighsAndLowsAreTheDayBars)
{
    // The value panel (0x0606, figures from 36), a Hong Kong share's static figures (0x0609, from
    // 48) and a future's price statistics (0x060A, from 52): the last two were the previous close
    // moved by fixed fractions.
    struct Case {
        const char* moment;
        std::uint16_t market;
        const char* code;
        int clockMinute;
        std::uint32_t tick;
        std::uint16_t type = 0x0606;
        std::size_t at = 36;
    };
    const Case cases[] = {
        {"2026-12-29 02:00:00", 0x1101, "600000", -1, 0},   {"2026-12-29 02:00:00", 0x1201, "000002", 95, 37},
        {"2027-01-04 07:30:00", 0x1101, "600003", 239, 12}, {"2027-01-04 07:30:00", 0x110E, "000001", -1, 0},
        {"2027-03-31 03:00:00", 0x1201, "000004", 40, 3},
        {"2026-12-29 02:00:00", 0x2101, "00001", -1, 0, 0x0609, 48},
        {"2027-03-31 03:00:00", 0x2101, "00011", -1, 0, 0x0609, 48},
        // On 29 December the nearest copper contract is January's.
        {"2026-12-29 02:00:00", 0x4201, "CU2701", -1, 0, 0x060A, 52},
    };
    const auto monthsBefore = [](std::int32_t date, int months) {
        int year = date / 10000, month = date / 100 % 100 - months;
        for (; month < 1; month += 12) --year;
        return year * 10000 + month * 100 + date % 100;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " at " + c.moment);
        ASSERT_TRUE(standin::SetClock(c.moment));
        const Bytes code = Code(c.market, c.code);
        Bytes request(28, 0);
        Put16(request, 0, c.type);
        Put16(request, 16, 1);
        std::copy(code.begin(), code.end(), request.begin() + 8);
        std::copy(code.begin(), code.end(), request.begin() + 20);
        const Bytes value = c.type == 0x0606 ? quoteserver::DetailAnswer(request, kSeed, c.clockMinute, c.tick)
                            : c.type == 0x0609 ? quoteserver::HKStaticAnswer(request, kSeed)
                                               : quoteserver::BookAnswer(request, kSeed);
        ASSERT_GE(value.size(), c.at + 28);
        const Bytes answer = quoteserver::KLineAnswer(DayBarsRequest(code, 300), kSeed, c.clockMinute, c.tick);
        ASSERT_GE(answer.size(), 32u + 32u * 300u);
        struct Bar {
            std::int32_t date, high, low, close;
        };
        std::vector<Bar> bars;  // newest first
        for (std::size_t i = 300; i-- > 0;) {
            const std::size_t at = 32 + 32 * i;
            bars.push_back({I32(answer, at), I32(answer, at + 8), I32(answer, at + 12), I32(answer, at + 16)});
        }
        if (c.type == 0x0606) {
            EXPECT_EQ(I32(value, 28), bars.front().close) << "today's close is the latest price";
        }
        for (const auto& [n, offset] : {std::pair{10, 0}, std::pair{20, 4}, std::pair{50, 8}}) {
            const std::size_t at = c.at + std::size_t(offset);
            double sum = 0;
            for (int k = 0; k < n; ++k) sum += bars[std::size_t(k)].close;
            EXPECT_EQ(I32(value, std::size_t(at)), std::int32_t(std::llround(sum / n))) << n << " days";
        }
        for (const auto& [months, offset] : {std::pair{1, 12}, std::pair{12, 20}}) {
            const std::size_t at = c.at + std::size_t(offset);
            const std::int32_t after = monthsBefore(bars.front().date, months);
            std::int32_t high = bars.front().high, low = bars.front().low;
            std::size_t days = 0;
            for (const Bar& b : bars)
                if (b.date > after) {
                    high = std::max(high, b.high);
                    low = std::min(low, b.low);
                    ++days;
                }
            EXPECT_GE(days, months == 1 ? 19u : 250u);
            EXPECT_LT(days, months == 1 ? 24u : 263u);
            EXPECT_EQ(I32(value, std::size_t(at)), high) << months << " months' high";
            EXPECT_EQ(I32(value, std::size_t(at) + 4), low) << months << " months' low";
        }
        if (c.type == 0x0609) {
            // The day's trades and a volatility the day bars' moves give (fixed at 23.456 before).
            EXPECT_GT(I32(value, 32), 240) << "trades";
            EXPECT_GT(I32(value, 76), 1000);
            EXPECT_LT(I32(value, 76), 150000);
            EXPECT_NE(I32(value, 76), 23456);
        }
    }
}

// A day's minutes add up to the day's volume the way the page reads them: a Hong Kong page's own
// day (0x0301, 0x0E06, a dated or compact page's history day 0x0304 of 36 bytes) gives each
// minute's volume; every other market's day, an overlay's trend (0x0302) and a multi-day page's
// days (40 bytes: today as 0, a day back as ~i), which the page merges by differences, the volume
// by the minute's end.
TEST_F(StandInMarketData, ADaysMinutesAddUpToItsVolumeAsThePageReadsThem)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        std::uint16_t type;
        std::size_t size;
        std::int32_t day;
        bool ownVolumes;
    };
    const Case cases[] = {
        {0x2101, "00001", 0x0301, 28, 0, true},   {0x2101, "00011", 0x0E06, 28, 0, true},
        {0x2101, "00001", 0x0304, 36, 0, true},   {0x2101, "00001", 0x0304, 40, ~0, false},
        {0x2101, "00002", 0x0304, 40, 0, false},  {0x2101, "00001", 0x0302, 28, 0, false},
        {0x1101, "600001", 0x0301, 28, 0, false}, {0x1101, "600001", 0x0304, 36, 0, false},
        {0x4201, "CU2701", 0x0301, 28, 0, false}, {0x110E, "000001", 0x0301, 28, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.type) + " of " + std::to_string(c.size) +
                     " bytes, day " + std::to_string(c.day));
        const bool history = c.type == 0x0304;
        Bytes request(c.size, 0);
        Put16(request, 0, c.type);
        const Bytes code = Code(c.market, c.code);
        std::copy(code.begin(), code.end(), request.begin() + 20);
        if (history)
            for (int k = 0; k < 4; ++k)
                request[28 + std::size_t(k)] = std::uint8_t(std::uint32_t(c.day) >> (8 * k));
        const Bytes answer = quoteserver::IntradayAnswer(request, kSeed, 100, 30);
        const std::size_t items = history ? 140 : 156, size = history ? 20 : 8;
        const std::size_t quote = history ? 24 : 44;
        ASSERT_GT(answer.size(), items);
        const std::size_t n = U16(answer, history ? 136 : 16);
        ASSERT_EQ(answer.size(), items + n * size);
        std::uint32_t total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t v = std::uint32_t(I32(answer, items + i * size + 4));
            if (c.ownVolumes) {
                total += v;
            } else {
                EXPECT_GE(v, total) << "minute " << i;
                total = v;
            }
        }
        EXPECT_EQ(total, std::uint32_t(I32(answer, quote + 16)));
    }
}

// Every deal of a tick list stands at the ask when bought and at the bid when sold, a step from
// the other side, so that its deals at the ask make the day's outside volume: the ticks stood a
// step inside both sides, so no deal was ever at the bid and a contract's every tick read one
// trade nature, and no contract's trade said which side it took. On a market clock and with the
// pushes' deals after the seeded day.
TEST_F(StandInMarketData, EveryDealStandsAtTheAskWhenBoughtAndAtTheBidWhenSold)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        int lastMinute;
        std::uint32_t tick;
    };
    const Case cases[] = {{0x1101, "600001", 100, 30}, {0x1201, "000002", 239, 59}, {0x4201, "CU2701", 60, 10},
                          {0x1101, "600001", -1, 300}, {0x4201, "CU2701", -1, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " at minute " + std::to_string(c.lastMinute) + " tick " +
                     std::to_string(c.tick));
        const Bytes code = Code(c.market, c.code);
        Bytes request(20, 0);
        Put16(request, 0, 0x0603);
        request.insert(request.end(), code.begin(), code.end());
        request.resize(40, 0);
        const Bytes ticks = quoteserver::TickListAnswer(request, kSeed, c.lastMinute, c.tick);
        ASSERT_GT(ticks.size(), 20u);
        const std::size_t n = std::size_t(I32(ticks, 16));
        ASSERT_EQ(ticks.size(), 20 + n * quoteserver::kTickSize);
        std::uint32_t atAsk = 0, before = 0;
        int bids = 0, asks = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = 20 + i * quoteserver::kTickSize;
            const std::int32_t price = I32(ticks, at + 4), bid = I32(ticks, at + 12), ask = I32(ticks, at + 16);
            const std::uint32_t total = std::uint32_t(I32(ticks, at + 8));
            ASSERT_LT(bid, ask) << "deal " << i;
            ASSERT_TRUE(price == bid || price == ask) << "deal " << i << " at " << price << " between " << bid << " and " << ask;
            if (price == ask)
                atAsk += total - before;
            // A contract's deal names its side in the kind byte (its nature reads 多开仓 or
            // 空开仓 by it); a share's byte stays 0.
            EXPECT_EQ(int(ticks[at + 2]), (c.market & 0xF000) == 0x4000 && price == ask ? 1 : 0) << "deal " << i;
            bids += price == bid;
            asks += price == ask;
            before = total;
        }
        EXPECT_GT(bids, 0);
        EXPECT_GT(asks, 0);
        Bytes trend(28, 0);
        Put16(trend, 0, 0x0301);
        std::copy(code.begin(), code.end(), trend.begin() + 20);
        const Bytes answer = quoteserver::IntradayAnswer(trend, kSeed, c.lastMinute, c.tick);
        ASSERT_GT(answer.size(), 44u + 20);
        EXPECT_EQ(std::uint32_t(I32(answer, 44 + 16)), before) << "the day's volume";
        EXPECT_EQ(std::uint32_t(I32(answer, 20 + 8)), atAsk) << "the outside volume";
    }
}

}  // namespace standinmarketdatatest_local
