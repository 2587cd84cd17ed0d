#include "frame/FrameAppHost.h"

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

void ShowFrameNotice(const std::string& text, int mode)
{
    if (g_host) g_host->ShowNotice(text, mode);
}

bool PostFrameAppMessage(plat::MsgId msg, plat::WParam w, const std::string& text)
{
    return g_host && g_host->PostAppMessage(msg, w, text);
}

int FrameAutoConnectFlag() { return g_host ? g_host->AutoConnectFlag() : 0; }
