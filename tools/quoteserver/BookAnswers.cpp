#include "tools/quoteserver/BookAnswers.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "tools/quoteserver/DetailAnswers.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"
#include "tools/quoteserver/QuoteServer.h"
#include "tools/quoteserver/RightPaneAnswers.h"

namespace quoteserver {

namespace {

using BookBytes = std::vector<std::uint8_t>;

constexpr std::size_t kBookHead = 20;
constexpr std::size_t kBookCode = 8;
constexpr std::size_t kTenLevelItem = 116;

std::uint16_t BookU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

void BookPut32(BookBytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

void BookPutFloat(BookBytes& b, std::size_t at, float f)
{
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    BookPut32(b, at, v);
}

// The seeded day of an 8-byte code image (a short code padded in its field, or cut).
SeededDay BookDayOf(const std::uint8_t* code, std::uint32_t seed)
{
    std::string text(reinterpret_cast<const char*>(code + 2), 6);
    SeededDay day = IntradayDay(BookU16(code), text, seed);
    if (day.minutes.empty()) {
        text.erase(text.find_last_not_of(std::string(1, '\0')) + 1);
        day = IntradayDay(BookU16(code), text, seed);
    }
    return day;
}

// Ten levels a side as the running market stands: level 1 is the quote's best bid and ask with
// their volumes (what the form shows as 买①/卖①), the others a price step further each.
struct RunningBook {
    std::int32_t bid[10] = {}, ask[10] = {};
    std::uint32_t bidVolume[10] = {}, askVolume[10] = {};
};

RunningBook BookAt(const std::uint8_t* code, const SeededDay& day, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    RunningBook book;
    const std::uint16_t market = BookU16(code);
    const LiveQuote q = LiveQuoteAt(day, code, seed, tick, clockMinute);
    if (q.bid <= 0 || q.ask <= 0)
        return book;
    // The resting orders change with each deal and, while the code trades, each second; once it
    // has closed the book stands.
    std::uint32_t moment = q.trades * 4096u;
    if (clockMinute >= 0) {
        const CodeClock at = CodeClockAt(market, clockMinute, tick);
        if (at.trading)
            moment += std::uint32_t(at.minute) * 60u + at.tick;
    } else {
        moment += LiveTick(tick, clockMinute);
    }
    std::uint32_t h = seed * 2166136261u;
    for (int i = 0; i < 8; ++i)
        h = (h ^ code[i]) * 16777619u;
    const std::uint32_t lot = SharesPerLot(market);
    std::string text(reinterpret_cast<const char*>(code + 2), 6);
    text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
    for (int level = 0; level < 10; ++level) {
        const std::uint32_t r = LiveDraw(h ^ moment, std::uint32_t(level));
        if (level == 0) {
            book.bid[0] = q.bid;
            book.ask[0] = q.ask;
            book.bidVolume[0] = q.bidVolume;
            book.askVolume[0] = q.askVolume;
            continue;
        }
        const std::int32_t below = book.bid[level - 1];
        const std::int32_t bid = below > 0 ? below - SeededPriceTickAt(market, below - 1, text) : 0;
        book.bid[level] = std::max(bid, 0);
        book.ask[level] = book.ask[level - 1] + SeededPriceTickAt(market, book.ask[level - 1], text);
        // A few lots to some hundreds a level, as much as a minute or two of the code trades.
        book.bidVolume[level] = book.bid[level] > 0 ? lot * (1 + r % 300) : 0;
        book.askVolume[level] = lot * (1 + (r >> 12) % 300);
    }
    return book;
}

// The 80-byte book at `at`: bid levels 1-5, then ask levels 1-5, each price then volume.
void PutDepthBook(BookBytes& out, std::size_t at, const RunningBook& book)
{
    for (std::size_t level = 0; level < 5; ++level) {
        BookPut32(out, at + 8 * level, std::uint32_t(book.bid[level]));
        BookPut32(out, at + 4 + 8 * level, book.bidVolume[level]);
        BookPut32(out, at + 40 + 8 * level, std::uint32_t(book.ask[level]));
        BookPut32(out, at + 44 + 8 * level, book.askVolume[level]);
    }
}

bool IsDepthBookCode(const std::uint8_t* code)
{
    const std::uint16_t bourse = BookU16(code) & 0xFFF0;
    return bourse == 0x4400 || bourse == 0x4900 || bourse == 0x5900;
}

}  // namespace

std::vector<BookBytes> DepthBookCodes(const BookBytes& request) { return ListedCodes(request, 0x0209, IsDepthBookCode); }

BookBytes DepthBookPush(const std::vector<BookBytes>& codes, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    constexpr std::size_t kItem = kBookCode + 80;
    BookBytes out(kBookHead, 0);
    out[0] = 0x0A;
    out[1] = 0x0A;
    std::uint32_t count = 0;
    for (const BookBytes& code : codes) {
        if (code.size() < kBookCode)
            continue;
        const SeededDay day = BookDayOf(code.data(), seed);
        if (day.minutes.empty())
            continue;
        const std::size_t at = out.size();
        out.resize(at + kItem, 0);
        std::copy(code.begin(), code.begin() + kBookCode, out.begin() + std::ptrdiff_t(at));
        PutDepthBook(out, at + kBookCode, BookAt(code.data(), day, seed, tick, clockMinute));
        ++count;
    }
    if (count == 0)
        return {};
    BookPut32(out, 16, count);
    return out;
}

BookBytes BookAnswer(const BookBytes& request, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    if (request.size() < kBookHead + kBookCode)
        return {};
    const std::uint16_t type = BookU16(request.data());
    if (type != 0x0209 && type != 0x060A && type != 0x020A && type != 0x0A0B)
        return {};
    const std::size_t slots = std::min<std::size_t>(BookU16(request.data() + 16), (request.size() - kBookHead) / kBookCode);
    BookBytes out(request.begin(), request.begin() + 16);
    out.resize(kBookHead, 0);
    if (type == 0x0209 || type == 0x060A) {
        const std::uint8_t* code = request.data() + kBookHead;
        const SeededDay day = BookDayOf(code, seed);
        if (slots < 1 || day.minutes.empty())
            return {};
        out.insert(out.end(), code, code + kBookCode);
        if (type == 0x0209) {
            out[16] = 1;
            out.resize(28 + 80, 0);
            PutDepthBook(out, 28, BookAt(code, day, seed, tick, clockMinute));
            return out;
        }
        // The reference price, then the 10-, 20- and 50-day averages and the month's and year's
        // highs and lows of the instrument's own day bars.
        out.resize(80, 0);
        BookPut32(out, 28, std::uint32_t(day.prevClose));
        std::string text(reinterpret_cast<const char*>(code + 2), 6);
        text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
        const LongerRun run = LongerRunOf(day, BookU16(code), text, seed);
        for (std::size_t i = 0; i < run.figures.size(); ++i)
            BookPut32(out, 52 + 4 * i, std::uint32_t(std::max<std::int32_t>(run.figures[i], 1)));
        return out;
    }
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < slots; ++i) {
        const std::uint8_t* code = request.data() + kBookHead + kBookCode * i;
        const SeededDay day = BookDayOf(code, seed);
        if (BookU16(code) == 0 || day.minutes.empty())
            continue;
        const std::size_t at = out.size();
        out.resize(at + kTenLevelItem, 0);
        std::copy(code, code + kBookCode, out.begin() + std::ptrdiff_t(at));
        const RunningBook book = BookAt(code, day, seed, tick, clockMinute);
        double bidTotal = 0, askTotal = 0, bidAmount = 0, askAmount = 0;
        for (int level = 1; level <= 10; ++level) {
            const std::int32_t bid = book.bid[level - 1];
            const std::int32_t ask = book.ask[level - 1];
            const std::uint32_t bidVolume = book.bidVolume[level - 1];
            const std::uint32_t askVolume = book.askVolume[level - 1];
            bidTotal += bidVolume;
            askTotal += askVolume;
            bidAmount += double(bid) * bidVolume;
            askAmount += double(ask) * askVolume;
            if (level < 6)
                continue;
            BookPut32(out, at + 8 + 8 * std::size_t(level - 6), std::uint32_t(bid));
            BookPut32(out, at + 12 + 8 * std::size_t(level - 6), bidVolume);
            BookPut32(out, at + 48 + 8 * std::size_t(level - 6), std::uint32_t(ask));
            BookPut32(out, at + 52 + 8 * std::size_t(level - 6), askVolume);
        }
        BookPutFloat(out, at + 88, float(bidTotal));
        BookPutFloat(out, at + 92, float(bidTotal > 0 ? bidAmount / bidTotal : 0.0));
        BookPutFloat(out, at + 100, float(askTotal));
        BookPutFloat(out, at + 104, float(askTotal > 0 ? askAmount / askTotal : 0.0));
        BookPut32(out, at + 112, std::uint32_t(day.minutes.size() * 4));
        ++count;
    }
    if (count == 0)
        return {};
    BookPut32(out, 16, count);
    return out;
}

}  // namespace quoteserver
