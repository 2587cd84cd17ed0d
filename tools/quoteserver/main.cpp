// The stand-in quote server as a program: serves on 127.0.0.1 until it is ended.
#include "tools/quoteserver/QuoteServer.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"
#include "tools/common/StandInClock.h"
#include "tools/common/StandInSocket.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    quoteserver::Options options;
    // The demo's port unless one is given (0 picks a free one and prints it).
    options.port = 7709;
    options.push = true;
    bool keepLastMinute = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue)
            options.port = std::uint16_t(std::atoi(argv[++i]));
        else if (arg == "--user" && hasValue)
            options.user = argv[++i];
        else if (arg == "--password" && hasValue)
            options.password = argv[++i];
        else if (arg == "--refuse" && hasValue)
            options.refuse = argv[++i];
        else if (arg == "--errno" && hasValue)
            options.secondErrno = std::atoi(argv[++i]);
        else if (arg == "--now" && hasValue) {
            if (!standin::SetClockArgument("quoteserver", argv[++i]))
                return 2;
        }
        else if (arg == "--market-time" && hasValue)
            options.marketTime = std::atoi(argv[++i]);
        else if (arg == "--minute-ms" && hasValue)
            options.minuteMs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--commentary-ms" && hasValue)
            options.commentaryMs = std::max(100, std::atoi(argv[++i]));
        else if (arg == "--seed" && hasValue)
            options.seed = std::uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--config" && hasValue)
            options.config = argv[++i];
        else if (arg == "--no-close") {
            quoteserver::KeepLastMinuteTrading(true);
            keepLastMinute = true;
        }
        else if (arg == "--no-push")
            options.push = false;
        else if (arg == "--info")
            options.infoServer = true;
        else if (arg == "--info-fail" && hasValue)
            options.infoFailProcedure = std::int16_t(std::atoi(argv[++i]));
        else if (arg == "--info-fail-status" && hasValue)
            options.infoFailStatus = std::atoi(argv[++i]);
        else if (arg == "--alarm-text")
            options.alarmText = true;
        else if (arg == "--coin-detail")
            options.coinDetail = true;
        else if (arg == "--client-version" && hasValue) {
            // The version list to publish; a missing or empty file publishes none.
            std::ifstream in(argv[++i], std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            options.clientVersion = text.str();
        }
        else if (arg == "--hostile-frame" && hasValue)
            options.hostileFrame = argv[++i];
        else if (arg == "--push-flood" && hasValue)
            options.pushFlood = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--stamp-pushes" && hasValue)
            options.stampPushes = argv[++i];
        else if (arg == "--no-compress")
            options.compress = false;
        else if (arg == "--print-day" && hasValue) {
            // The seeded day of the code, after the seed given before it.
            const std::string day = quoteserver::PrintDay(argv[++i], options.seed);
            std::fputs(day.c_str(), stdout);
            return day.empty() ? 1 : 0;
        }
        else {
            std::fprintf(stderr,
                         "usage: quoteserver [--port N] [--user U] [--password P] [--refuse NAME] "
                         "[--no-compress] [--errno N] [--seed N] [--config TEXT] [--no-push] [--no-close] [--client-version FILE] [--info] [--info-fail N] [--info-fail-status N] [--print-day CODE] "
                         "[--now \"YYYY-MM-DD HH:MM[:SS]\"] [--market-time HHMM] [--minute-ms N] [--commentary-ms N] [--hostile-frame stall|cut|truncated|cut-payload|counts|unknown-market] [--coin-detail] [--alarm-text]\n"
                         "markets (market word, then each type's word and codes):\n%s",
                         quoteserver::SeededMarketsText().c_str());
            return 2;
        }
    }
    // Without a clock of the caller's the market lives at any hour: the session of the moment,
    // else one of its own, and after each close the next one.
    if (options.marketTime < 0 && !keepLastMinute) {
        const quoteserver::SessionStart start = quoteserver::DemoSessionStart(std::int64_t(standin::Now()));
        options.marketTime = start.marketTime;
        options.startSecond = start.second;
        options.nextSessions = true;
        std::fprintf(stderr, "%s\n", quoteserver::SessionStartLine(start).c_str());
        std::fflush(stderr);
    }
    quoteserver::Server server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "quoteserver: cannot listen on 127.0.0.1:%u\n", unsigned(options.port));
        return 1;
    }
    std::printf("%u\n", unsigned(server.Port()));
    std::fflush(stdout);
    standin::WaitForStopSignal();
    return 0;
}
