#include "info/InfoTreeHost.h"

namespace {

InfoTreeHost* g_infoTreeHost = nullptr;

} // namespace

InfoTreeHost* GetInfoTreeHost() { return g_infoTreeHost; }

void SetInfoTreeHost(InfoTreeHost* host) { g_infoTreeHost = host; }

plat::LParam OperateOnInfoTree(const InfoTreeItem& item)
{
    return g_infoTreeHost ? g_infoTreeHost->Operate(item) : 0;
}

bool IsInfoTreeBarWindow(const plat::Window* window) { return g_infoTreeHost && g_infoTreeHost->IsInfoTreeBar(window); }
