// The server screening request (type 0x506): a condition text and an extra word after the
// request header, in whole 8-byte blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint16_t kScreeningRequestType = 0x0506;
inline constexpr std::size_t kScreeningExtraAt = 20;
inline constexpr std::size_t kScreeningTextLengthAt = 24;
inline constexpr std::size_t kScreeningTextAt = 28;

// The request for the condition (UTF-8, sent as GBK): the header (type, serial, the count of
// 8-byte blocks at 16), the extra word at 20, the text length at 24, the text from 28; the
// length rounded up to whole blocks. Empty for a condition too long for the block count.
std::vector<std::uint8_t> BuildScreeningRequest(const std::string& condition, std::uint8_t serial,
                                                std::int32_t extra);
// Sends the request to the quote server of login type 258 and names its requester (the owner
// word at 4, echoed by the answer).
void AddressScreeningRequest(std::vector<std::uint8_t>& request, std::uint32_t requester);
