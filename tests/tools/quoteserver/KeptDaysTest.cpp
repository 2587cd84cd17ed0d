// The stand-in walks each seeded day once for its trading date: a terminal connecting again at
// the same moment gets the same bytes without a day being walked again, and a clock moved to
// another trading day walks that day's.
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/tools/quoteserver/StandInBytes.h"
#include "tools/common/StandInClock.h"
#include "tools/quoteserver/FramedClient.h"
#include "tools/quoteserver/IntradayAnswers.h"

namespace keptdaystest_local {

using namespace standinbytes;

// A seed no other test uses: the days counted are this test's own.
constexpr std::uint32_t kSeed = 4177;

// A day's minutes (0x0301) and a history day (0x0304, a day back) of a code: a share's, and an
// index's, whose answers count its shares' days.
Bytes IntradayRequest(std::uint16_t type, const Bytes& code, std::uint32_t serial)
{
    Bytes request(32, 0);
    Put16(request, 0, type);
    Put32(request, 4, serial);
    std::copy(code.begin(), code.end(), request.begin() + 20);
    if (type == 0x0304)
        Put32(request, 28, 0xFFFFFFFFu);  // ~0: the trading day before
    return request;
}

// The operator download of a code's whole day history.
Bytes DownloadRequest(const Bytes& code)
{
    Bytes request(62, 0);
    Put16(request, 0, 0x0403);
    Put16(request, 20, 1);
    Put32(request, 22, 16);
    Put32(request, 26, 0xFFFFFFFFu);
    Put32(request, 42, 1);
    std::copy(code.begin(), code.end(), request.begin() + 46);
    return request;
}

// The answers of one connection to the requests, each waited for (bounded) in turn.
std::vector<Bytes> AnswersOfAConnection(std::uint16_t port, const std::vector<Bytes>& requests)
{
    std::vector<Bytes> answers;
    quoteserver::FramedClient client(port);
    EXPECT_TRUE(client.Connected());
    for (const Bytes& request : requests) {
        EXPECT_TRUE(client.Send(request));
        const std::uint16_t type = U16(request, 0);
        // A download ends with its finished answer (4096 at 16).
        bool done = false;
        for (int round = 0; round < 500 && !done; ++round)
            for (Bytes& b : client.Receive(20)) {
                if (b.size() < 18 || U16(b, 0) != type)
                    continue;
                done = type != 0x0403 || U16(b, 16) == 4096;
                answers.push_back(std::move(b));
            }
        EXPECT_TRUE(done) << "no answer to 0x" << std::hex << type;
    }
    return answers;
}

struct ClockReset {
    ~ClockReset() { standin::Clock() = {}; }  // the machine's clock again for the tests after this one
};

TEST(KeptDays, AConnectionAtTheSameMomentGetsTheSameBytesWithoutWalkingADayAgain)
{
    ClockReset reset;
    quoteserver::Options options;
    options.seed = kSeed;
    options.compress = false;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    const Bytes share = Code(0x1101, "600000");
    const Bytes index = Code(0x110E, "000001");
    const std::vector<Bytes> requests = {IntradayRequest(0x0301, share, 1), IntradayRequest(0x0301, index, 2),
                                         IntradayRequest(0x0304, share, 3), DownloadRequest(share)};
    // A Tuesday at 10:00 in market time, then the Wednesday after it.
    ASSERT_TRUE(standin::SetClock("2026-12-29 02:00:00"));
    const std::uint64_t before = quoteserver::SeededDaysBuilt();
    const std::vector<Bytes> first = AnswersOfAConnection(server.Port(), requests);
    ASSERT_EQ(first.size(), std::size_t(5)) << "four answers, the download's file and its end";
    const std::uint64_t built = quoteserver::SeededDaysBuilt();
    EXPECT_GT(built, before);

    const std::vector<Bytes> again = AnswersOfAConnection(server.Port(), requests);
    EXPECT_EQ(again, first);
    EXPECT_EQ(quoteserver::SeededDaysBuilt(), built) << "a day was walked again for the same moment";

    ASSERT_TRUE(standin::SetClock("2026-12-30 02:00:00"));
    const std::vector<Bytes> nextDay = AnswersOfAConnection(server.Port(), requests);
    ASSERT_EQ(nextDay.size(), first.size());
    EXPECT_GT(quoteserver::SeededDaysBuilt(), built) << "the new trading day was not walked";
    // The download's finished answer (the last) is the same on any day.
    for (std::size_t i = 0; i + 1 < first.size(); ++i)
        EXPECT_NE(nextDay[i], first[i]) << "answer " << i << " stayed the day before's";
    server.Stop();
}

}  // namespace keptdaystest_local
