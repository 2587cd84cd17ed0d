// The stand-in's finance answers: half-year and year-end reports of four years, seeded by code.
#include "tools/quoteserver/FinanceAnswers.h"

#include "tools/quoteserver/KLineAnswers.h"

#include <algorithm>
#include <cstring>

namespace quoteserver {

namespace finance {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kFinanceType = 0x0802;
constexpr std::uint16_t kLatestType = 0x0801;
constexpr std::size_t kHead = 20;
constexpr std::size_t kRecordSize = 160;
constexpr int kItems = 39;
constexpr int kFirstYear = 2019;
constexpr int kYears = 4;

template <typename T>
void Put(Bytes& b, std::size_t at, T v)
{
    std::memcpy(b.data() + at, &v, sizeof v);
}

std::uint32_t Mix(std::uint32_t h, std::uint32_t v)
{
    h ^= v + 0x9E3779B9u + (h << 6) + (h >> 2);
    return h;
}

// Every bit of the result depends on every bit of x: Mix(h, k) and Mix(h, k + 1) differ in a
// few low bits only, which made neighbouring figures (the B and H shares) nearly equal.
std::uint32_t Scramble(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

std::uint32_t CodeSeed(const std::uint8_t* code, std::uint32_t seed)
{
    std::uint32_t h = seed;
    for (std::size_t i = 0; i < 8; ++i) h = Mix(h, code[i]);
    return h;
}

// The 39 figures of report r (0 the oldest) from a code's seed, after the record's date word.
void PutReportValues(Bytes& out, std::size_t at, std::uint32_t h, std::size_t r)
{
    constexpr int kCirculating = 9;
    constexpr int kReservePerShare = 20, kFirstPerShare = 34, kLastPerShare = 37, kEquityRatio = 38,
                  kReturnOnEquity = 39;
    for (int k = 1; k <= kItems; ++k) {
        const std::uint32_t base = Scramble(Mix(h, std::uint32_t(k))) % 90000 + 10000;
        // Figures grow a little with every report; the circulating shares (in ten thousands)
        // stay at 200 to 600 million, so a seeded day's volume turns 1 to 3% of them.
        float value = k == kCirculating ? float(20000 + base % 40000) : float(base) * (1.0f + 0.05f * float(r));
        // The per-share figures are yuan (0.01 to 9.99), the equity ratio and the return on
        // equity per cent (20 to 80, -5 to 30): sums of tens of thousands there read as nonsense.
        if (k == kReservePerShare || (k >= kFirstPerShare && k <= kLastPerShare))
            value = float(1 + base % 999) / 100.0f * (1.0f + 0.05f * float(r));
        else if (k == kEquityRatio)
            value = float(2000 + base % 6000) / 100.0f;
        else if (k == kReturnOnEquity)
            value = float(int(base % 3500) - 500) / 100.0f;
        Put<float>(out, at + 4 * std::size_t(k), value);
    }
    // The total share capital is the sum of its parts (state, founders', legal-person, B, H,
    // circulating A, staff and A2 shares): no part of it, the float among them, exceeds it.
    constexpr int kTotalShares = 3, kFirstPart = 4, kLastPart = 11;
    float total = 0;
    for (int k = kFirstPart; k <= kLastPart; ++k) {
        float part = 0;
        std::memcpy(&part, out.data() + at + 4 * std::size_t(k), sizeof part);
        total += part;
    }
    Put<float>(out, at + 4 * std::size_t(kTotalShares), total);
}

}  // namespace finance

std::vector<std::uint8_t> FinanceAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed)
{
    if (request.size() < 28) return {};
    std::uint16_t type = 0;
    std::memcpy(&type, request.data(), sizeof type);
    if (type != finance::kFinanceType) return {};
    const std::uint32_t h = finance::CodeSeed(request.data() + 8, seed);
    const std::size_t count = std::size_t(finance::kYears) * 2;
    std::vector<std::uint8_t> out(finance::kHead + finance::kRecordSize * count, 0);
    std::copy_n(request.begin(), 16, out.begin());
    finance::Put<std::uint16_t>(out, 16, std::uint16_t(count));
    for (std::size_t r = 0; r < count; ++r) {
        const int year = finance::kFirstYear + int(r / 2);
        const std::int32_t date = year * 10000 + (r % 2 == 0 ? 630 : 1231);
        const std::size_t at = finance::kHead + finance::kRecordSize * r;
        finance::Put<std::int32_t>(out, at, date);
        finance::PutReportValues(out, at, h, r);
    }
    return out;
}

std::vector<std::uint8_t> LatestFinanceAnswer(const std::vector<std::vector<std::uint8_t>>& codes, std::uint32_t seed)
{
    constexpr std::size_t kLatestRecord = 168;
    constexpr std::size_t kLatestReport = std::size_t(finance::kYears) * 2 - 1;
    std::vector<std::uint8_t> out(finance::kHead, 0);
    finance::Put<std::uint16_t>(out, 0, finance::kLatestType);
    std::uint16_t count = 0;
    for (const std::vector<std::uint8_t>& code : codes) {
        if (code.size() < 8 || count == 0xFFFF) continue;
        const std::size_t at = out.size();
        out.resize(at + kLatestRecord, 0);
        std::copy_n(code.begin(), 8, out.begin() + std::ptrdiff_t(at));
        finance::Put<std::int32_t>(out, at + 8, 1);
        // The figures sit where a history record's follow its date word.
        finance::PutReportValues(out, at + 8, finance::CodeSeed(code.data(), seed), kLatestReport);
        ++count;
    }
    finance::Put<std::uint16_t>(out, 16, count);
    return out;
}

std::vector<std::uint8_t> ExRightsAnswer()
{
    constexpr std::uint16_t kExRightsType = 0x0803;
    // The share's code as the markets list it: Shanghai A shares, 600000.
    const std::uint8_t code[8] = {0x01, 0x11, '6', '0', '0', '0', '0', '0'};
    std::vector<std::uint8_t> out(finance::kHead + 16 + 20 + 4 + 4, 0);
    finance::Put<std::uint16_t>(out, 0, kExRightsType);
    finance::Put<std::int32_t>(out, 16, std::int32_t(out.size() - finance::kHead));
    std::size_t at = finance::kHead;
    std::copy_n(code, 8, out.begin() + std::ptrdiff_t(at));
    at += 16;
    finance::Put<std::int32_t>(out, at, KLineHistoryDates(kExRightsDaysBack + 1).back());
    finance::Put<float>(out, at + 4, kExRightsBonus);
    finance::Put<float>(out, at + 16, kExRightsDividend);
    finance::Put<std::int32_t>(out, at + 20, -1);
    finance::Put<std::int32_t>(out, at + 24, -1);
    return out;
}

}  // namespace quoteserver
