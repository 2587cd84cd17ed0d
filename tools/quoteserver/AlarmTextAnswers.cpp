// The alarm-text list the stand-in pushes when asked to: one line for an instrument the client
// asked quotes of, its price having passed the alarm's.
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/QuoteServer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quoteserver {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kListHead = 24;
constexpr std::size_t kItemHead = 8;
constexpr std::size_t kLineSize = 144;
constexpr std::size_t kConditionAt = 8, kConditionWidth = 96;
constexpr std::size_t kPriceAt = 104, kPriceWidth = 36;
constexpr std::size_t kValueAt = 140;
// 股价上破预警价
constexpr const char* kConditionGbk = "\xB9\xC9\xBC\xDB\xC9\xCF\xC6\xC6\xD4\xA4\xBE\xAF\xBC\xDB";

void AlarmPut32(Bytes& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

void AlarmPutText(Bytes& b, std::size_t at, std::size_t width, const char* text)
{
    std::memcpy(b.data() + at, text, std::min(std::strlen(text), width - 1));
}

} // namespace

Bytes AlarmTextPush(const std::uint8_t* code, std::uint32_t seed)
{
    const std::uint16_t market = std::uint16_t(code[0] | (code[1] << 8));
    const std::string text(reinterpret_cast<const char*>(code + 2), strnlen(reinterpret_cast<const char*>(code + 2), 6));
    const SeededDay day = IntradayDay(market, text, seed);
    char price[kPriceWidth] = {};
    std::snprintf(price, sizeof price, "%.2f", double(day.latest) / double(SeededPriceUnit(market)));

    Bytes b(kListHead + kItemHead + kLineSize, 0);
    b[0] = std::uint8_t(kAlarmTextType & 0xFF);
    b[1] = std::uint8_t(kAlarmTextType >> 8);
    b[18] = 1;
    AlarmPut32(b, 20, std::int32_t(kItemHead + kLineSize));
    const std::size_t item = kListHead;
    AlarmPut32(b, item, 1);
    AlarmPut32(b, item + 4, std::int32_t(kLineSize));
    const std::size_t line = item + kItemHead;
    std::memcpy(b.data() + line, code, 8);
    AlarmPutText(b, line + kConditionAt, kConditionWidth, kConditionGbk);
    AlarmPutText(b, line + kPriceAt, kPriceWidth, price);
    AlarmPut32(b, line + kValueAt, day.latest);
    return b;
}

} // namespace quoteserver
