// Answers built in turn (a download's day files) are made off the serving thread: another
// connection is answered while they are made, and the asking connection still gets them whole,
// packed as before and in the order it asked, before its next request's answer.
#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tests/tools/quoteserver/StandInBytes.h"
#include "tools/quoteserver/FramedClient.h"
#include "tools/quoteserver/QuoteServer.h"

namespace owedanswerstest_local {

using namespace standinbytes;

// The whole day history of the codes, one file each.
Bytes DayFilesRequest(const std::vector<Bytes>& codes)
{
    Bytes request(46, 0);
    Put16(request, 0, 0x0403);
    Put16(request, 20, 1);
    Put32(request, 22, 16);
    Put32(request, 26, 0xFFFFFFFFu);
    Put32(request, 42, std::uint32_t(codes.size()));
    for (const Bytes& code : codes)
        request.insert(request.end(), code.begin(), code.end());
    return request;
}

Bytes QuoteListRequest(const Bytes& code)
{
    Bytes request(20, 0);
    Put16(request, 0, 0x0201);
    Put16(request, 16, 1);
    request.insert(request.end(), code.begin(), code.end());
    return request;
}

// An answer as the client unpacks it.
Bytes Unpacked(const Bytes& payload)
{
    if (payload.size() < 13 || U16(payload, 0) != 0x8001)
        return payload;
    Bytes out(U32(payload, 8));
    uLongf length = uLongf(out.size());
    if (::uncompress(out.data(), &length, payload.data() + 12, uLong(U32(payload, 4))) != Z_OK)
        return {};
    out.resize(length);
    return out;
}

// Holds every owed answer back until opened, counting the ones that came to it.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    int entered = 0;

    void Pass()
    {
        std::unique_lock hold(lock);
        ++entered;
        changed.notify_all();
        changed.wait(hold, [this] { return open; });
    }
    bool WaitEntered(int count)
    {
        std::unique_lock hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(5), [&] { return entered >= count; });
    }
    void Open()
    {
        std::lock_guard hold(lock);
        open = true;
        changed.notify_all();
    }
};

// Opens the gate before the server stops, whatever the test's end.
struct Opener {
    Gate& gate;
    ~Opener() { gate.Open(); }
};

TEST(OwedAnswers, AnotherConnectionIsAnsweredWhileDayFilesAreMadeAndTheyComeWholeInOrder)
{
    Gate gate;
    quoteserver::Options options;
    options.seed = 4111;
    options.beforeMaking = [&gate] { gate.Pass(); };
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    Opener opener{gate};

    const Bytes request = DayFilesRequest({Code(0x1101, "600000"), Code(0x110E, "000001")});
    // As fresh: the market's tick has not moved (no table listened yet) and there is no clock.
    const std::vector<Bytes> expected = quoteserver::OperatorAnswers(request, options.seed, 0, -1);
    ASSERT_EQ(expected.size(), 3u) << "two day files and the end";

    quoteserver::FramedClient asking(server.Port());
    ASSERT_TRUE(asking.Connected());
    ASSERT_TRUE(asking.Send(request));
    ASSERT_TRUE(gate.WaitEntered(1)) << "the first day file never came to be made";
    // Its next request waits behind the owed answers.
    ASSERT_TRUE(asking.Send(QuoteListRequest(Code(0x1101, "600000"))));

    quoteserver::FramedClient other(server.Port());
    ASSERT_TRUE(other.Connected());
    ASSERT_TRUE(other.Send(QuoteListRequest(Code(0x110E, "000001"))));
    bool quoted = false;
    for (const Bytes& answer : other.Receive(1000))
        quoted = quoted || U16(Unpacked(answer), 0) == 0x0201;
    EXPECT_TRUE(quoted) << "the other connection waited on the day files being made";
    EXPECT_TRUE(asking.Receive(100).empty()) << "an answer overtook the owed ones";

    gate.Open();
    std::vector<Bytes> got;
    for (int round = 0; round < 20 && got.size() < expected.size() + 1; ++round)
        for (const Bytes& answer : asking.Receive(250))
            got.push_back(Unpacked(answer));
    ASSERT_EQ(got.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << "answer " << i;
    EXPECT_EQ(U16(got.back(), 0), 0x0201) << "the quote list after the day files";
    server.Stop();
}

}  // namespace owedanswerstest_local
