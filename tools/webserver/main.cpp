// The stand-in research-report web service as a program: serves on 127.0.0.1 until it is ended.
#include "tools/common/StandInClock.h"
#include "tools/common/StandInSocket.h"
#include "tools/webserver/ResearchWebServer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    std::uint16_t port = 8933;  // the demo's port unless one is given (0 picks a free one)
    std::uint32_t seed = 1;     // the quote server's default: the F10 texts give its figures
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            port = std::uint16_t(std::atoi(argv[++i]));
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::uint32_t(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--now" && i + 1 < argc) {
            if (!standin::SetClockArgument("webserver", argv[++i]))
                return 2;
        } else {
            std::fprintf(stderr, "usage: webserver [--port N] [--seed N] [--now \"YYYY-MM-DD HH:MM[:SS]\"]\n");
            return 2;
        }
    }
    webserver::Server server(port);
    server.setSeed(seed);
    if (!server.start()) {
        std::fprintf(stderr, "webserver: cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    standin::WaitForStopSignal();
    return 0;
}
