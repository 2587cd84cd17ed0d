// The stand-in order and information servers of the simulated-trading client on 127.0.0.1.
// Usage:
//   simtradeserver [--port N] [--order-port N] [--info-port N] [--account ACCOUNT|PASSWORD] [--now "YYYY-MM-DD HH:MM"] [--seed N] [--utf8]
//                  [--cert PEM --key PEM]
// --port sets both ports' base: the order server on N, the information server on N + 8 (0: two
// free ports). Prints "<order port> <info port>" on the first line, then serves until SIGTERM or
// SIGINT; SIGUSR1 ends every session (the client's next keep-alive fails). The currency pairs
// trade at the prices of the quote stand-in's market of the same --seed (1 unless given) and
// --now, on its demo clock: the session of the moment, else one of its own from 09:30. With --cert and --key both servers answer https as well as http on their ports; without
// them it takes the demo's certificate where democonfig wrote it beside the program
// (Exchange/Setting/OrderServer.pem and .key), so the demo's https address answers however the
// stand-in was started.
#include "tools/simtradeserver/SimTradeServer.h"
#include "tools/common/StandInClock.h"

#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <pthread.h>
#include <unistd.h>

namespace {

// The program's own folder, read from the link the kernel keeps for it.
std::string ProgramFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    std::string folder(path, std::size_t(n));
    const std::size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

bool FileExists(const std::string& path)
{
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int orderPort = 8078, infoPort = 8086;
    std::string account = "13900000000|demo123";
    bool utf8 = false;
    std::uint32_t seed = 1;
    std::string cert, key;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            orderPort = std::atoi(argv[++i]);
            infoPort = orderPort ? orderPort + 8 : 0;
        } else if (arg == "--order-port" && hasValue) {
            orderPort = std::atoi(argv[++i]);
        } else if (arg == "--info-port" && hasValue) {
            infoPort = std::atoi(argv[++i]);
        } else if (arg == "--account" && hasValue) {
            account = argv[++i];
        } else if (arg == "--now" && hasValue) {
            if (!standin::SetClockArgument("simtradeserver", argv[++i]))
                return 2;
        } else if (arg == "--seed" && hasValue) {
            seed = std::uint32_t(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--cert" && hasValue) {
            cert = argv[++i];
        } else if (arg == "--key" && hasValue) {
            key = argv[++i];
        } else if (arg == "--utf8") {
            utf8 = true;
        } else {
            std::fprintf(stderr, "simtradeserver: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    const std::size_t bar = account.find('|');
    if (bar == std::string::npos || bar == 0) {
        std::fprintf(stderr, "simtradeserver: --account wants ACCOUNT|PASSWORD\n");
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the serving threads inherit the mask
    std::signal(SIGPIPE, SIG_IGN);  // a client gone mid-answer over TLS ends that answer only

    SimTradeServer server(account.substr(0, bar), account.substr(bar + 1));
    server.setUtf8(utf8);
    server.seedPrices(seed);
    if (cert.empty() && key.empty()) {
        const std::string setting = ProgramFolder() + "/Exchange/Setting/";
        if (FileExists(setting + "OrderServer.pem") && FileExists(setting + "OrderServer.key")) {
            cert = setting + "OrderServer.pem";
            key = setting + "OrderServer.key";
        }
    }
    if (cert.empty() != key.empty()) {
        std::fprintf(stderr, "simtradeserver: --cert and --key go together\n");
        return 2;
    }
    if (!cert.empty() && !server.useCertificate(cert, key)) {
        std::fprintf(stderr, "simtradeserver: can't use the certificate %s with the key %s\n", cert.c_str(), key.c_str());
        return 1;
    }
    if (!server.start(orderPort, infoPort)) {
        std::fprintf(stderr, "simtradeserver: can't listen on 127.0.0.1:%d and %d\n", orderPort, infoPort);
        return 1;
    }
    std::printf("%d %d\n", server.orderPort(), server.infoPort());
    std::fflush(stdout);
    while (true) {
        int sig = 0;
        sigwait(&signals, &sig);
        if (sig != SIGUSR1) break;
        server.dropSessions();
    }
    server.stop();
    return 0;
}
