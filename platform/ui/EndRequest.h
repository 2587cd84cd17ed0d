// The system's request that the program end (SIGTERM, SIGINT, SIGHUP), turned into a call on the
// UI thread, so the program can end as its own exit command does: the programs it started are
// told and ended with it, its state saved.
#pragma once

#include <functional>

namespace plat {

// Calls handler on the UI thread (in whatever loop runs there, modal ones included) when such a
// signal arrives; it is taken once: a second SIGTERM or SIGINT while the handler works ends the
// process at once, as a program that handles none does. Needs the application object; a null
// handler puts the system's handling back. False when the signals can't be taken.
bool setEndRequestHandler(std::function<void()> handler);

}  // namespace plat
