// What the program's pages, grids, figures and dialogs ask of the frame that carries their
// requests: post or send a request packet (or send one straight to its connection), list the
// instruments a code request names, and
// whether a window has a stock provider (and its frame's window). The frames implement it; the
// program registers one at start-up.
#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>
#include <vector>

namespace formula {
struct FormulaParamInfo;
}
struct StockUserInfo;
namespace plat {
class Window;
}

class RequestChannel {
public:
    virtual ~RequestChannel() = default;

    // Posts the packet through the current child frame (nothing while its request gate is
    // closed; server kind 0 asks the packet's kind); what the frame returns, 0 without a frame.
    virtual int Post(void* request, int size, int flags, int kind) = 0;
    // Sends the packet through the current child frame at once; the bytes sent, 0 without a frame.
    virtual std::intptr_t Send(void* request, int size, std::uint16_t* answer, int kind, int flags, void* owner,
                               int extra) = 0;
    // Sends the packet on the connection that serves its server kind, no frame in between (UI
    // thread only); the bytes sent, 0 when nothing went out.
    virtual int SendPacket(const std::uint8_t* packet, int length, std::uint32_t flags, int kind) = 0;
    // The current child frame lists the instruments the request names into *out (appended);
    // *position, when -1 on entry, receives the 1-based place of the request's own code. The
    // record at the list's start when there is no output list, else null; null without a frame.
    virtual StockUserInfo* EnumerateCodes(const formula::FormulaParamInfo* request, int* count,
                                          std::vector<StockUserInfo*>* out, int* position) = 0;
    // Whether a stock provider serves the window: its frame's, else the main window's current
    // one, else the last one made (null asks for the latter two).
    virtual bool HasProvider(plat::Window* view) = 0;
    // The frame window of that provider; 0 without a provider or a window.
    virtual plat::WindowId ProviderFrameWindow(plat::Window* view) = 0;
};

// The program's request channel, or null before it registers one (the callers then do without).
RequestChannel* GetRequestChannel();
void SetRequestChannel(RequestChannel* channel);

// The calls above on the registered channel; 0, null or false without one.
int RequestPost(void* request, int size, int flags, int kind);
std::intptr_t RequestSend(void* request, int size, std::uint16_t* answer, int kind, int flags, void* owner = nullptr,
                          int extra = 0);
int RequestSendPacket(const std::uint8_t* packet, int length, std::uint32_t flags, int kind);
StockUserInfo* RequestEnumerateCodes(const formula::FormulaParamInfo* request, int* count,
                                     std::vector<StockUserInfo*>* out, int* position);
bool RequestHasProvider(plat::Window* view = nullptr);
plat::WindowId RequestProviderFrameWindow(plat::Window* view = nullptr);
