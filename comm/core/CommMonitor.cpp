#include "comm/core/CommMonitor.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

std::atomic<plat::WindowId> g_monitor{0};

struct Sessions {
    std::mutex lock;
    std::vector<CommSessionServer> list;
};

Sessions& TheSessions()
{
    static Sessions sessions;
    return sessions;
}

}  // namespace

plat::WindowId CommMonitorWindow() { return g_monitor.load(); }

void SetCommMonitorWindow(plat::WindowId window) { g_monitor.store(window); }

void SendToCommMonitor(plat::MsgId message, plat::WindowId notifyWindow, const void* record)
{
    // A monitor closed meanwhile answers nothing: its window is gone.
    if (const plat::WindowId monitor = g_monitor.load())
        plat::sendMessage(monitor, message, plat::WParam(notifyWindow), plat::LParam(record));
}

void RegisterCommSession(const CommSessionServer& server)
{
    Sessions& s = TheSessions();
    std::lock_guard lock(s.lock);
    std::erase_if(s.list, [&](const CommSessionServer& e) { return e.handle == server.handle; });
    s.list.push_back(server);
}

void UnregisterCommSession(std::uint32_t handle)
{
    Sessions& s = TheSessions();
    std::lock_guard lock(s.lock);
    std::erase_if(s.list, [&](const CommSessionServer& e) { return e.handle == handle; });
}

bool FindCommSession(std::uint32_t handle, CommSessionServer& out)
{
    Sessions& s = TheSessions();
    std::lock_guard lock(s.lock);
    for (const auto& e : s.list) {
        if (e.handle == handle) {
            out = e;
            return true;
        }
    }
    return false;
}

std::vector<CommSessionServer> CommSessions()
{
    Sessions& s = TheSessions();
    std::lock_guard lock(s.lock);
    return s.list;
}
