// What a line-trading line asks of its trading window.
#pragma once

#include <cstdint>

namespace plat {
class Window;
}

class CNotiFyBase {
public:
    // Notify codes: the status text, refresh, take an order record, send the order.
    static constexpr int kStatusText = 0;
    static constexpr int kRefresh = 1;
    static constexpr int kSetOrder = 2;
    static constexpr int kSendOrder = 3;

    virtual ~CNotiFyBase() = default;
    // Code 0 answers the zero-terminated status text (as an address), the others 0.
    virtual std::intptr_t Notify(int code, const void* data) = 0;
    virtual plat::Window* GetWnd() = 0;
    // Leaves the list of trading windows and destroys the window.
    virtual void Close() = 0;
};
