// The day K-line answers and the download's day files come from one kept history: they must
// hold the bars a fresh walk of the seeded history gives, today's as the clock stands at each
// ask, however often and in whatever order they are asked.
#include "tools/quoteserver/KLineAnswers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/tools/quoteserver/StandInBytes.h"
#include "tools/common/StandInClock.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"
#include "tools/quoteserver/QuoteServer.h"

namespace keptdaybarstest_local {

using namespace standinbytes;

Bytes DayKLineRequest(const Bytes& code, std::uint16_t count, std::uint32_t offset, std::uint16_t multiple = 1)
{
    Bytes request(44, 0);
    Put16(request, 0, 0x0E07);
    std::copy(code.begin(), code.end(), request.begin() + 8);
    Put16(request, 20, multiple);
    Put32(request, 24, offset);
    Put16(request, 28, count);
    Put16(request, 30, 0x10);
    return request;
}

// The whole history as a fresh walk gives it, oldest first: the days before today as they
// closed, today as the running market stands at the tick.
Bytes WalkedBars(const Bytes& code, std::uint32_t seed, int lastMinute, std::uint32_t tick)
{
    std::vector<quoteserver::SeededDay> history = quoteserver::SeededHistory(
        std::uint16_t(code[0] | (code[1] << 8)), std::string(code.begin() + 2, code.end()), seed,
        quoteserver::kKLineHistoryDays);
    Bytes bars;
    for (auto day = history.rbegin(); day != history.rend(); ++day) {
        const bool today = day + 1 == history.rend();
        const Bytes bar = quoteserver::DayBarBytes(
            today ? quoteserver::LiveDayAt(*day, code.data(), seed, tick, lastMinute) : *day, code.data(), seed,
            day->volume);
        bars.insert(bars.end(), bar.begin(), bar.end());
    }
    return bars;
}

struct ClockReset {
    ~ClockReset() { standin::Clock() = {}; }
};

TEST(KeptDayBars, DayKLinesAndDownloadsHoldTheFreshlyWalkedBarsAtEachMoment)
{
    ClockReset reset;
    constexpr std::uint32_t kSeed = 5303;
    const std::vector<Bytes> codes = {Code(0x1101, "600000"), Code(0x110E, "000001"), Code(0x4001, "CU0000"),
                                      Code(0x2101, "00001")};
    struct Ask {
        std::uint16_t count;
        std::uint32_t offset;
        std::uint16_t multiple;
    };
    // The newest page, pages further back, one across the oldest day, a page of weeks, the last bar
    // alone, and one past the history.
    const std::vector<Ask> asks = {{280, 0, 1}, {280, 280, 1}, {280, 900, 1}, {120, 0, 7}, {1, 999, 1}, {10, 1000, 1}};
    // A Tuesday at 10:00 and 14:30 (market time), the market clock's minutes 30 and 210, and the
    // Wednesday after it at 10:00: the kept days stay, today moves; then every day moves.
    struct Moment {
        const char* clock;
        int minute;
        std::uint32_t tick;
    };
    for (const Moment& m : {Moment{"2026-12-29 02:00:00", 30, 20}, Moment{"2026-12-29 06:30:00", 210, 45},
                            Moment{"2026-12-30 02:00:00", 30, 20}}) {
        SCOPED_TRACE(m.clock);
        ASSERT_TRUE(standin::SetClock(m.clock));
        for (const Bytes& code : codes) {
            SCOPED_TRACE(std::string(code.begin() + 2, code.end()));
            const Bytes walked = WalkedBars(code, kSeed, m.minute, m.tick);
            ASSERT_EQ(walked.size(), quoteserver::kDayBarSize * std::size_t(quoteserver::kKLineHistoryDays));
            const int total = quoteserver::kKLineHistoryDays;
            for (const Ask& ask : asks) {
                SCOPED_TRACE(testing::Message() << "count " << ask.count << " offset " << ask.offset << " x" << ask.multiple);
                const Bytes answer = quoteserver::KLineAnswer(DayKLineRequest(code, ask.count, ask.offset, ask.multiple),
                                                              kSeed, m.minute, m.tick);
                ASSERT_GE(answer.size(), std::size_t(32));
                const int wanted = std::min(int(ask.count) * int(ask.multiple), total);
                const int last = std::max(0, total - int(ask.offset));
                const int from = std::max(0, last - wanted);
                if (int(ask.offset) >= total) {
                    EXPECT_EQ(answer.size(), std::size_t(32)) << "no bars past the history";
                    continue;
                }
                const Bytes expected(walked.begin() + std::ptrdiff_t(from) * 32, walked.begin() + std::ptrdiff_t(last) * 32);
                EXPECT_EQ(Bytes(answer.begin() + 32, answer.end()), expected);
            }
            // The download's whole file: the same bars, each padded to 40 bytes.
            Bytes request(62, 0);
            Put16(request, 0, 0x0403);
            Put16(request, 20, 1);
            Put32(request, 22, 16);
            Put32(request, 26, 0xFFFFFFFFu);
            Put32(request, 42, 1);
            std::copy(code.begin(), code.end(), request.begin() + 46);
            const std::vector<Bytes> files = quoteserver::OperatorAnswers(request, kSeed, m.tick, m.minute);
            ASSERT_FALSE(files.empty());
            Bytes padded;
            for (std::size_t at = 0; at < walked.size(); at += 32) {
                padded.insert(padded.end(), walked.begin() + std::ptrdiff_t(at), walked.begin() + std::ptrdiff_t(at) + 32);
                padded.resize(padded.size() + 8, 0);
            }
            ASSERT_EQ(files.front().size(), 26 + padded.size());
            EXPECT_EQ(Bytes(files.front().begin() + 26, files.front().end()), padded);
        }
    }
}

}  // namespace keptdaybarstest_local
