// Asking the X server about windows and their properties, for what Qt does not tell: other
// programs' windows and whether a window manager runs. Inside platform/ only.
#pragma once

#include <xcb/xcb.h>

#include <string>

namespace plat::detail {

// The display's connection, or null when the program does not run on X.
xcb_connection_t* x11Connection();
// An existing atom by name; XCB_ATOM_NONE when the server knows no such atom.
xcb_atom_t x11Atom(xcb_connection_t* c, const char* name);
// A property's bytes; empty when absent or not of that type.
std::string x11Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type);
// Whether a window manager places the top-level windows (true off X, where the platform does).
bool windowManagerRuns();

}  // namespace plat::detail
