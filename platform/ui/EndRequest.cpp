#include "platform/ui/EndRequest.h"

#include "platform/ui/App.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes the signal's number to this pipe; the UI thread reads it.
int g_pipe[2] = {-1, -1};
std::function<void()> g_handler;
std::unique_ptr<QSocketNotifier> g_notifier;

extern "C" void onEndSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void restoreDefaults()
{
    for (int s : kEndSignals)
        std::signal(s, SIG_DFL);
}

void takeRequests()
{
    char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    if (!g_handler)
        return;
    // Taken once: the end it starts runs while a second request ends the process outright.
    restoreDefaults();
    const std::function<void()> handler = std::move(g_handler);
    g_handler = nullptr;
    handler();
}

bool openPipe()
{
    if (g_pipe[0] >= 0)
        return true;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    return true;
}

}  // namespace

bool setEndRequestHandler(std::function<void()> handler)
{
    if (!handler) {
        restoreDefaults();
        g_handler = nullptr;
        g_notifier.reset();
        return true;
    }
    if (!App::instance() || !App::isUiThread() || !QCoreApplication::instance() || !openPipe())
        return false;
    g_handler = std::move(handler);
    if (!g_notifier) {
        g_notifier = std::make_unique<QSocketNotifier>(qintptr(g_pipe[0]), QSocketNotifier::Read);
        QObject::connect(g_notifier.get(), &QSocketNotifier::activated, g_notifier.get(), [] { takeRequests(); });
        // Gone with the application: later requests get the system's handling again.
        App::instance()->addExitHandler([] {
            restoreDefaults();
            g_handler = nullptr;
            g_notifier.reset();
        });
    }
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kEndSignals)
        if (::sigaction(s, &action, nullptr) != 0)
            return false;
    return true;
}

}  // namespace plat
