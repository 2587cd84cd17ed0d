// The operator tools' answers of the stand-in quote server, made from the download command's,
// relay's and initialisation's layout tables; no code is shared with the client.
#include "tools/quoteserver/QuoteServer.h"

#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/KLineAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace quoteserver {

namespace {

using OpBytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kOpDownloadType = 0x0403;
constexpr std::uint16_t kOpRelayType = 0x0406;
constexpr std::uint16_t kOpTextType = 0x0104;
constexpr std::uint16_t kOpReportType = 0x0C03;
constexpr std::uint16_t kOpInitType = 0x0101;
constexpr std::uint16_t kOpCombinedType = 0x8FFE;
constexpr std::size_t kOpCommandSize = 62;
constexpr std::size_t kOpItemsAt = 46;
constexpr std::size_t kOpEntrySize = 66;
constexpr std::size_t kOpBarSize = 40;
constexpr std::size_t kOpRawNameAt = 26;
constexpr std::size_t kOpRawDataAt = 282;
constexpr int kOpSeededCodes = 3;
// A market's A shares as the market tables list them: 20 codes from the first.
constexpr int kOpMarketShares = 20;
constexpr std::int32_t kOpDayPeriod = 16;
constexpr std::int32_t kOpReportText = 32;
constexpr std::int32_t kOpReportGap = 4;

// The two markets offered for download, names in GBK.
struct OpMarket {
    std::uint16_t word;
    const char* name;
    const char* firstCode;
};
constexpr OpMarket kOpMarkets[] = {
    {0x1100, "\xB9\xFA\xC4\xDA\xB9\xC9\xC6\xB1\x2D\xC9\xCF\xD6\xA4\xD6\xA4\xC8\xAF", "600000"},
    {0x1200, "\xB9\xFA\xC4\xDA\xB9\xC9\xC6\xB1\x2D\xC9\xEE\xD6\xA4\xD6\xA4\xC8\xAF", "000001"},
};

std::uint16_t OpU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::int32_t OpI32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}
void OpPut16(OpBytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void OpPut32(OpBytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// A download answer: the request's first 16 bytes, the sub-type at 16.
OpBytes OpAnswer(const OpBytes& request, std::int16_t subType, std::size_t size)
{
    OpBytes out(size, 0);
    std::memcpy(out.data(), request.data(), 16);
    OpPut16(out, 0, kOpDownloadType);
    OpPut16(out, 16, std::uint16_t(subType));
    return out;
}

OpBytes OpText(const OpBytes& request, const std::string& gbk)
{
    OpBytes out(20 + gbk.size(), 0);
    std::memcpy(out.data(), request.data(), 16);
    OpPut16(out, 0, kOpTextType);
    OpPut32(out, 16, std::uint32_t(gbk.size()));
    std::memcpy(out.data() + 20, gbk.data(), gbk.size());
    return out;
}

// Three seeded bars of an instrument on consecutive dates (day numbers or minute numbers) from
// firstDate.
OpBytes OpSeededBars(const std::uint8_t* code, std::uint32_t seed, std::uint32_t firstDate)
{
    OpBytes bars(kOpBarSize * 3, 0);
    std::uint32_t h = seed * 2654435761u;
    for (int i = 0; i < 6; ++i) h = h * 31 + code[2 + i];
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = kOpBarSize * std::size_t(i);
        const std::uint32_t date = firstDate + std::uint32_t(i);
        h = h * 1103515245u + 12345u;
        const std::uint32_t close = 10000 + (h >> 16) % 5000;
        OpPut32(bars, at, date);
        OpPut32(bars, at + 4, close - 50);
        OpPut32(bars, at + 8, close + 100);
        OpPut32(bars, at + 12, close - 120);
        OpPut32(bars, at + 16, close);
        OpPut32(bars, at + 20, 1000 + (h % 900));
        OpPut32(bars, at + 24, 50000 + (h % 10000));
    }
    return bars;
}

std::string OpMarketName(std::uint16_t word)
{
    for (const OpMarket& m : kOpMarkets)
        if ((word & 0xFFF0) == m.word) return m.name;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", unsigned(word));
    return hex;
}

// The seeded day history of an instrument as stored 40-byte bars, oldest first, the same series
// as the K-line answers, today as the running market stands at the tick; from `first` on when
// it is not 0.
OpBytes OpHistoryBars(const std::uint8_t* code, std::uint32_t seed, std::uint32_t first, std::uint32_t tick,
                      int clockMinute)
{
    const std::shared_ptr<const KeptDayHistory> kept = KeptDayHistoryOf(code, seed);
    const KeptDayHistory& history = *kept;
    OpBytes bars;
    if (history.today.minutes.empty() && history.dates.empty()) return bars;
    // The K-line answers' bars, each padded to the stored bar's size: a local day file and the
    // server's bars count one unit (lots).
    const auto from = std::lower_bound(history.dates.begin(), history.dates.end(), first);
    for (auto at = history.olderBars.begin() + (from - history.dates.begin()) * std::ptrdiff_t(kDayBarSize);
         at != history.olderBars.end(); at += std::ptrdiff_t(kDayBarSize)) {
        bars.insert(bars.end(), at, at + std::ptrdiff_t(kDayBarSize));
        bars.resize(bars.size() + kOpBarSize - kDayBarSize, 0);
    }
    const SeededDay today = LiveDayAt(history.today, code, seed, tick, clockMinute);
    if (std::uint32_t(today.date) >= first) {
        OpBytes bar = DayBarBytes(today, code, seed, history.today.volume);
        bar.resize(kOpBarSize, 0);
        bars.insert(bars.end(), bar.begin(), bar.end());
    }
    return bars;
}

// The codes an item stands for: itself, or the market's first seeded codes (with `allShares`,
// its A shares, under their category word).
std::vector<OpBytes> OpItemCodes(const std::uint8_t* item, bool allShares)
{
    std::vector<OpBytes> codes;
    if (item[2] != 0) {
        codes.emplace_back(item, item + 8);
        return codes;
    }
    const std::uint16_t word = OpU16(item);
    // A whole market: every instrument its tables list, as the client counts them.
    codes = ListedExchangeCodes(word);
    if (!codes.empty()) return codes;
    for (const OpMarket& m : kOpMarkets) {
        if ((word & 0xFFF0) != m.word) continue;
        const int first = std::atoi(m.firstCode);
        for (int i = 0; i < (allShares ? kOpMarketShares : kOpSeededCodes); ++i) {
            OpBytes code(8, 0);
            OpPut16(code, 0, allShares ? std::uint16_t(m.word | 1) : word);
            char text[8];
            std::snprintf(text, sizeof text, "%06d", first + i);
            std::memcpy(code.data() + 2, text, 6);
            codes.push_back(std::move(code));
        }
    }
    return codes;
}

// Today's twelve files of a market for the install step, sized to its record lengths.
std::vector<OpBytes> OpTodayFiles(const OpBytes& request, std::uint16_t market, bool ticks)
{
    const std::pair<const char*, std::size_t> kinds[] = {
        {"real", 112 * 3},  {"tick", 14008 * 3}, {"bourseinfo", 64}, {"trend", 240},      {"stockinfo", 1424 * 3},
        {"initinfo", 32 * 3}, {"other", 24 * 3}, {"cdp", 16},        {"broker", 16},      {"OrderQueue", 16},
        {"QueueCalc", 16},  {"QueueToday", 16}};
    std::vector<OpBytes> files;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", unsigned(market));
    for (const auto& [kind, size] : kinds) {
        if (!ticks && std::strcmp(kind, "tick") == 0) continue;
        const std::string name = OpMarketName(market) + "-" + kind + "." + hex;
        OpBytes out = OpAnswer(request, 4, kOpRawDataAt + size);
        OpPut32(out, 22, std::uint32_t(size));
        std::memcpy(out.data() + kOpRawNameAt, name.data(), std::min<std::size_t>(name.size(), 255));
        for (std::size_t i = 0; i < size; ++i) out[kOpRawDataAt + i] = std::uint8_t(i * 7 + 1);
        files.push_back(std::move(out));
    }
    return files;
}

AnswerMaker Ready(OpBytes answer)
{
    return [answer = std::move(answer)] { return answer; };
}

// Each answer of a download as a maker: a history of every share is built only when its turn to
// go out comes, so a long download leaves room for the other clients between its answers.
std::vector<AnswerMaker> OpDownloadAnswers(const OpBytes& request, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    std::vector<AnswerMaker> answers;
    if (request.size() < kOpCommandSize) return answers;
    const std::int16_t operation = std::int16_t(OpU16(request.data() + 20));
    if (operation == 128) {
        OpBytes out = OpAnswer(request, 128, 26 + kOpEntrySize * std::size(kOpMarkets));
        OpPut32(out, 22, std::uint32_t(std::size(kOpMarkets)));
        std::size_t at = 26;
        for (const OpMarket& m : kOpMarkets) {
            OpPut16(out, at, m.word);
            std::memcpy(out.data() + at + 2, m.name, std::strlen(m.name));
            at += kOpEntrySize;
        }
        answers.push_back(Ready(std::move(out)));
        return answers;
    }
    if (operation == 2) {
        // The bar modification is taken as it came (the tests read it from Received()).
        answers.push_back(Ready(OpText(request, "\xD0\xDE\xB8\xC4\xB7\xFE\xCE\xF1\xC6\xF7\xCA\xFD\xBE\xDD\xCD\xEA\xB3\xC9")));
        answers.push_back(Ready(OpAnswer(request, 4096, 20)));
        return answers;
    }
    const std::int32_t period = OpI32(request.data() + 22);
    const std::uint32_t start = std::uint32_t(OpI32(request.data() + 26));
    const std::uint8_t flags = request[38];
    const std::int32_t count = OpI32(request.data() + 42);
    if (count < 0 || std::size_t(count) > (request.size() - kOpItemsAt) / 8) return answers;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* item = request.data() + kOpItemsAt + 8 * std::size_t(i);
        if (operation == 4) {
            if (item[2] == 0)
                for (OpBytes& file : OpTodayFiles(request, OpU16(item), (flags & 2) == 0)) answers.push_back(Ready(std::move(file)));
            continue;
        }
        // Day bars come as the instruments' seeded history, so the store holds what the
        // K-line pages show.
        const bool history = operation != 16 && period == kOpDayPeriod;
        for (OpBytes& code : OpItemCodes(item, history)) {
            if (operation == 16) {
                OpBytes out = OpAnswer(request, 16, 20);
                std::memcpy(out.data() + 8, code.data(), 8);
                answers.push_back(Ready(std::move(out)));
                continue;
            }
            answers.push_back([request, code = std::move(code), seed, tick, clockMinute, period, start, history] {
                // A dated range comes as bars to merge; the whole history as a file to write.
                const bool ranged = start != 0xFFFFFFFFu;
                const std::uint32_t first = period == 16 ? (ranged ? start : 20240102u) : (ranged ? start : 1401020930u);
                const OpBytes bars = history ? OpHistoryBars(code.data(), seed, ranged ? start : 0, tick, clockMinute)
                                             : OpSeededBars(code.data(), seed, first);
                OpBytes out = OpAnswer(request, ranged ? 8 : 1, 26 + bars.size());
                std::memcpy(out.data() + 8, code.data(), 8);
                OpPut16(out, 18, std::uint16_t(period));
                OpPut32(out, 22, std::uint32_t(bars.size()));
                if (!bars.empty()) std::memcpy(out.data() + 26, bars.data(), bars.size());
                return out;
            });
        }
    }
    if (operation == 16)
        answers.push_back(Ready(OpText(request, "\xC9\xBE\xB3\xFD\xB7\xFE\xCE\xF1\xC6\xF7\xCA\xFD\xBE\xDD\xCD\xEA\xB3\xC9")));
    answers.push_back(Ready(OpAnswer(request, 4096, 20)));
    return answers;
}

