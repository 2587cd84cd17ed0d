// A window whose timer runs the steps of a script, one a tick, while a control's tracking loop
// waits for the input the steps send.
#pragma once

#include "platform/ui/Window.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ctltest {

class ScriptWindow : public plat::Window {
public:
    std::vector<std::function<void()>> steps;
    bool Start(std::uint32_t ms = 1)
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 10, 10};
        return create(p) && setTimer(1, ms);
    }

protected:
    void onTimer(std::uint32_t) override
    {
        if (next_ >= steps.size()) {
            killTimer(1);
            return;
        }
        steps[next_++]();
    }

private:
    std::size_t next_ = 0;
};

} // namespace ctltest
