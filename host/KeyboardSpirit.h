// The keyboard spirit (the code-lookup window) that keys a page does not use are handed to.
#pragma once

#include "host/DialogKeyLookup.h"
#include "platform/ui/Window.h"

#include <cstdint>

// The program's keyboard spirit; 0 (or a window that has gone) leaves keys with the frames.
void SetKeyboardSpiritWindow(plat::WindowId spirit);
plat::WindowId GetKeyboardSpiritWindow();

// Hands a WM_CHAR or WM_KEYDOWN key to the frame's keyboard spirit; the spirit when it took it,
// null for other messages, while Alt, Shift or Ctrl is held, and for control keys (Enter,
// Backspace, Esc, Tab and the rest below the space).
plat::Window* ForwardKeyToKeyboardSpirit(plat::Window* frame, const plat::Msg& msg);
