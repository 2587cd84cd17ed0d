// Request serials and the combined request 0x8FFE that carries several requests at once.
#pragma once

#include "data/instruments/CodeInfo.h"

#include <cstdint>
#include <functional>
#include <vector>

// The next request serial: 1 to 127, then round again (the top bit stays clear for answers).
std::uint8_t NextRequestSerial();

// The combined request: type 0x8FFE, the serial at byte 2, the first part's server kind at byte
// 3, the part count (16 bits) at byte 16, a table of 16-bit part lengths from byte 18, then the
// parts. Parts too long for their length field are left out. Empty when no part remains.
std::vector<std::uint8_t> PackCombinedRequest(std::uint8_t serial, const std::vector<std::vector<std::uint8_t>>& requests);

// Packs the requests and hands the packet to send; the page instruments go with the call for
// the sender (not packed). The packet's size, 0 when nothing was sent.
using RequestSender = std::function<int(const std::uint8_t* data, int size)>;
int BuildCombinedRequest(std::uint8_t serial, const std::vector<std::vector<std::uint8_t>>& requests,
                         const std::vector<CodeInfo>& pageCodes, int flag, const RequestSender& send);
