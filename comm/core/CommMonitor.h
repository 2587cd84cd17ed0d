// What the sessions know of the communication monitor: its window, held process-wide, and the
// servers of the live sessions that it names in its lines and its server menu.
#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

// The open monitor's window, 0 while none is open.
plat::WindowId CommMonitorWindow();
void SetCommMonitorWindow(plat::WindowId window);

// A copy of an event record for the open monitor, with the session's window as wParam.
void SendToCommMonitor(plat::MsgId message, plat::WindowId notifyWindow, const void* record);

struct CommSessionServer {
    std::uint32_t handle = 0;
    int kind = 0;
    std::string host;
    int port = 0;
};
void RegisterCommSession(const CommSessionServer& server);
void UnregisterCommSession(std::uint32_t handle);
bool FindCommSession(std::uint32_t handle, CommSessionServer& out);
std::vector<CommSessionServer> CommSessions();
