// Checked reading of answer packets: combined answers split into their parts, compressed
// answers expanded, and the login answer's fields.
#pragma once

#include "common/comm/CommLibraryAbi.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr std::uint16_t kAnswerCombined = 0x8FFE;
inline constexpr std::uint16_t kAnswerCompressed = 0x8001;
inline constexpr std::uint16_t kAnswerKeepAlive = 0x0206;
inline constexpr std::uint16_t kAnswerMarketInit = 0x0101;
// The server's alarm-text list (lines of instrument, condition and price or profit), the main
// frame's: it reaches it as "OST Comm Data" 1032.
inline constexpr std::uint16_t kAnswerAlarmText = 0x0A07;
inline constexpr std::int32_t kMaxUnpackedLength = 104857600;
// The most one answer may expand to, its compressed parts included.
inline constexpr std::int64_t kMaxInflatedAnswer = 64ll << 20;
inline constexpr int kCompressedHeaderSize = 13;
inline constexpr int kEventSubKindWhole = 4;

std::uint16_t AnswerType(const std::uint8_t* data, int length);
bool IsLoginAnswerType(std::uint16_t type);
bool IsInfoAnswerType(std::uint16_t type);

// The parts of a combined answer that lie whole inside the bytes; the first part that does not
// ends the list (it and the rest are dropped).
std::vector<std::pair<const std::uint8_t*, int>> SplitCombinedAnswer(const std::uint8_t* data, int received);

// A compressed answer expanded into out (the record then points at it, both lengths its size);
// other packets come back unchanged. Null when the packet cannot be expanded: lengths that do
// not fit the bytes received, more than limit bytes expanded, or a compressed answer inside.
// error (when given) gets the message text of a missing record or a short one, else stays empty.
const std::uint8_t* UnpackCompressedPacket(const std::uint8_t* packet, CommEventRecord* record,
                                           std::vector<std::uint8_t>& out, std::string* error = nullptr,
                                           std::int64_t limit = kMaxInflatedAnswer);

// The fields of a login answer that the session reads.
struct LoginAnswer {
    std::uint16_t type = 0;
    std::int8_t delayFactor = 0;
    std::int32_t serverId = 0;
    std::uint16_t loginKind = 0;
    std::uint16_t flags = 0;
    std::int16_t status = 0;
    std::int32_t textLength = 0;
    std::string text;               // the n bytes as they came (GBK)
    std::vector<std::uint8_t> block14;  // the 14-byte block, empty when absent
};
inline constexpr int kLoginAnswerHead = 24;
inline constexpr std::uint16_t kLoginKindStock = 0x0102;
inline constexpr std::uint16_t kLoginKindYellowList = 0x080B;
inline constexpr std::uint16_t kLoginFlagNothingMore = 0x20;
inline constexpr std::uint16_t kLoginFlagDelayedHk = 0x80;
inline constexpr std::uint16_t kLoginAnswerHongKong = 0x0107;

// False for an answer shorter than its head or whose text runs past its bytes.
bool ReadLoginAnswer(const std::uint8_t* data, int length, LoginAnswer& answer);
// The Hong Kong delay a 0x0107 answer sets.
int HongKongDelayOf(const LoginAnswer& answer);
