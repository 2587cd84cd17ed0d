// The seeded company figures of a share, one set per half-year report, shared by the stand-ins
// that show them: the quote server's finance records and the web service's F10 texts, so that
// the share capital, the float and the per-share figures read the same in both.
#pragma once

#include "tools/common/MarketLot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace standin {

// The 39 figures of a finance record, numbered 1 to 39 as the records carry them.
inline constexpr int kCompanyFigures = 39;
// Four years of reports, two a year (the half-year's on 30 June, the year's on 31 December).
inline constexpr int kCompanyReports = 8;
// Where some figures stand: the total share capital and its parts (state, founders',
// legal-person, B, H, circulating A, staff and A2 shares, in ten thousands), the circulating A
// shares among them, earnings and net assets per share (yuan) and the return on equity (per cent).
inline constexpr int kTotalShares = 3, kFirstSharePart = 4, kLastSharePart = 11, kCirculatingShares = 9;
inline constexpr int kEarningsPerShare = 35, kNetAssetsPerShare = 36, kReturnOnEquity = 39;
// The money figures of the statements (thousands of yuan) the others are made of.
inline constexpr int kReceivables = 1, kTotalAssets = 12, kCurrentAssets = 13, kFixedAssets = 14,
                     kIntangibleAssets = 15, kLongTermInvestments = 16, kCurrentLiabilities = 17,
                     kLongTermLiabilities = 18, kCapitalReserve = 19, kReservePerShare = 20, kEquity = 21,
                     kMainIncome = 22, kMainProfit = 23, kOtherProfit = 24, kOperatingProfit = 25,
                     kInvestmentIncome = 26, kSubsidies = 27, kNonOperating = 28, kPriorYearAdjustment = 29,
                     kProfitBeforeTax = 30, kProfitAfterTax = 31, kNetProfit = 32, kUndistributedProfit = 33,
                     kUndistributedPerShare = 34, kAdjustedNetAssetsPerShare = 37, kEquityRatio = 38;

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

