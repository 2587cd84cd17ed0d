// The push registration of watched codes (0x0A03, the alarm monitor's and the news ticker's):
// the codes it names, and their quotes pushed each second after the registration answer.
#include "tools/quoteserver/QuoteServer.h"

namespace quoteserver {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kWatchPush = 0x0A03;
constexpr std::uint16_t kQuoteListType = 0x0201;
constexpr std::size_t kHead = 20;

std::uint16_t WatchWord(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

} // namespace

std::vector<Bytes> WatchCodes(const Bytes& request)
{
    if (request.size() < kHead || WatchWord(request.data()) != kWatchPush) return {};
    // The quote list's reading of the same slots: codes of a known market class only.
    Bytes asList = request;
    asList[0] = std::uint8_t(kQuoteListType & 0xFF);
    asList[1] = std::uint8_t(kQuoteListType >> 8);
    return AskedCodes(asList);
}

Bytes WatchQuotesPush(const std::vector<Bytes>& codes, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    Bytes push = AskedCodesPush(codes, seed, tick, clockMinute);
    if (push.size() < kHead) return {};
    push[0] = std::uint8_t(kWatchPush & 0xFF);
    push[1] = std::uint8_t(kWatchPush >> 8);
    return push;
}

} // namespace quoteserver
