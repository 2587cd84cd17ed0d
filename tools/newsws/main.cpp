// The stand-in news web service as a program: serves on 127.0.0.1 until it is ended.
#include "tools/newsws/NewsWsServer.h"
#include "tools/common/StandInClock.h"
#include "tools/common/StandInSocket.h"
#include "tools/quoteserver/IntradayAnswers.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    newsws::Options options;
    // The demo's port unless one is given (0 picks a free one and prints it).
    options.port = 8932;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue)
            options.port = std::uint16_t(std::atoi(argv[++i]));
        else if (arg == "--key" && hasValue)
            options.key = argv[++i];
        else if (arg == "--count" && hasValue)
            options.count = std::atoi(argv[++i]);
        else if (arg == "--now" && hasValue) {
            if (!standin::SetClockArgument("newsws", argv[++i]))
                return 2;
        }
        else if (arg == "--fault")
            options.mode = newsws::Mode::fault;
        else if (arg == "--drop")
            options.mode = newsws::Mode::drop;
        else {
            std::fprintf(
                stderr, "usage: newsws [--port N] [--key K] [--count N] [--now \"YYYY-MM-DD HH:MM[:SS]\"] [--fault | --drop]\n");
            return 2;
        }
    }
    // Dated by the demo market's clock, which runs a session of its own outside market hours:
    // no item is dated after the market's now.
    const std::int64_t clockStart = std::int64_t(standin::Now());
    options.clock = [clockStart] {
        return std::time_t(quoteserver::DemoMarketMoment(clockStart, std::int64_t(standin::Now())));
    };
    newsws::Server server(options);
    if (!server.start()) {
        std::fprintf(stderr, "newsws: cannot listen on 127.0.0.1:%u\n", unsigned(options.port));
        return 1;
    }
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    standin::WaitForStopSignal();
    return 0;
}
