// Hot keys: keys that reach a window as WM_HOTKEY whichever window has the focus; in-app ones
// while the program is active, global ones from the whole desktop where the display allows
// grabbing keys (X11).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Messages.h"

namespace plat {

inline constexpr std::uint32_t MOD_ALT = 0x0001;
inline constexpr std::uint32_t MOD_CONTROL = 0x0002;
inline constexpr std::uint32_t MOD_SHIFT = 0x0004;
inline constexpr std::uint32_t MOD_WIN = 0x0008;

enum class HotKeyResult {
  Ok,
  InUse,         // the same key is registered already (or grabbed by another program)
  NotAvailable,  // the display cannot grab keys for the whole desktop
  BadArguments,  // no such window, or a key without a code
};

// The key reaches window as WM_HOTKEY (wParam id, lParam modifiers in the low word and the
// VK_* code in the high word) and is used up. Registering an id of the window again replaces
// its key.
HotKeyResult registerHotKey(WindowId window, int id, std::uint32_t modifiers, std::uint32_t vk);
// As registerHotKey, for the whole desktop; why says what is missing when not available.
HotKeyResult registerGlobalHotKey(WindowId window, int id, std::uint32_t modifiers, std::uint32_t vk,
                                  std::string* why = nullptr);
bool unregisterHotKey(WindowId window, int id);
bool globalHotKeysAvailable(std::string* why = nullptr);

namespace detail {
// While a global hot key holds the keyboard, the X server reports a focus change (a window shown
// and focused by the hot key's handler, the boss key) as a grab-mode focus-in, which the toolkit
// passes over: the window has the X focus but the program never takes it as active. Given such
// an event (an xcb_focus_in_event_t) while no window is active, the program's top-level window
// it names becomes the active one; true then. The hot keys' event filter calls it.
bool takeFocusGivenDuringGrab(const void* focusInEvent);
}  // namespace detail

}  // namespace plat
