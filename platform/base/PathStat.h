// A path resolved as plat::resolvePath resolves it, with its stat, for the layer's own queries.
#pragma once

#include <string>
#include <string_view>

#include <sys/stat.h>

namespace plat {

// The path resolvePath gives and whether stat found something there (st then holds it). A path
// that exists as given costs one stat, where resolvePath's check and a stat after it cost two;
// only a miss looks further, as resolvePath does.
std::string resolveAndStat(std::string_view path, struct stat& st, bool& found);

} // namespace plat
