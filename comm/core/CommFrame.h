// What goes on the wire to a quote server: the frame around a payload, the compressed packet
// 0x8001 and the link test packet, and the frame marker of a session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

using CommBytes = std::vector<std::uint8_t>;

inline constexpr const char* kCommDefaultMarker = "0419";
constexpr std::size_t kCommMarkerSize = 4;
constexpr std::size_t kCommFrameHeadSize = 8;
// A frame length must satisfy 0 <= length < this bound.
constexpr std::int64_t kCommFrameLengthBound = 104857600;
// The largest answer the terminal asks a quote server for (a compressed answer expands to no
// more either): a logged-in link whose frame head declares more is not speaking the protocol.
constexpr std::int32_t kCommLargestAnswer = 64 << 20;
// Payloads above this size are worth the 13 bytes of the compressed packet.
constexpr std::size_t kCommCompressAbove = 148;
constexpr std::size_t kCommCompressMinimum = 50;

constexpr std::uint16_t kCommTypeCompressed = 0x8001;
constexpr std::uint16_t kCommTypeCombined = 0x8FFE;
constexpr std::uint16_t kCommTypeTest = 0x0904;
constexpr std::uint16_t kCommTypeLinkTest = 0x0905;
constexpr std::size_t kCommCompressedHeadSize = 12;
constexpr std::size_t kCommCompressedOverhead = 13;  // the head and the trailing zero byte
constexpr std::size_t kCommLinkTestSize = 4;

// Little-endian fields of wire bytes.
std::uint16_t CommGetU16(const std::uint8_t* p);
std::int32_t CommGetI32(const std::uint8_t* p);
void CommPutU16(std::uint8_t* p, std::uint16_t v);
void CommPutI32(std::uint8_t* p, std::int32_t v);

// The marker of a marker number: "%04i" cut to four characters; numbers below 1 keep the
// current marker.
std::string CommMarkerFromNumber(std::int32_t number, const std::string& current = kCommDefaultMarker);

// Marker (4), the int32 payload length, the payload.
CommBytes CommBuildFrame(const std::string& marker, std::span<const std::uint8_t> payload);

// The compressed packet of a payload, or nothing when it is too short or zlib fails.
std::optional<CommBytes> CommCompressPacket(std::span<const std::uint8_t> payload);

// What inflating a received packet gives.
enum class CommInflateResult { NotCompressed, Inflated, Dropped };
// A 0x8001 packet of at least 13 bytes becomes its payload in `out`; other packets pass
// (NotCompressed, out untouched); a damaged one or one announcing 104857600 bytes or more is
// dropped.
CommInflateResult CommInflatePacket(std::span<const std::uint8_t> packet, CommBytes& out);

// The 4-byte link test packet {0x0905, 0}.
CommBytes CommLinkTestPacket();
