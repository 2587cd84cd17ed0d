#include "tools/quoteserver/BigOrderAnswers.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace quoteserver {

namespace {

using OrderBytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kBigOrderType = 0x0901;
constexpr std::uint16_t kBigOrderPushType = 0x0A01;
constexpr std::size_t kBigOrderRequestSize = 164;
constexpr std::size_t kBodyAt = 20;
constexpr std::size_t kBodyMarketAt = kBodyAt + 136;
constexpr std::size_t kStateAt = 16;
constexpr std::size_t kStateSize = 128;
constexpr std::size_t kCountAt = 144;
constexpr std::size_t kRecordsAt = 148;
constexpr std::size_t kRecordSize = 24;
constexpr std::size_t kPushCountAt = 16;
constexpr std::size_t kPushRecordsAt = 18;
constexpr std::size_t kPushRecordSize = 20;
constexpr std::uint16_t kRateMarket = 0x8101;
constexpr std::int32_t kUnknownTrades = 999999;

struct ForexRate {
    const char* code;
    std::int32_t price;
};
constexpr ForexRate kForexRates[] = {{"USD", 10000}, {"EUR", 9200},   {"HKD", 78000},
                                     {"JPY", 1500000}, {"GBP", 7900}, {"CNY", 72000}};

std::uint16_t OrderU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
void OrderPut16(OrderBytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void OrderPut32(OrderBytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// The code image of the market's n-th listed share (Shanghai 600000.., else 000001..), or an
// unknown one for n < 0.
void PutOrderCode(OrderBytes& b, std::size_t at, std::uint16_t market, int n)
{
    OrderPut16(b, at, market);
    char text[12];
    if (n < 0)
        std::snprintf(text, sizeof text, "%s", "999999");
    else
        std::snprintf(text, sizeof text, "%06d", ((market & 0x0F00) == 0x0100 ? 600000 : 1) + n);
    std::memcpy(b.data() + at + 2, text, 6);
}

std::uint32_t OrderHash(std::uint32_t seed, int n) { return (seed * 2654435761u + std::uint32_t(n) * 40503u) >> 4; }

}  // namespace

std::vector<OrderBytes> BigOrderAnswers(const OrderBytes& request, std::uint32_t seed)
{
    if (request.size() < kBigOrderRequestSize || OrderU16(request.data()) != kBigOrderType)
        return {};
    const std::int32_t begin = std::int16_t(OrderU16(request.data() + kBodyAt));
    const std::int32_t end = std::int16_t(OrderU16(request.data() + kBodyAt + 2));
    const std::uint16_t market = OrderU16(request.data() + kBodyMarketAt);
    // Sizes in hands: the class's edges from both sides, its middle, and one far above it.
    const std::int32_t low = begin * 100, high = end * 100;
    const std::int32_t hands[] = {low - 1, low, (low + high) / 2, high - 1, high, high * 3, low + 1};
    constexpr int kOrders = int(sizeof hands / sizeof hands[0]);

    OrderBytes answer(request.begin(), request.begin() + 16);
    answer.resize(kRecordsAt + std::size_t(kOrders) * kRecordSize, 0);
    for (std::size_t i = 0; i < kStateSize; ++i)
        answer[kStateAt + i] = std::uint8_t(seed + i);
    OrderPut32(answer, kCountAt, std::uint32_t(kOrders));
    for (int i = 0; i < kOrders; ++i) {
        const std::size_t at = kRecordsAt + std::size_t(i) * kRecordSize;
        const std::uint32_t h = OrderHash(seed, i);
        OrderPut32(answer, at, std::uint32_t(i * 17 % 240));
        PutOrderCode(answer, at + 4, market, i == kOrders - 1 ? -1 : int(h % 20));
        OrderPut32(answer, at + 12, 9000 + h % 3000);
        OrderPut32(answer, at + 16, std::uint32_t(hands[i]));
        OrderPut32(answer, at + 20, std::uint32_t(i == 2 ? kUnknownTrades : std::int32_t(1 + h % 50)));
    }

    // The push: one order inside the class (in shares), one above it.
    const std::uint32_t shares[] = {std::uint32_t(low) * 100, std::uint32_t(high) * 100};
    OrderBytes push(kPushRecordsAt + 2 * kPushRecordSize, 0);
    OrderPut16(push, 0, kBigOrderPushType);
    OrderPut32(push, 4, kBigOrderPushType);
    OrderPut16(push, kPushCountAt, 2);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t at = kPushRecordsAt + i * kPushRecordSize;
        const std::uint32_t h = OrderHash(seed + 7, int(i));
        PutOrderCode(push, at, market, int(h % 20));
        OrderPut16(push, at + 10, std::uint16_t(200 + i));
        OrderPut32(push, at + 12, 9000 + h % 3000);
        OrderPut32(push, at + 16, shares[i]);
    }
    return {std::move(answer), std::move(push)};
}

std::int32_t ForexRatePrice(const std::uint8_t* code)
{
    if (!code || OrderU16(code) != kRateMarket)
        return 0;
    for (const ForexRate& rate : kForexRates) {
        char text[6] = {};
        std::memcpy(text, rate.code, std::strlen(rate.code));
        if (std::memcmp(code + 2, text, 6) == 0)
            return rate.price;
    }
    return 0;
}

bool IsForexRateCode(const std::uint8_t* code) { return ForexRatePrice(code) != 0; }

}  // namespace quoteserver
