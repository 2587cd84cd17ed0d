// Files the program can make again (the day's caches from the server, wiped at every start;
// the pictures it draws when they are missing, an empty settings file made to be filled in):
// written whole and atomically like
// writeFileAtomic, but without waiting for the disk. A crash may lose the new file, never leave
// a part of one.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// As writeFileAtomic (the same bytes again write nothing), without the syncs.
bool writeCacheFileAtomic(std::string_view path, std::string_view data);

} // namespace plat
