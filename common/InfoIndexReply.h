// Reading an information-index answer (0x0501 or 0x0502) into an instrument's info-mine list.
#pragma once

#include <cstdint>

struct InfoIndexSubList;

inline constexpr std::uint16_t kInfoIndexReplyA = 0x0501;
inline constexpr std::uint16_t kInfoIndexReplyB = 0x0502;

// True when the answer of `length` bytes is an index answer whose source is the infopath.ini key
// of the path kind (96 "%s分时资讯路径", 105 "%s盘后资讯路径") and it was read into *out: one
// day entry per item date, items with their time and whole 256-byte record.
bool ParseInfoIndexReply(const std::uint8_t* packet, int length, int pathKind, InfoIndexSubList* out);
