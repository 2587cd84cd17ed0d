#include "platform/ui/ScreenPlace.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>

#include "platform/paint/Screen.h"
#include "platform/ui/X11Property.h"

namespace plat {

Rect screenRectOf(const Window& w) {
  QWidget* widget = w.widget();
  const bool x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb");
  xcb_connection_t* c = x11 ? detail::x11Connection() : nullptr;
  // Asking a child for its native id would make it a native window of its own.
  if (!c || !widget || !widget->isWindow() || !widget->testAttribute(Qt::WA_WState_Created)) return w.windowRect();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t id = xcb_window_t(widget->winId());
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
  xcb_translate_coordinates_reply_t* t =
      screen ? xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, screen->root, 0, 0), nullptr)
             : nullptr;
  Rect r = w.windowRect();
  if (g && t) r = Rect{t->dst_x, t->dst_y, t->dst_x + int(g->width), t->dst_y + int(g->height)};
  std::free(g);
  std::free(t);
  return r;
}

Rect centredOnOwner(Window* owner, int cx, int cy) {
  Window* top = owner ? owner->topLevel() : nullptr;
  Rect around = top && top->widget() ? screenRectOf(*top) : Rect{};
  if (around.width() <= 0 || around.height() <= 0) around = workArea();
  const int x = around.left + (around.width() - cx) / 2, y = around.top + (around.height() - cy) / 2;
  return Rect{x, y, x + cx, y + cy};
}

}  // namespace plat
