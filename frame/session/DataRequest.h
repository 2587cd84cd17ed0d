// Sending a request packet on the connection that serves its server kind, and the relay text
// that makes combined requests carry stamps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Send flags the callers pass on.
inline constexpr std::uint32_t kSendAlsoLocal = 0x1;
inline constexpr std::uint32_t kSendLocalOnly = 0x8;
inline constexpr std::uint32_t kSendOnlyIfServed = 0x400;

// Sends the packet (UI thread only; other threads send nothing). Without multi-server mode the
// kind is 1. The bytes sent, 0 when nothing went out.
int SendDataRequest(const std::uint8_t* packet, int length, std::uint32_t flags, int kind);

// Tests see what would be sent; an empty function goes back to the connections.
using DataRequestSender = std::function<int(const std::uint8_t* packet, int length, std::uint32_t flags, int kind)>;
void SetDataRequestSenderForTests(DataRequestSender sender);

// The relay text of the communication library; combined requests are stamped while it is set.
const std::string& GetRelayText();
void SetRelayText(const std::string& text);