// The process report of a relayed packet: two records of a value, 32 text bytes and 4 skipped.
OpBytes OpRelayReport(const OpBytes& request)
{
    const std::size_t record = 4 + kOpReportText + kOpReportGap;
    OpBytes out(28 + 2 * record, 0);
    OpPut16(out, 0, kOpReportType);
    OpPut32(out, 4, 2);
    OpPut32(out, 12, kOpReportText);
    OpPut32(out, 16, kOpReportGap);
    const std::string texts[2] = {"\xCA\xD5\xB5\xBD\xD7\xAA\xB7\xA2\xCA\xFD\xBE\xDD", "ok"};
    const std::int32_t values[2] = {std::int32_t(request.size() - 28), std::int32_t(OpU16(request.data() + 18))};
    for (int i = 0; i < 2; ++i) {
        const std::size_t at = 28 + record * std::size_t(i);
        OpPut32(out, at, std::uint32_t(values[i]));
        std::memcpy(out.data() + at + 4, texts[i].data(), texts[i].size());
    }
    return out;
}

bool OpIsInitRequest(const std::uint8_t* p, std::size_t size)
{
    return size >= 24 && OpU16(p) == kOpInitType && OpU16(p + 22) == kOpInitType;
}

}  // namespace

std::vector<AnswerMaker> OperatorAnswerMakers(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                              std::uint32_t tick, int clockMinute)
{
    if (request.size() >= 4 && OpU16(request.data()) == kOpDownloadType)
        return OpDownloadAnswers(request, seed, tick, clockMinute);
    std::vector<AnswerMaker> makers;
    for (OpBytes& answer : OperatorAnswers(request, seed, tick, clockMinute)) makers.push_back(Ready(std::move(answer)));
    return makers;
}

