// Taking a window down from inside one of its own handlers: the window leaves the screen and
// its control id at once, and is destroyed and freed once the message being handled has
// returned to the event loop.
#pragma once

#include <memory>

namespace plat {

class Window;

// Hides the window and clears its control id now (so a window that takes its place is the
// only one found under that id); destroys and frees it on the loop's next turn. Null: nothing.
void deleteLater(std::unique_ptr<Window> window);
// The same for a window another owner frees: only its destruction waits for the loop (a window
// gone by then is left alone).
void destroyLater(Window& window);
// Whether the window waits for deletion or destruction here.
bool isDeletePending(const Window& window);
// Runs what waits now; the number of windows taken down. The loop calls it by itself.
int flushDeferredDeletes();

}  // namespace plat
