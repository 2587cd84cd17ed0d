// The formula library's code lookup opened under a dialog by a typed key. It needs no frame: any
// dialog, grid or pane hands its key here.
#pragma once

#include "platform/ui/Window.h"

#include <cstdint>

// Alt, Shift or Ctrl held now: keys typed so go to their window, not to a lookup.
bool KeyboardModifierHeld();

// Opens the keyboard lookup under the dialog with the typed key: null (nothing done) for a
// missing dialog or message, other messages, Alt, Shift or Ctrl held, the keys that never open
// it, and without the formula library; else the library's answer. A WM_CHAR carries a code
// point (its text is the character); for WM_KEYDOWN the keypad keys become their digits (the
// message's wParam too) and F1-F24 are refused.
std::intptr_t ForwardKeyToKeyboardSpirit(plat::Window* dialog, plat::Msg* msg);
// The same with a value stored in the request.
std::intptr_t ForwardKeyToKeyboardSpiritEx(plat::Window* dialog, plat::Msg* msg, int value);
// CApiCompile::OpenExpress when the formula library can be bound, else 0.
int OpenExpressIfBound(int a, void* request);
