// The constant opacity of a layered top-level window.
#include "platform/ui/WindowInternal.h"

#include <QWidget>

namespace plat {

namespace {

constexpr const char* kOpacityProp = "plat.layeredOpacity";

}  // namespace

bool Window::setLayeredOpacity(std::uint8_t alpha) {
  if (!exists() || isChild() || !widget()) return false;
  modifyExStyle(0, WS_EX_LAYERED);
  widget()->window()->setWindowOpacity(alpha / 255.0);
  // Kept beside the widget's value, which a platform without compositing may round.
  setProp(kOpacityProp, std::intptr_t(alpha) + 1);
  return true;
}

std::uint8_t Window::layeredOpacity() const {
  const std::intptr_t stored = getProp(kOpacityProp);
  return stored ? std::uint8_t(stored - 1) : std::uint8_t(255);
}

}  // namespace plat
