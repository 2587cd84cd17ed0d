// A path resolved as plat::resolvePath resolves it, with its stat or opened, for the layer's own
// queries.
#pragma once

#include <string>
#include <string_view>

#include <sys/stat.h>

namespace plat {

// The path resolvePath gives and whether stat found something there (st then holds it). A path
// that exists as given costs one stat, where resolvePath's check and a stat after it cost two;
// only a miss looks further, as resolvePath does.
std::string resolveAndStat(std::string_view path, struct stat& st, bool& found);

// The file at the path opened with the open(2) flags: as named first, and only when that fails
// under the name resolvePath gives, with createFlags added so that only the resolved name is
// ever made (0600 when ownerOnly, else 0666). opened is the name tried last; -1 with errno when
// neither opens.
int openResolved(std::string_view path, int flags, int createFlags, bool ownerOnly, std::string& opened);

} // namespace plat
