// Ending the own process at once, as a terminated process ends: no static destructors, no
// handlers of the C library's exit; tests put a hook in its place.
#pragma once

#include <functional>

namespace plat {

// Ends the calling process with `code` (open files are closed by the system; nothing is
// flushed). While a test hook is set it is called instead and exitProcess returns.
void exitProcess(int code);

// Null removes the hook.
void setExitProcessHookForTests(std::function<void(int code)> hook);

}  // namespace plat
