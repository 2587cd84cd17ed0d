// Walking the registered resources of a module, for checks that visit every one of a kind.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/controls/Resources.h"

namespace plat::resources {

// The ids of the module's menus, in ascending order.
std::vector<std::uint32_t> menuIds(std::string_view module = kProgramModule);

}  // namespace plat::resources
