// Files the program can make again from the server (the day's caches, wiped at every start):
// written whole and atomically like writeFileAtomic, but without waiting for the disk. A crash
// may lose the new file, never leave a part of one.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// As writeFileAtomic (the same bytes again write nothing), without the syncs.
bool writeCacheFileAtomic(std::string_view path, std::string_view data);

} // namespace plat
