// The name the current user logged in with.
#pragma once

#include <string>

namespace plat {

// The account name of the process's user (UTF-8), or "" when none is known.
std::string loginName();

}  // namespace plat
