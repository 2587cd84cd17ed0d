// A combined request with push registrations, sent to the stand-in quote server: it pushes
// quotes for the registered instruments only, and nothing after a push reset.
#include "chart/objects/RequestBatch.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace pushlistservertest_local {

using namespace charttest;

// A plain client of the stand-in on 127.0.0.1: framed packets out, framed answers in.
class FrameClient {
public:
    explicit FrameClient(std::uint16_t port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~FrameClient()
    {
        if (fd >= 0)
            ::close(fd);
    }
    void Send(const std::vector<std::uint8_t>& payload)
    {
        std::vector<std::uint8_t> frame{'0', '0', '0', '1', 0, 0, 0, 0};
        const std::uint32_t n = std::uint32_t(payload.size());
        for (int i = 0; i < 4; ++i)
            frame[4 + i] = std::uint8_t(n >> (8 * i));
        frame.insert(frame.end(), payload.begin(), payload.end());
        ASSERT_EQ(::send(fd, frame.data(), frame.size(), 0), ssize_t(frame.size()));
    }
    // The payloads that arrive within the wait.
    std::vector<std::vector<std::uint8_t>> Receive(int waitMs)
    {
        std::vector<std::uint8_t> in;
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, waitMs) > 0) {
            std::uint8_t buf[4096];
            const ssize_t got = ::recv(fd, buf, sizeof buf, 0);
            if (got <= 0)
                break;
            in.insert(in.end(), buf, buf + got);
        }
        std::vector<std::vector<std::uint8_t>> out;
        std::size_t at = 0;
        while (in.size() - at >= 8) {
            const std::uint32_t n = U32At(in, at + 4);
            if (in.size() - at - 8 < n)
                break;
            out.emplace_back(in.begin() + std::ptrdiff_t(at + 8), in.begin() + std::ptrdiff_t(at + 8 + n));
            at += 8 + n;
        }
        return out;
    }
    int fd = -1;
    bool connected = false;
};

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
    FrameClient client(server.Port());
    ASSERT_TRUE(client.connected);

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

    client.Send(sender.sent[1].bytes);
    const auto pushes = PushesOf(client.Receive(300));
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(U32At(pushes[0], 16), 1u);
    EXPECT_EQ(CodeInfo::fromBytes(pushes[0].data() + 20), CodeInfo(0x1101, "600000"));

    client.Send(sender.sent[0].bytes);  // the push reset
    EXPECT_TRUE(PushesOf(client.Receive(300)).empty());
    server.Stop();
}

} // namespace pushlistservertest_local
