// What a line-trading line asks of its trading tool window.
#pragma once

#include <cstdint>

namespace plat {
class Window;
}

class CNotiFyBase {
public:
    // Notify codes: the status text (also any code not listed), order mode unless in it, take an
    // order record (then order mode), send the order's trigger.
    static constexpr int kStatusText = 0;
    static constexpr int kActivate = 1;
    static constexpr int kSetOrder = 2;
    static constexpr int kSendTrigger = 3;

    virtual ~CNotiFyBase() = default;
    // Leaves the set of tool windows and takes the window down.
    virtual void Release() = 0;
    virtual plat::Window* GetWindow() = 0;
    // Code 0 answers the zero-terminated status text (as an address), the others 0.
    virtual std::intptr_t Notify(int code, const void* data) = 0;
};
