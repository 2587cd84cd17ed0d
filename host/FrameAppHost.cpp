#include "host/FrameAppHost.h"

namespace {

FrameAppHost* g_host = nullptr;

} // namespace

FrameAppHost* GetFrameAppHost() { return g_host; }
void SetFrameAppHost(FrameAppHost* host) { g_host = host; }

CKtChildFrame* OpenViewFrame(std::uint16_t viewType, const void* page, std::uint32_t flags,
                             const void* data, std::intptr_t extra)
{
    return g_host ? g_host->OpenViewFrame(viewType, page, flags, data, extra) : nullptr;
}

plat::DocTemplate* FindViewTypeTemplate(std::uint16_t viewType)
{
    return g_host ? g_host->FindViewTypeTemplate(viewType) : nullptr;
}
