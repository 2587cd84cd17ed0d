// How many times what the program's windows show may have changed (a paint, a caption, a window
// shown or hidden), for a watcher that looks again only once something did.
#pragma once

#include <cstdint>

namespace plat {

class Window;

// The changes since start, every window's counted (UI thread).
std::uint64_t shownChanges();
// The changes of this window alone (its children not counted).
std::uint64_t shownChanges(const Window& window);

}  // namespace plat
