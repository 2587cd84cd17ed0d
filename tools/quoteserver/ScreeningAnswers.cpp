// The server screening (0x0408) and Hong Kong broker seat (0x0805) answers of the stand-in.
#include "tools/quoteserver/QuoteServer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace quoteserver {

namespace {

using Bytes = std::vector<std::uint8_t>;

void ScreenPut32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

std::uint16_t ScreenU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::uint32_t ScreenHash(std::uint32_t seed, const std::uint8_t* p, std::size_t n)
{
    std::uint32_t h = seed * 2654435761u + 0x9E3779B9u;
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

// An 8-byte code image: the market word, then the code text padded with zeros.
Bytes ScreenCode(std::uint16_t market, const std::string& text)
{
    Bytes code(8, 0);
    code[0] = std::uint8_t(market);
    code[1] = std::uint8_t(market >> 8);
    std::memcpy(code.data() + 2, text.data(), std::min<std::size_t>(text.size(), 6));
    return code;
}

// 0x0408: the head's first 16 bytes back, the asked name at 16, the code list's length + 4 at 48,
// the block image word 888 at 52 and from 56 three to six codes of the seeded A shares
// (600000-600019, 000001-000020), chosen by the name, so every name has a list.
Bytes ScreeningCodesAnswer(const Bytes& request, std::uint32_t seed)
{
    constexpr std::size_t kNameAt = 24, kNameBytes = 32, kAnswerNameAt = 16, kLengthAt = 48, kImageAt = 52,
                          kCodesAt = 56;
    if (request.size() < kNameAt + kNameBytes)
        return {};
    const std::uint32_t h = ScreenHash(seed, request.data() + kNameAt, kNameBytes);
    const std::size_t count = 3 + h % 4;
    Bytes answer(kCodesAt + 8 * count, 0);
    std::copy_n(request.begin(), 16, answer.begin());
    std::copy_n(request.begin() + kNameAt, kNameBytes, answer.begin() + kAnswerNameAt);
    ScreenPut32(answer, kLengthAt, std::uint32_t(4 + 8 * count));
    ScreenPut32(answer, kImageAt, 888);
    for (std::size_t i = 0; i < count; ++i) {
        const int index = int((h >> 8) + 7 * i) % 20;
        char text[8];
        const bool shanghai = i % 2 == 0;
        std::snprintf(text, sizeof text, "%06d", shanghai ? 600000 + index : 1 + index);
        const Bytes code = ScreenCode(shanghai ? 0x1101 : 0x1201, text);
        std::copy(code.begin(), code.end(), answer.begin() + std::ptrdiff_t(kCodesAt + 8 * i));
    }
    return answer;
}

// 0x0805: the head's first 16 bytes back, the block count at 16, then per asked seat its four
// characters, an entry count and entries of 12 bytes (code, side, levels, count, a spare byte)
// in the seeded Hong Kong shares, buy side first, then sell side. A seat whose number ends in 0
// stands nowhere (no entries).
Bytes BrokerSeatsAnswer(const Bytes& request, std::uint32_t seed)
{
    constexpr std::size_t kHead = 20;
    static const char* const kHongKong[] = {"00001", "00002", "00003", "00005", "00011"};
    if (request.size() < kHead)
        return {};
    const std::size_t asked = std::min<std::size_t>(ScreenU16(request.data() + 16), (request.size() - kHead) / 4);
    Bytes answer(request.begin(), request.begin() + kHead);
    std::fill(answer.begin() + 16, answer.end(), 0);
    answer[16] = std::uint8_t(asked);
    answer[17] = std::uint8_t(asked >> 8);
    for (std::size_t s = 0; s < asked; ++s) {
        const std::uint8_t* seat = request.data() + kHead + 4 * s;
        const std::uint32_t h = ScreenHash(seed, seat, 4);
        const bool none = seat[3] == '0';
        const std::size_t entries = none ? 0 : 2 + h % 3;
        const std::size_t at = answer.size();
        answer.resize(at + 8 + 12 * entries, 0);
        std::memcpy(answer.data() + at, seat, 4);
        ScreenPut32(answer, at + 4, std::uint32_t(entries));
        for (std::size_t e = 0; e < entries; ++e) {
            const std::size_t entry = at + 8 + 12 * e;
            const Bytes code = ScreenCode(0x2101, kHongKong[(h + e) % 5]);
            std::copy(code.begin(), code.end(), answer.begin() + std::ptrdiff_t(entry));
            answer[entry + 8] = e % 2 == 0 ? 1 : 0;
            answer[entry + 9] = std::uint8_t(1 + (h >> (e + 3)) % 5);
            answer[entry + 10] = std::uint8_t(1 + (h >> (e + 7)) % 9);
        }
    }
    return answer;
}

} // namespace

Bytes ScreeningFamilyAnswer(const Bytes& request, std::uint32_t seed)
{
    if (request.size() < 2)
        return {};
    switch (ScreenU16(request.data())) {
    case 0x0408: return ScreeningCodesAnswer(request, seed);
    case 0x0805: return BrokerSeatsAnswer(request, seed);
    default: return {};
    }
}

} // namespace quoteserver
