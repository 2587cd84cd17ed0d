#include "host/RequestChannel.h"

namespace {

RequestChannel* g_channel = nullptr;

} // namespace

RequestChannel* GetRequestChannel() { return g_channel; }
void SetRequestChannel(RequestChannel* channel) { g_channel = channel; }

int RequestPost(void* request, int size, int flags, int kind)
{
    return g_channel ? g_channel->Post(request, size, flags, kind) : 0;
}

std::intptr_t RequestSend(void* request, int size, std::uint16_t* answer, int kind, int flags, void* owner, int extra)
{
    return g_channel ? g_channel->Send(request, size, answer, kind, flags, owner, extra) : 0;
}

int RequestSendPacket(const std::uint8_t* packet, int length, std::uint32_t flags, int kind)
{
    return g_channel ? g_channel->SendPacket(packet, length, flags, kind) : 0;
}

StockUserInfo* RequestEnumerateCodes(const formula::FormulaParamInfo* request, int* count,
                                     std::vector<StockUserInfo*>* out, int* position)
{
    return g_channel ? g_channel->EnumerateCodes(request, count, out, position) : nullptr;
}

bool RequestHasProvider(plat::Window* view) { return g_channel && g_channel->HasProvider(view); }

plat::WindowId RequestProviderFrameWindow(plat::Window* view)
{
    return g_channel ? g_channel->ProviderFrameWindow(view) : 0;
}
