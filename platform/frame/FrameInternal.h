// Inside the frame layer: noticing when a window's widget goes, whatever its handlers do.
#pragma once

#include <functional>

namespace plat {
class Window;
namespace detail {

// Calls gone once when w's widget is deleted (the window destroyed); w must exist.
void whenWidgetGone(Window& w, std::function<void()> gone);
// Deletes an object on the next turn of the event loop (it may be inside its own handlers now).
void deleteSoon(std::function<void()> deleter);

}  // namespace detail
}  // namespace plat
