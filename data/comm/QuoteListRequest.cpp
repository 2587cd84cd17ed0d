#include "data/comm/QuoteListRequest.h"

#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/StockUserInfo.h"
#include "data/comm/RequestHeader.h"

#include <cstring>

void PutRequestU16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutRequestU32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint16_t GetAnswerU16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

std::int32_t GetAnswerI32(const std::uint8_t* at)
{
    return static_cast<std::int32_t>(std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
                                     std::uint32_t(at[3]) << 24);
}

std::unique_ptr<std::uint8_t[]> BuildQuoteListRequest(const std::vector<StockUserInfo*>& list, std::uint8_t serial,
                                                      std::uint16_t* length, std::uint32_t owner,
                                                      std::vector<StockUserInfo*>* outList)
{
    if (length) *length = 0;
    const std::size_t n = list.size();
    const std::size_t size = RequestPacket::kSize + CodeInfo::kImageSize * n;
    // The length field is 16 bits wide.
    if (n == 0 || size > 0xFFFF) return nullptr;
    auto request = std::make_unique<std::uint8_t[]>(size);
    std::memset(request.get(), 0, size);
    PutRequestU16(request.get() + RequestPacket::kTypeAt, kRequestListQuotes);
    request[RequestPacket::kSerialAt] = serial;
    PutRequestU16(request.get() + RequestPacket::kCountAt, static_cast<std::uint16_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        StockUserInfo* stock = list[i];
        if (!stock) continue;
        // The codes follow the header.
        stock->key.toBytes(request.get() + RequestPacket::kSize + CodeInfo::kImageSize * i);
        if (outList) outList->push_back(stock);
    }
    if (n == 1 && list[0]) list[0]->key.toBytes(request.get() + RequestPacket::kCodeAt);
    PutRequestU32(request.get() + RequestPacket::kOwnerAt, owner);
    if (length) *length = static_cast<std::uint16_t>(size);
    return request;
}

void ApplyHeadPreviousClose(const std::uint8_t* header, std::int32_t* target, std::uint16_t featureWord)
{
    if (!(featureWord & kServerHeadPreClose) || !target || !header) return;
    const std::int32_t value = GetAnswerI32(header + (kHeadPreCloseAt - kRealTimeHeaderAt));
    if (value != 0 && *target != value) *target = value;
}

void ApplyQuotedPreClose(const std::uint8_t* header, StockUserInfo* stock, std::uint16_t featureWord)
{
    if (!(featureWord & kServerHeadPreClose) || !stock || !header) return;
    const std::int32_t value = GetAnswerI32(header + (kHeadPreCloseAt - kRealTimeHeaderAt));
    if (value != 0) stock->SetQuotedPreClose(value);
}