// A share of a whole from lo to hi, drawn by the company's key k.
inline double Between(std::uint32_t h, std::uint32_t k, double lo, double hi)
{
    return lo + (hi - lo) * double(Scramble(Mix(h, k)) % 10001u) / 10000.0;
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

// The dates (yyyymmdd, oldest first) of the reports published by a market date: a half-year's
// report is out by the end of August, a year's by the end of April of the year after.
inline std::array<std::int32_t, kCompanyReports> CompanyReportDates(std::int32_t marketDate)
{
    const int year = marketDate / 10000, day = marketDate % 10000;
    // The newest as a count of half-years: 2 * year + 1 for a year's report, 2 * year a half-year's.
    int newest = day >= 901 ? 2 * year : day >= 501 ? 2 * (year - 1) + 1 : 2 * (year - 1);
    std::array<std::int32_t, kCompanyReports> dates{};
    for (int i = kCompanyReports - 1; i >= 0; --i, --newest)
        dates[std::size_t(i)] = (newest / 2) * 10000 + (newest % 2 ? 1231 : 630);
    return dates;
}

// How many times a mainland company's float a company of the market word has: its seeded day
// trades as many lots as a mainland one's, so a larger lot makes its float as many times larger
// for a day to turn as much of it (a smaller one keeps the mainland float).
constexpr double CompanyFloatScale(std::uint16_t market)
{
    constexpr std::uint32_t kMainlandLot = SharesPerLot(0x1000);
    return SharesPerLot(market) > kMainlandLot ? double(SharesPerLot(market)) / kMainlandLot : 1.0;
}

// The figures of a company's report of a date (yyyymmdd; a half-year's on 30 June), [0] unused,
// for a share of the market word priced `price` (yuan; 0 when unknown). The statements add up as a company's do:
// the share capital is the sum of its parts, the assets the equity and the debts, the profits
// step down from the main income to the net profit, each per-share figure its total over the
// share capital and the ratios theirs; the year's earnings put the share at 12 to 35 times them and at about 1 to 8
// times its net assets,
// growing a little from year to year, and a half-year earns about half its year.
inline std::array<float, kCompanyFigures + 1> CompanyFigures(std::uint16_t market, const std::string& code,
                                                             std::uint32_t seed, std::int32_t reportDate, double price)
{
    using company::Between;
    const std::uint32_t h = CompanySeed(code, seed);
    const int year = reportDate / 10000;
    const bool halfYear = reportDate % 10000 == 630;
    // Half-years since mid-2015: the share capital grows 1% with each.
    const double halves = std::max(0, 2 * (year - 2015) + (halfYear ? 0 : 1));
    // The draws of this one report: what moves from report to report.
    const std::uint32_t hr = company::Mix(h, 0x5000u + std::uint32_t(halves));
    std::array<double, kCompanyFigures + 1> v{};
    for (int k = kFirstSharePart; k <= kLastSharePart; ++k) {
        const std::uint32_t base = company::Scramble(company::Mix(h, std::uint32_t(k))) % 90000 + 10000;
        // The circulating shares (in ten thousands) stay at 200 to 600 million (a Hong Kong
        // company's ten times that), so a seeded day's volume turns 1 to 3% of them.
        v[std::size_t(k)] = k == kCirculatingShares ? double(20000 + base % 40000) * CompanyFloatScale(market)
                                                    : double(base) * (1.0 + 0.01 * halves);
    }
    for (int k = kFirstSharePart; k <= kLastSharePart; ++k)
        v[kTotalShares] += v[std::size_t(k)];
    const double shares = v[kTotalShares] * 10.0;  // ten thousands of shares, in thousands of yuan per yuan a share

    // The year's earnings a share: the price over its multiple, grown or shrunk by the years
    // from 2026.
    const double yearEarnings = (price > 0 ? price : 10.0) / Between(h, 101, 12.0, 35.0) *
                                std::pow(1.0 + Between(h, 102, -0.03, 0.08), double(year - 2026));
    const double returnOnYear = Between(h, 103, 0.08, 0.22);
    const double netAssetsPerShare = yearEarnings / returnOnYear * Between(hr, 104, 0.97, 1.03);
    const double earnings = yearEarnings * (halfYear ? Between(hr, 105, 0.44, 0.54) : 1.0);

    v[kEquity] = netAssetsPerShare * shares;
    v[kEquityRatio] = Between(h, 106, 25.0, 75.0);
    v[kTotalAssets] = v[kEquity] / v[kEquityRatio] * 100.0;
    const double debts = v[kTotalAssets] - v[kEquity];
    v[kCurrentLiabilities] = debts * Between(h, 107, 0.5, 0.8);
    v[kLongTermLiabilities] = debts - v[kCurrentLiabilities];
    v[kCurrentAssets] = v[kTotalAssets] * Between(h, 108, 0.35, 0.5);
    v[kFixedAssets] = v[kTotalAssets] * Between(h, 109, 0.2, 0.3);
    v[kIntangibleAssets] = v[kTotalAssets] * Between(h, 110, 0.02, 0.05);
    v[kLongTermInvestments] = v[kTotalAssets] * Between(h, 111, 0.03, 0.08);
    v[kReceivables] = v[kCurrentAssets] * Between(h, 112, 0.15, 0.35);
    v[kCapitalReserve] = v[kEquity] * Between(h, 113, 0.15, 0.35);
    v[kUndistributedProfit] = v[kEquity] * Between(h, 114, 0.1, 0.3);

    v[kNetProfit] = earnings * shares;
    v[kProfitAfterTax] = v[kNetProfit] * Between(h, 115, 1.0, 1.05);  // the minority's share on top
    v[kProfitBeforeTax] = v[kProfitAfterTax] / (Between(h, 116, 0.0, 1.0) < 0.3 ? 0.85 : 0.75);
    v[kInvestmentIncome] = v[kProfitBeforeTax] * Between(hr, 117, 0.0, 0.08);
    v[kSubsidies] = v[kProfitBeforeTax] * Between(hr, 118, 0.0, 0.03);
    v[kNonOperating] = v[kProfitBeforeTax] * Between(hr, 119, -0.02, 0.02);
    v[kOperatingProfit] = v[kProfitBeforeTax] - v[kInvestmentIncome] - v[kSubsidies] - v[kNonOperating];
    v[kOtherProfit] = v[kOperatingProfit] * Between(h, 120, 0.0, 0.05);
    // The main business's profit before the period's expenses, and the income it is a margin of.
    v[kMainProfit] = (v[kOperatingProfit] - v[kOtherProfit]) / (1.0 - Between(h, 121, 0.2, 0.5));
    v[kMainIncome] = v[kMainProfit] / Between(h, 122, 0.15, 0.45);

    v[kReservePerShare] = v[kCapitalReserve] / shares;
    v[kUndistributedPerShare] = v[kUndistributedProfit] / shares;
    v[kEarningsPerShare] = earnings;
    v[kNetAssetsPerShare] = netAssetsPerShare;
    v[kAdjustedNetAssetsPerShare] = netAssetsPerShare * Between(h, 123, 0.95, 1.0);
    v[kReturnOnEquity] = earnings / netAssetsPerShare * 100.0;
    std::array<float, kCompanyFigures + 1> out{};
    for (int k = 1; k <= kCompanyFigures; ++k)
        out[std::size_t(k)] = float(v[std::size_t(k)]);
    return out;
}

}  // namespace standin
