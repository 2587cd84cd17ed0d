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

bool HostIsPage(const plat::Window* window)
{
    ControlHost* host = GetControlHost();
    return host && window && host->IsPage(window);
}

bool HostIsChildFrame(const plat::Window* window)
{
    ControlHost* host = GetControlHost();
    return host && window && host->IsChildFrame(window);
}

void HostPageViewRect(plat::Window* page, plat::Rect* rect)
{
    ControlHost* host = GetControlHost();
    if (host && page && rect) host->GetPageViewRect(page, rect);
}
