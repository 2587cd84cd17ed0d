// Files the program can make again (the day's caches from the server, wiped at every start;
// the pictures it draws when they are missing, an empty settings file made to be filled in):
// written whole and atomically like
// writeFileAtomic, but without waiting for the disk. A crash may lose the new bytes: a file
// replaced keeps its old ones, a new name may be left empty, so a reader that makes such a file
// when it is missing counts an empty one as missing.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// As writeFileAtomic (the same bytes again write nothing), without the syncs.
bool writeCacheFileAtomic(std::string_view path, std::string_view data);

} // namespace plat
