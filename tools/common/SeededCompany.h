// The seeded company figures of a share, one set per half-year report, shared by the stand-ins
// that show them: the quote server's finance records and the web service's F10 texts, so that
// the share capital, the float and the per-share figures read the same in both.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace standin {

// The 39 figures of a finance record, numbered 1 to 39 as the records carry them.
inline constexpr int kCompanyFigures = 39;
// Four years of reports, two a year: the newest is the one the latest figures give.
inline constexpr int kCompanyReports = 8;
inline constexpr int kLatestCompanyReport = kCompanyReports - 1;
// Where some figures stand: the total share capital and its parts (state, founders',
// legal-person, B, H, circulating A, staff and A2 shares, in ten thousands), the circulating A
// shares among them, earnings and net assets per share (yuan) and the return on equity (per cent).
inline constexpr int kTotalShares = 3, kFirstSharePart = 4, kLastSharePart = 11, kCirculatingShares = 9;
inline constexpr int kEarningsPerShare = 35, kNetAssetsPerShare = 36, kReturnOnEquity = 39;

namespace company {

inline std::uint32_t Mix(std::uint32_t h, std::uint32_t v)
{
    h ^= v + 0x9E3779B9u + (h << 6) + (h >> 2);
    return h;
}

// Every bit of the result depends on every bit of x: Mix(h, k) and Mix(h, k + 1) differ in a
// few low bits only, which made neighbouring figures (the B and H shares) nearly equal.
inline std::uint32_t Scramble(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

}  // namespace company

// A company is its six-character code, whichever market word a request gives it.
inline std::uint32_t CompanySeed(const std::string& code, std::uint32_t seed)
{
    std::uint32_t h = seed;
    for (std::size_t i = 0; i < 6; ++i)
        h = company::Mix(h, i < code.size() && code[i] != ' ' ? std::uint8_t(code[i]) : 0);
    return h;
}

// The figures of report r (0 the oldest), [0] unused.
inline std::array<float, kCompanyFigures + 1> CompanyFigures(const std::string& code, std::uint32_t seed, int r)
{
    constexpr int kReservePerShare = 20, kFirstPerShare = 34, kLastPerShare = 37, kEquityRatio = 38;
    const std::uint32_t h = CompanySeed(code, seed);
    std::array<float, kCompanyFigures + 1> v{};
    for (int k = 1; k <= kCompanyFigures; ++k) {
        const std::uint32_t base = company::Scramble(company::Mix(h, std::uint32_t(k))) % 90000 + 10000;
        // Figures grow a little with every report; the circulating shares (in ten thousands)
        // stay at 200 to 600 million, so a seeded day's volume turns 1 to 3% of them.
        float value = k == kCirculatingShares ? float(20000 + base % 40000) : float(base) * (1.0f + 0.05f * float(r));
        // The per-share figures are yuan (0.01 to 9.99), the equity ratio and the return on
        // equity per cent (20 to 80, -5 to 30): sums of tens of thousands there read as nonsense.
        if (k == kReservePerShare || (k >= kFirstPerShare && k <= kLastPerShare))
            value = float(1 + base % 999) / 100.0f * (1.0f + 0.05f * float(r));
        else if (k == kEquityRatio)
            value = float(2000 + base % 6000) / 100.0f;
        else if (k == kReturnOnEquity)
            value = float(int(base % 3500) - 500) / 100.0f;
        v[std::size_t(k)] = value;
    }
    // The total share capital is the sum of its parts: no part of it, the float among them,
    // exceeds it.
    float total = 0;
    for (int k = kFirstSharePart; k <= kLastSharePart; ++k)
        total += v[std::size_t(k)];
    v[std::size_t(kTotalShares)] = total;
    return v;
}

}  // namespace standin
