// The stand-in's finance answers: the half-year and year-end reports of the last four years the
// market clock has seen published, seeded by code.
#include "tools/quoteserver/FinanceAnswers.h"

#include "tools/common/SeededCompany.h"
#include "tools/common/StandInClock.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/KLineAnswers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace quoteserver {

namespace finance {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kFinanceType = 0x0802;
constexpr std::uint16_t kLatestType = 0x0801;
constexpr std::size_t kHead = 20;
constexpr std::size_t kRecordSize = 160;

template <typename T>
void Put(Bytes& b, std::size_t at, T v)
{
    std::memcpy(b.data() + at, &v, sizeof v);
}

// The 39 figures of the code image's company's report of a date, after the record's date word.
void PutReportValues(Bytes& out, std::size_t at, const std::uint8_t* code, std::uint32_t seed, std::int32_t date)
{
    const std::string text(reinterpret_cast<const char*>(code + 2), 6);
    const std::uint16_t market = std::uint16_t(code[0] | (code[1] << 8));
    const auto figures = standin::CompanyFigures(market, text, seed, date, TablePriceOf(market, text, seed));
    for (int k = 1; k <= standin::kCompanyFigures; ++k)
        Put<float>(out, at + 4 * std::size_t(k), figures[std::size_t(k)]);
}

}  // namespace finance

std::vector<std::uint8_t> FinanceAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed)
{
    if (request.size() < 28) return {};
    std::uint16_t type = 0;
    std::memcpy(&type, request.data(), sizeof type);
    if (type != finance::kFinanceType) return {};
    const auto dates = standin::CompanyReportDates(standin::MarketDate());
    std::vector<std::uint8_t> out(finance::kHead + finance::kRecordSize * dates.size(), 0);
    std::copy_n(request.begin(), 16, out.begin());
    finance::Put<std::uint16_t>(out, 16, std::uint16_t(dates.size()));
    for (std::size_t r = 0; r < dates.size(); ++r) {
        const std::size_t at = finance::kHead + finance::kRecordSize * r;
        finance::Put<std::int32_t>(out, at, dates[r]);
        finance::PutReportValues(out, at, request.data() + 8, seed, dates[r]);
    }
    return out;
}

std::vector<std::uint8_t> LatestFinanceAnswer(const std::vector<std::vector<std::uint8_t>>& codes, std::uint32_t seed)
{
    constexpr std::size_t kLatestRecord = 168;
    const std::int32_t latest = standin::CompanyReportDates(standin::MarketDate()).back();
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
        finance::PutReportValues(out, at + 8, code.data(), seed, latest);
        ++count;
    }
    finance::Put<std::uint16_t>(out, 16, count);
    return out;
}

namespace finance {

// The events of the seeded history: the money of each is a part of the share's previous close
// (the rights price in per cent of it, the dividend in parts of a thousand), so that it fits
// the share's price whatever the seed makes of it. The terminal files events by the code alone:
// no share of them shares its code with an index (000001 is both).
struct PlannedExRights {
    std::uint16_t market;
    const char* code;
    int daysBack;  // trading days before today
    float bonus, rights;
    int rightsPricePercent;
    int dividendPerMille;
};
constexpr PlannedExRights kPlannedExRights[] = {
    {0x1101, "600000", 150, 0.0f, 0.0f, 0, 30},    // a cash dividend
    {0x1101, "600000", 20, 0.1f, 0.0f, 0, 15},     // bonus shares and a dividend
    {0x1101, "600001", 40, 0.0f, 0.3f, 60, 0},     // a rights issue
    {0x1201, "000004", 60, 0.5f, 0.0f, 0, 10},     // a big bonus and a dividend
    {0x1201, "000002", 90, 0.2f, 0.2f, 50, 10},    // all three on one day
};

// A part of a price (x 1000) in yuan, whole cents, at least one.
float PartOfPrice(std::int32_t anchor, int part, int whole)
{
    const long long cents = std::max<long long>(1, (static_cast<long long>(anchor) * part / whole + 5) / 10);
    return float(double(cents) / 100.0);
}

}  // namespace finance

std::vector<ExRightsEvent> SeededExRights(std::uint16_t market, const std::string& code, std::int32_t anchor)
{
    std::vector<ExRightsEvent> events;
    if (anchor <= 0 || code.size() < 6)
        return events;
    for (const finance::PlannedExRights& p : finance::kPlannedExRights) {
        if (p.market != market || code.compare(0, 6, p.code) != 0)
            continue;
        ExRightsEvent e;
        e.date = KLineHistoryDates(p.daysBack + 1).back();
        e.bonus = p.bonus;
        e.rights = p.rights;
        if (p.rights > 0)
            e.rightsPrice = finance::PartOfPrice(anchor, p.rightsPricePercent, 100);
        if (p.dividendPerMille > 0)
            e.dividend = finance::PartOfPrice(anchor, p.dividendPerMille, 1000);
        events.push_back(e);
    }
    std::sort(events.begin(), events.end(), [](const ExRightsEvent& a, const ExRightsEvent& b) { return a.date < b.date; });
    return events;
}

double CloseWithRights(std::int32_t reference, const ExRightsEvent& e)
{
    const double factor = 1.0 + double(e.bonus) + double(e.rights);
    return double(reference) * factor - double(e.rightsPrice) * 1000.0 * double(e.rights) + double(e.dividend) * 1000.0;
}

std::vector<std::uint8_t> ExRightsAnswer(std::uint32_t seed)
{
    constexpr std::uint16_t kExRightsType = 0x0803;
    constexpr std::size_t kGroupHead = 16, kItem = 20;
    std::vector<std::uint8_t> out(finance::kHead, 0);
    finance::Put<std::uint16_t>(out, 0, kExRightsType);
    const auto put32 = [&out](std::int32_t v) {
        const std::size_t at = out.size();
        out.resize(at + 4);
        finance::Put<std::int32_t>(out, at, v);
    };
    std::vector<std::pair<std::uint16_t, std::string>> shares;
    for (const finance::PlannedExRights& p : finance::kPlannedExRights)
        if (std::find(shares.begin(), shares.end(), std::make_pair(p.market, std::string(p.code))) == shares.end())
            shares.emplace_back(p.market, p.code);
    for (const auto& [market, code] : shares) {
        const std::vector<ExRightsEvent> events =
            SeededExRights(market, code, IntradayDay(market, code, seed).prevClose);
        if (events.empty())
            continue;
        std::size_t at = out.size();
        out.resize(at + kGroupHead, 0);
        finance::Put<std::uint16_t>(out, at, market);
        std::copy_n(code.begin(), 6, out.begin() + std::ptrdiff_t(at + 2));
        for (const ExRightsEvent& e : events) {
            at = out.size();
            out.resize(at + kItem, 0);
            finance::Put<std::int32_t>(out, at, e.date);
            finance::Put<float>(out, at + 4, e.bonus);
            finance::Put<float>(out, at + 8, e.rights);
            finance::Put<float>(out, at + 12, e.rightsPrice);
            finance::Put<float>(out, at + 16, e.dividend);
        }
        put32(-1);
    }
    put32(-1);
    finance::Put<std::int32_t>(out, 16, std::int32_t(out.size() - finance::kHead));
    return out;
}

}  // namespace quoteserver
