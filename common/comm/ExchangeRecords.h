// The copy-data records of the order-entry bar and the simulated-trading client, read and
// written field by field (little-endian integers, GBK texts) so that both programs agree on
// every byte whatever the compiler's layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/comm/ExchangeLink.h"

// Record 5: the client announces its trading window to the bar once it is attached.
struct ClientAttachInfo {
    static constexpr std::size_t kSize = exchangelink::kAttachSize;
    std::uint32_t window = 0;     // the client's 32-bit plat window id
    std::uint32_t processId = 0;

    std::vector<std::uint8_t> ToBytes() const;
    // Nothing for a record shorter than kSize.
    static std::optional<ClientAttachInfo> FromBytes(const void* data, std::size_t size);
};

// Record 312: sent at each login start with the server kind, its information host and the
// account, each text cut at 64 characters.
struct ClientSessionInfo {
    static constexpr std::size_t kSize = exchangelink::kSessionSize;
    static constexpr std::size_t kInfoAddressAt = 8;
    static constexpr std::size_t kAccountAt = 136;
    static constexpr std::size_t kTextField = 128;
    static constexpr std::size_t kTextChars = 64;
    std::int32_t addrType = 0;
    std::string infoAddress;  // UTF-8 in memory
    std::string account;

    std::vector<std::uint8_t> ToBytes() const;
    static std::optional<ClientSessionInfo> FromBytes(const void* data, std::size_t size);
};

// Record 100: a price push from the hosting window, prices in thousandths.
struct PricePush {
    static constexpr std::size_t kReadSize = exchangelink::kPricePushReadSize;
    static constexpr std::size_t kBuyAt = 15;
    static constexpr std::size_t kSellAt = 23;
    std::string code;  // 6 characters
    float buyThousandths = 0;
    float sellThousandths = 0;

    // A record of 27 bytes with the unread parts zero.
    std::vector<std::uint8_t> ToBytes() const;
    static std::optional<PricePush> FromBytes(const void* data, std::size_t size);
};

// Record 106: the bar asks the client for an order ticket.
struct TicketRequest {
    static constexpr std::size_t kSize = exchangelink::kTicketSize;
    static constexpr std::size_t kReadSize = exchangelink::kTicketReadSize;
    bool buy = false;
    std::string code;  // 6 characters

    // The full 52-byte record, the unread parts zero.
    std::vector<std::uint8_t> ToBytes() const;
    // Nothing for a record shorter than the 13 bytes the client reads.
    static std::optional<TicketRequest> FromBytes(const void* data, std::size_t size);
};

static_assert(ClientAttachInfo::kSize == 20);
static_assert(ClientSessionInfo::kSize == 268);
static_assert(ClientSessionInfo::kAccountAt + ClientSessionInfo::kTextField + 4 == ClientSessionInfo::kSize);
static_assert(PricePush::kSellAt + 4 == PricePush::kReadSize);
static_assert(TicketRequest::kSize == 52 && TicketRequest::kReadSize == exchangelink::kTicketCodeAt + 6);
