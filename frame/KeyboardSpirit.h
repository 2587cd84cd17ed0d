// The keyboard spirit (the code-lookup window) that keys a page does not use are handed to.
#pragma once

#include "platform/ui/Window.h"

#include <cstdint>

class CKtChildFrame;

// The program's keyboard spirit; 0 (or a window that has gone) leaves keys with the frames.
void SetKeyboardSpiritWindow(plat::WindowId spirit);
plat::WindowId GetKeyboardSpiritWindow();

// Hands a WM_CHAR or WM_KEYDOWN key to the frame's keyboard spirit; the spirit when it took it,
// null for other messages, while Alt, Shift or Ctrl is held, and for control keys (Enter,
// Backspace, Esc, Tab and the rest below the space).
plat::Window* ForwardKeyToKeyboardSpirit(CKtChildFrame* frame, const plat::Msg& msg);

// --- the formula library's lookup opened from a dialog ---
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
