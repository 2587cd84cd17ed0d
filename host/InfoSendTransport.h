// Where the info tree page's built send packets go: the user-check server's transfer, which the
// operator tools install at start; without one a packet is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

using InfoSendTransport = std::function<void(std::vector<std::uint8_t> packet)>;
void SetInfoSendTransport(InfoSendTransport transport);
// Hands the packet to the transport; false when there is none and the packet is dropped.
bool SendInfoPacket(std::vector<std::uint8_t> packet);
