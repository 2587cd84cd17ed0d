// The 20-byte header that begins every request and answer, and the server kinds it carries.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t kRequestHeaderSize = 20;
constexpr std::size_t kRequestCodeSize = 8;
// A header with at least one code entry.
constexpr std::size_t kRequestWithCodeSize = kRequestHeaderSize + kRequestCodeSize;

// Field offsets of the header (little-endian, packed).
constexpr std::size_t kReqType = 0;
constexpr std::size_t kReqIndex = 2;
constexpr std::size_t kReqKindBits = 3;
constexpr std::size_t kReqKey = 4;  // the requester's owner word, echoed by the answer
constexpr std::size_t kReqCode = 8;
constexpr std::size_t kReqCount = 16;
constexpr std::size_t kReqOption = 18;
constexpr std::size_t kReqCodes = 20;

constexpr std::uint16_t kRequestQuoteList = 0x0201;
constexpr std::uint16_t kRequestPushRegister = 0x0A01;
constexpr std::uint16_t kRequestCombined = 0x8FFE;

// Server kinds.
constexpr int kServerStocks = 1;
constexpr int kServerFutures = 2;
constexpr int kServerInfo = 3;
constexpr int kServerForex = 4;
constexpr int kServerHongKong = 5;
constexpr int kServerForeign = 6;

// Login types by kind (index 1-6; 0 unused).
constexpr std::int32_t kLoginTypeByKind[7] = {0, 0x0102, 0x0108, 0x010B, 0x0109, 0x0107, 0x010A};

// The kind of a login type; 0 for any other.
int ServerKindOfLoginType(std::int32_t loginType);
// The kind in bits 2-7 of the kind byte (signed 6-bit).
int RequestKindFromBits(std::uint8_t kindBits);

// Writes the kind of the login type into bits 2-7 of the kind byte, keeping bits 0-1; does
// nothing for a request shorter than a header with one code.
void SetRequestServerKind(std::uint8_t* header, int length, std::int32_t loginType);

// The owner word (key field) of a request or answer; 0 for one shorter than a header.
std::uint32_t GetRequestOwnerWord(const std::uint8_t* header, std::size_t length);
// Writes the owner word; false (nothing written) for a buffer shorter than a header.
bool SetRequestOwnerWord(std::uint8_t* header, std::size_t length, std::uint32_t word);
