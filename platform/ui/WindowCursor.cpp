// Cursors shown over windows: a window's class cursor, and the cursor set for the moment.
#include <QCursor>
#include <QWidget>

#include <mutex>

#include "platform/paint/Cursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/WindowInternal.h"

namespace plat {

namespace {

std::mutex g_cursorMutex;
Cursor* g_current = nullptr;  // what setCursor or a class cursor showed last

void remember(const Cursor& c) {
  std::lock_guard lock(g_cursorMutex);
  if (!g_current) g_current = new Cursor(c);
  else *g_current = c;
}

}  // namespace

void Window::setClassCursor(const Cursor& cursor) {
  d_->classCursor = std::make_unique<QCursor>(cursor.qcursor());
  d_->classCursorValue = std::make_unique<Cursor>(cursor);
  if (d_->widget) d_->widget->setCursor(*d_->classCursor);
}

namespace detail {

void applyClassCursor(WindowPrivate& d) {
  if (!d.widget) return;
  if (d.classCursor) {
    d.widget->setCursor(*d.classCursor);
    remember(*d.classCursorValue);
  } else {
    d.widget->unsetCursor();
    remember(Cursor());
  }
}

}  // namespace detail

void setCursor(const Cursor& cursor) {
  remember(cursor);
  Window* w = Window::fromId(Window::capture());
  if (!w) w = Window::fromId(windowFromPoint(getCursorPos()));
  if (w && w->widget()) w->widget()->setCursor(cursor.qcursor());
}

Cursor getCursor() {
  std::lock_guard lock(g_cursorMutex);
  return g_current ? *g_current : Cursor();
}

}  // namespace plat
