// The system's request that the program end (SIGTERM, SIGINT, SIGHUP), turned into one call on
// the UI thread, so the program can end its own way: the programs it started told and ended,
// its state saved. The end is bounded: a program whose own end is stuck still ends.
#pragma once

#include <functional>

namespace plat {

// Calls handler once on the UI thread (in whatever loop runs there, modal ones included) when
// such a signal arrives. From that moment the process has boundMs to end; after it, it ends
// with 128 + the signal (exitProcess), whether the handler ran or not (a blocked UI thread never
// runs it). A second request ends the process at once, as a program that handles none.
// Needs the application object; a null handler puts the system's handling back (a bound
// already running still runs). False when the signals can't be taken.
bool setEndRequestHandler(std::function<void()> handler, int boundMs);

}  // namespace plat
