// Accelerator matching.
#include "platform/controls/Accelerator.h"

#include "platform/ui/Input.h"

namespace plat {

std::uint32_t AcceleratorTable::match(const Msg& msg) const {
  const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool ch = msg.message == WM_CHAR;
  if (!keyDown && !ch) return 0;
  const bool shift = getKeyState(VK_SHIFT) < 0;
  const bool ctrl = getKeyState(VK_CONTROL) < 0;
  const bool alt = getKeyState(VK_MENU) < 0 || msg.message == WM_SYSKEYDOWN;
  for (const Accel& a : entries_) {
    if (a.flags & FVIRTKEY) {
      if (!keyDown || a.key != std::uint32_t(msg.wParam)) continue;
      if (bool(a.flags & FSHIFT) != shift || bool(a.flags & FCONTROL) != ctrl || bool(a.flags & FALT) != alt)
        continue;
      return a.cmd;
    }
    if (ch && a.key == std::uint32_t(msg.wParam)) return a.cmd;
  }
  return 0;
}

bool AcceleratorTable::translate(Window& target, const Msg& msg) const {
  std::uint32_t cmd = match(msg);
  if (!cmd) return false;
  target.send(WM_COMMAND, makeWParam(cmd, 1), 0);
  return true;
}

}  // namespace plat
