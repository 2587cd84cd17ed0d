// The shown part of a window: a mask on its widget, for frames and child windows alike.
#include "platform/ui/Window.h"

#include <QWidget>

#include "platform/paint/Region.h"

namespace plat {

void Window::setWindowRegion(const Region* region) {
  QWidget* w = widget();
  if (!w) return;
  if (region) {
    w->setMask(region->qregion());
  } else {
    w->clearMask();
  }
}

}  // namespace plat
