// Rewrites of a settings file made in one turn of the UI loop, written to the disk as one.
#pragma once

#include <string>

namespace plat {

// Gathers the writes to the file (plat::profile::GatheredWrites) until the running UI loop turns:
// what one read from a server brings is handled in one turn, each answer stamping the same
// settings file. Every plat::profile call sees the file as written so far; the disk gets the
// bytes once, when the turn ends (or the application goes). Outside a running loop (a worker
// thread, a test driving handlers itself) it does nothing and each write lands at once.
void gatherWritesForTurn(const std::string& file);

} // namespace plat
