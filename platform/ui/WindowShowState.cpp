// Whether a top-level window is shown maximised or minimised.
#include "platform/ui/WindowInternal.h"

namespace plat {

bool Window::isZoomed() const {
  const QWidget* w = widget();
  return w && w->isWindow() && (w->windowState() & Qt::WindowMaximized);
}

bool Window::isIconic() const {
  const QWidget* w = widget();
  return w && w->isWindow() && (w->windowState() & Qt::WindowMinimized);
}

}  // namespace plat
