// The request channel as the frames give it: the requests go to the frame the finder names as
// current at that moment (the program passes its current child frame; tests their own), a
// packet sent straight to the session's connections, the provider questions to the window's
// stock provider.
#pragma once

#include "host/RequestChannel.h"

#include <functional>

class CKtChildFrame;

class FrameRequestChannel final : public RequestChannel {
public:
    using CurrentFrameFinder = std::function<CKtChildFrame*()>;
    explicit FrameRequestChannel(CurrentFrameFinder current);

    int Post(void* request, int size, int flags, int kind) override;
    std::intptr_t Send(void* request, int size, std::uint16_t* answer, int kind, int flags, void* owner,
                       int extra) override;
    int SendPacket(const std::uint8_t* packet, int length, std::uint32_t flags, int kind) override;
    StockUserInfo* EnumerateCodes(const formula::FormulaParamInfo* request, int* count,
                                  std::vector<StockUserInfo*>* out, int* position) override;
    bool HasProvider(plat::Window* view) override;
    plat::WindowId ProviderFrameWindow(plat::Window* view) override;

private:
    CKtChildFrame* current() const;

    CurrentFrameFinder m_current;
};
