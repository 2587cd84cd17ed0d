// A combined request with push registrations, sent to the stand-in quote server: it pushes
// quotes for the registered instruments only, and nothing after a push reset.
#include "chart/objects/RequestBatch.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "tools/quoteserver/FramedClient.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pushlistservertest_local {

using namespace charttest;

std::vector<std::vector<std::uint8_t>> PushesOf(const std::vector<std::vector<std::uint8_t>>& answers)
{
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& a : answers)
        if (a.size() >= 20 && U16At(a, 0) == 0x0A01)
            out.push_back(a);
    return out;
}

TEST(PushListServer, OnlyTheRegisteredInstrumentIsPushedAndAResetStopsIt)
{
    quoteserver::Options options;
    options.compress = false;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    ASSERT_TRUE(client.Connected());

    RecordingSender sender;
    KtRequestBuffer sub(28, 0);
    sub[0] = 0x06;
    sub[1] = 0x0E;
    sub[3] = 4;
    CodeInfo(0x1101, "000001").toBytes(sub.data() + 8);
    std::vector<KtRequestBuffer> buffers{sub};
    std::vector<std::uint16_t> lengths{28};
    SendBatchedRequests(9, buffers, lengths, {CodeInfo(0x1101, "600000")}, 0x1001);
    ASSERT_EQ(sender.sent.size(), 2u);
    ASSERT_EQ(sender.sent[1].bytes.size(), 116u);

    ASSERT_TRUE(client.Send(sender.sent[1].bytes));
    const auto pushes = PushesOf(client.Receive(300));
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(U32At(pushes[0], 16), 1u);
    EXPECT_EQ(CodeInfo::fromBytes(pushes[0].data() + 20), CodeInfo(0x1101, "600000"));

    ASSERT_TRUE(client.Send(sender.sent[0].bytes));  // the push reset
    EXPECT_TRUE(PushesOf(client.Receive(300)).empty());
    server.Stop();
}

} // namespace pushlistservertest_local
