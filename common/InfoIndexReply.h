// Reading an information-index answer (0x0501 or 0x0502) into an instrument's info-mine list.
#pragma once

#include <cstdint>

struct InfoIndexSubList;

inline constexpr std::uint16_t kInfoIndexReplyA = 0x0501;
inline constexpr std::uint16_t kInfoIndexReplyB = 0x0502;

// True when the answer of `length` bytes is an index answer of the path kind and was read into
// *out. The index layout is read nowhere yet, so every answer is refused.
bool ParseInfoIndexReply(const std::uint8_t* packet, int length, int pathKind, InfoIndexSubList* out);
