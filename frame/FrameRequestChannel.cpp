#include "frame/FrameRequestChannel.h"

#include "frame/KtChildFrame.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "frame/session/DataRequest.h"

#include <utility>

FrameRequestChannel::FrameRequestChannel(CurrentFrameFinder current) : m_current(std::move(current)) {}

CKtChildFrame* FrameRequestChannel::current() const { return m_current ? m_current() : nullptr; }

int FrameRequestChannel::Post(void* request, int size, int flags, int kind)
{
    CKtChildFrame* frame = current();
    return frame ? frame->PostRequest(request, size, flags, kind) : 0;
}

std::intptr_t FrameRequestChannel::Send(void* request, int size, std::uint16_t* answer, int kind, int flags,
                                        void* owner, int extra)
{
    CKtChildFrame* frame = current();
    return frame ? frame->SendRequest(request, size, answer, kind, flags, owner, extra) : 0;
}

int FrameRequestChannel::SendPacket(const std::uint8_t* packet, int length, std::uint32_t flags, int kind)
{
    return SendDataRequest(packet, length, flags, kind);
}

StockUserInfo* FrameRequestChannel::EnumerateCodes(const formula::FormulaParamInfo* request, int* count,
                                                   std::vector<StockUserInfo*>* out, int* position)
{
    CKtChildFrame* frame = current();
    return frame ? frame->EnumerateCodes(request, count, out, position) : nullptr;
}

bool FrameRequestChannel::HasProvider(plat::Window* view) { return GetStockManager(view) != nullptr; }

plat::WindowId FrameRequestChannel::ProviderFrameWindow(plat::Window* view)
{
    CKtBaseMainFrame* provider = GetStockManager(view);
    return provider ? provider->GetFrameWnd() : 0;
}
