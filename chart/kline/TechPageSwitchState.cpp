#include "chart/kline/TechPageSwitchState.h"

#include "platform/ui/Window.h"

void TechPageSwitchState::AttachOwner(plat::Window* owner) { owner_ = owner ? owner->id() : 0; }

void TechPageSwitchState::RequestRedraw()
{
    plat::Window* owner = plat::Window::fromId(owner_);
    if (!owner)
        return;
    ++redrawRequests_;
    owner->invalidate();
}
