// The stand-in's F10 texts: a short GBK profile of an instrument at the information path the
// terminal builds from F10.cfg ("/ZS/600000.txt" and the like).
#pragma once

#include <string>

namespace webserver {

// The text for a request path, or empty when the path names no F10 text.
std::string SeededF10Text(const std::string& path);

}  // namespace webserver
