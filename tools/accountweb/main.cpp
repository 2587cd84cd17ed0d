// The stand-in account services on 127.0.0.1. Usage:
//   accountweb [--port N] [--server-port N] [--salt TEXT] [--code DIGITS] [--key DIGITS]
//              [--down] [--no-seed]
// --port is the account web service's, --server-port the trading-account server's (0: a free
// one). Prints the two ports on the first line, then serves until SIGTERM or SIGINT.
#include "tools/accountweb/AccountWebServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <pthread.h>

int main(int argc, char** argv)
{
    accountweb::Options options;
    int webPort = 0, accountPort = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            webPort = std::atoi(argv[++i]);
        } else if (arg == "--server-port" && hasValue) {
            accountPort = std::atoi(argv[++i]);
        } else if (arg == "--salt" && hasValue) {
            options.salt = argv[++i];
        } else if (arg == "--code" && hasValue) {
            options.code = argv[++i];
        } else if (arg == "--key" && hasValue) {
            options.registerKey = argv[++i];
        } else if (arg == "--down") {
            options.down = true;
        } else if (arg == "--no-seed") {
            options.seed = false;
        } else {
            std::fprintf(stderr, "accountweb: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (webPort < 0 || webPort > 65535 || accountPort < 0 || accountPort > 65535) {
        std::fprintf(stderr, "accountweb: a port is out of range\n");
        return 2;
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // the serving thread inherits the mask

    accountweb::Server server(options);
    if (!server.Start(std::uint16_t(webPort), std::uint16_t(accountPort))) {
        std::fprintf(stderr, "accountweb: can't listen on 127.0.0.1:%d and :%d\n", webPort, accountPort);
        return 1;
    }
    std::printf("%d %d\n", server.WebPort(), server.AccountPort());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
}
