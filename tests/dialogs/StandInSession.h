// A logged-in session with the stand-in quote server for the dialogs' tests: the markets it
// pushes after the login become the stock table.
#pragma once

#include "data/comm/MarketInitQueue.h"
#include "tools/quoteserver/FramedClient.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace dialogtest {

// The stand-in as the program meets it: plain answers, and the markets pushed after the login.
inline quoteserver::Options StandInOptions(std::uint32_t seed)
{
    quoteserver::Options options;
    options.compress = false;
    options.push = true;
    options.seed = seed;
    return options;
}

// The login packet of the stand-in's user "demo" with its plain password.
inline std::vector<std::uint8_t> StandInLogin()
{
    std::vector<std::uint8_t> b(220, 0);
    b[0] = 0x02;
    b[1] = 0x01;
    const std::uint32_t version = 0x7F200130;
    for (int i = 0; i < 4; ++i) b[4 + std::size_t(i)] = std::uint8_t(version >> (8 * i));
    b[16] = 25;
    b[18] = 0x02;
    b[19] = 0x02;
    std::memcpy(b.data() + 20, "demo", 4);
    std::memcpy(b.data() + 84, "demo", 4);
    return b;
}

// Logs in and installs the market tables the stand-in pushes after the login.
inline void LogInToStandIn(quoteserver::FramedClient& client)
{
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.Send(StandInLogin()));
    std::vector<std::uint8_t> init;
    for (int i = 0; i < 4 && init.empty(); ++i)
        for (const std::vector<std::uint8_t>& answer : client.Receive(500))
            if (answer.size() > 2 && (answer[0] | (answer[1] << 8)) == 0x0101) init = answer;
    ASSERT_FALSE(init.empty()) << "no market initialisation after the login";
    MarketInitStages staged = StageMarketInitPacket(init.data(), int(init.size()));
    ASSERT_TRUE(staged.walkedAll);
    ApplyMarketInitStages(staged);
}

// The first answer of a type within a few waits; empty when none comes.
inline std::vector<std::uint8_t> ReceiveOfType(quoteserver::FramedClient& client, std::uint16_t type)
{
    for (int i = 0; i < 4; ++i)
        for (const std::vector<std::uint8_t>& a : client.Receive(300))
            if (a.size() > 2 && (a[0] | (a[1] << 8)) == type) return a;
    return {};
}

} // namespace dialogtest
