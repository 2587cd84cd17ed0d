// Whether the machine has a network: an interface other than loopback that is up and holds an
// address.
#pragma once

#include <optional>

namespace plat {

bool networkAvailable();

// Tests: a fixed answer in place of the interfaces' (nothing restores them).
void setNetworkAvailableForTests(std::optional<bool> available);

}  // namespace plat
