// The coin spending detail the stand-in pushes after a login when asked to.
#include "tools/quoteserver/QuoteServer.h"

#include <algorithm>
#include <cstring>

#include "tools/common/StandInClock.h"

namespace quoteserver {

namespace {

using Bytes = std::vector<std::uint8_t>;

void CoinPut32(Bytes& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

// A text into a zero-filled field, its last byte kept for the terminator.
void CoinPutText(Bytes& b, std::size_t at, std::size_t width, const char* text)
{
    std::memcpy(b.data() + at, text, std::min(std::strlen(text), width - 1));
}

// A spending of `daysBack` calendar days before the stand-in's market date.
struct CoinItem {
    std::int32_t coins, days;
    const char* nameGbk;
    const char* descriptionGbk;
    int daysBack;
    std::int32_t time;
    const char* ip;
    const char* mac;
};

const CoinItem kCoinItems[] = {
    // 深度行情, 一个月的深度行情
    {50, 30, "\xC9\xEE\xB6\xC8\xD0\xD0\xC7\xE9", "\xD2\xBB\xB8\xF6\xD4\xC2\xB5\xC4\xC9\xEE\xB6\xC8\xD0\xD0\xC7\xE9",
     15, 93015, "127.0.0.1", "00-11-22-33-44-55"},
    // 资金流向, 七天的资金流向
    {20, 7, "\xD7\xCA\xBD\xF0\xC1\xF7\xCF\xF2", "\xC6\xDF\xCC\xEC\xB5\xC4\xD7\xCA\xBD\xF0\xC1\xF7\xCF\xF2", 1,
     140502, "127.0.0.2", "66-77-88-99-AA-BB"},
};

constexpr std::size_t kCoinHead = 152;
constexpr std::size_t kCoinItem = 304;

} // namespace

Bytes CoinDetailPush(const std::string& user)
{
    const std::size_t count = sizeof kCoinItems / sizeof kCoinItems[0];
    Bytes b(kCoinHead + count * kCoinItem, 0);
    b[0] = 0x0C;
    b[1] = 0x01;
    CoinPut32(b, 4, 3);
    CoinPutText(b, 16, 132, user.c_str());
    CoinPut32(b, 148, std::int32_t(count));
    for (std::size_t i = 0; i < count; ++i) {
        const CoinItem& item = kCoinItems[i];
        const std::size_t at = kCoinHead + i * kCoinItem;
        CoinPut32(b, at, item.coins);
        CoinPut32(b, at + 4, item.days);
        CoinPutText(b, at + 8, 64, item.nameGbk);
        CoinPutText(b, at + 72, 128, item.descriptionGbk);
        CoinPut32(b, at + 200, standin::MarketDate(item.daysBack));
        CoinPut32(b, at + 204, item.time);
        CoinPutText(b, at + 208, 32, item.ip);
        CoinPutText(b, at + 240, 64, item.mac);
    }
    return b;
}

} // namespace quoteserver
