#include "platform/ui/WindowStacking.h"

#include <QWidget>
#include <QWindow>

namespace plat {

void stayAbove(Window& window, WindowId other) {
  QWidget* w = window.widget();
  Window* top = Window::fromId(other);
  QWidget* o = top ? top->topLevel()->widget() : nullptr;
  if (!w || !w->isWindow() || !o) return;
  QWindow* mine = w->windowHandle();
  QWindow* theirs = o->window()->windowHandle();
  if (mine && theirs && mine != theirs) mine->setTransientParent(theirs);
}

}  // namespace plat
