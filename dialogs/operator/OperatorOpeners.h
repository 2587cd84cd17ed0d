// The operator windows' openers, registered at start-up: the initialisation link, the indicator
// assignment, the server manager and the bar data maintenance, and the link that carries the
// information sent to users.
#pragma once

#include <cstdint>
#include <vector>

// The address list of the user-check server, Setting/userCheckAddr.cfg.
inline constexpr const char* kUserCheckAddrFile = "userCheckAddr.cfg";

void RegisterOperatorOpeners();
// Sends a packet to the user-check server through an initialisation link on the address list;
// the link's modal end code.
int SendThroughUserCheckLink(std::vector<std::uint8_t> packet);
