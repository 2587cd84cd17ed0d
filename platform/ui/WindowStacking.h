#pragma once
// Stacking of top-level windows beyond their owner.

#include "platform/ui/Window.h"

namespace plat {

// A shown top-level window: stays above the top-level window of `other` and, while that one is
// modal, still takes the mouse and keyboard. Until it is shown again, when its owner counts.
void stayAbove(Window& window, WindowId other);

}  // namespace plat
