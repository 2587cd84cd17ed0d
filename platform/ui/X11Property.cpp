// Asking the X server about windows and their properties.
#include "platform/ui/X11Property.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace plat::detail {

xcb_connection_t* x11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t x11Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return atom;
}

std::string x11Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
  if (prop == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return {};
  xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 4096), nullptr);
  std::string bytes;
  if (r && r->type == type) {
    const int n = xcb_get_property_value_length(r);
    if (n > 0) bytes.assign(static_cast<const char*>(xcb_get_property_value(r)), std::size_t(n));
  }
  std::free(r);
  return bytes;
}

}  // namespace plat::detail
