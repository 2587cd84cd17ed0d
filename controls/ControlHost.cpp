#include "controls/ControlHost.h"

#include <atomic>

namespace {

std::atomic<ControlHost*> g_controlHost{nullptr};

} // namespace

ControlHost* GetControlHost() { return g_controlHost; }

void SetControlHost(ControlHost* host) { g_controlHost = host; }

plat::MdiFrame* HostMainFrame()
{
    ControlHost* host = GetControlHost();
    return host ? host->MainFrame() : nullptr;
}

plat::Window* HostCurrentChildFrame()
{
    ControlHost* host = GetControlHost();
    return host ? host->CurrentChildFrame() : nullptr;
}