std::vector<std::vector<std::uint8_t>> OperatorAnswers(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                                       std::uint32_t tick, int clockMinute)
{
    std::vector<OpBytes> answers;
    if (request.size() < 4) return answers;
    const std::uint16_t type = OpU16(request.data());
    if (type == kOpDownloadType) {
        for (const AnswerMaker& make : OpDownloadAnswers(request, seed, tick, clockMinute)) answers.push_back(make());
        return answers;
    }
    if (type == kOpRelayType && request.size() >= 28) {
        answers.push_back(OpRelayReport(request));
        return answers;
    }
    if (OpIsInitRequest(request.data(), request.size())) {
        answers.push_back(MarketInitAnswer(seed, false));
        return answers;
    }
    // A combined request of initialisation requests only: each answered on its own.
    if (type == kOpCombinedType && request.size() >= 18) {
        const std::size_t n = OpU16(request.data() + 16);
        std::size_t at = 18 + 2 * n;
        if (n == 0 || at > request.size()) return answers;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t len = OpU16(request.data() + 18 + 2 * i);
            if (len > request.size() - at || !OpIsInitRequest(request.data() + at, len)) return {};
            answers.push_back(MarketInitAnswer(seed, false));
            at += len;
        }
    }
    return answers;
}

}  // namespace quoteserver
