#include "host/KeyboardSpirit.h"

#include "platform/ui/Messages.h"

namespace {

plat::WindowId& KeyboardSpiritId()
{
    static plat::WindowId id = 0;
    return id;
}

} // namespace

void SetKeyboardSpiritWindow(plat::WindowId spirit) { KeyboardSpiritId() = spirit; }

plat::WindowId GetKeyboardSpiritWindow() { return KeyboardSpiritId(); }

plat::Window* ForwardKeyToKeyboardSpirit(plat::Window* frame, const plat::Msg& msg)
{
    if (!frame) return nullptr;
    if (msg.message != plat::WM_CHAR && msg.message != plat::WM_KEYDOWN) return nullptr;
    if (KeyboardModifierHeld()) return nullptr;
    if (msg.wParam < 0x20 || msg.wParam == 0x7F) return nullptr;
    plat::Window* spirit = plat::Window::fromId(KeyboardSpiritId());
    if (!spirit) return nullptr;
    spirit->send(msg.message, msg.wParam, msg.lParam);
    return spirit;
}
