// The stand-in push server as a program: serves on 127.0.0.1 until it is ended.
#include "tools/newspush/NewsPushServer.h"
#include "tools/common/StandInClock.h"
#include "tools/common/StandInSocket.h"
#include "tools/quoteserver/IntradayAnswers.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
constexpr int kDemoNewsIntervalMs = 15 * 60 * 1000;
}  // namespace

int main(int argc, char** argv)
{
    newspush::Options options;
    // The demo's port unless one is given (0 picks a free one and prints it).
    options.port = 8976;
    // A feed's pace: an item every quarter of an hour (tests give their own).
    options.seedIntervalMs = kDemoNewsIntervalMs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue)
            options.port = std::uint16_t(std::atoi(argv[++i]));
        else if (arg == "--status" && hasValue)
            options.status = std::atoi(argv[++i]);
        else if (arg == "--seed" && hasValue)
            options.seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--interval-ms" && hasValue)
            options.seedIntervalMs = std::atoi(argv[++i]);
        else if (arg == "--now" && hasValue) {
            if (!standin::SetClockArgument("newspush", argv[++i]))
                return 2;
        }
        else if (arg == "--no-reply")
            options.reply = false;
        else {
            std::fprintf(stderr,
                "usage: newspush [--port N] [--status N] [--seed N] [--interval-ms N] "
                "[--now \"YYYY-MM-DD HH:MM[:SS]\"] [--no-reply]\n");
            return 2;
        }
    }
    // Dated by the demo market's clock, which runs a session of its own outside market hours:
    // no item is dated after the market's now.
    const std::int64_t clockStart = std::int64_t(standin::Now());
    options.clock = [clockStart] {
        return std::time_t(quoteserver::DemoMarketMoment(clockStart, std::int64_t(standin::Now())));
    };
    newspush::Server server(options);
    if (!server.start()) {
        std::fprintf(stderr, "newspush: cannot listen on 127.0.0.1:%u\n", unsigned(options.port));
        return 1;
    }
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    standin::WaitForStopSignal();
    return 0;
}
