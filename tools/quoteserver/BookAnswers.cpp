#include "tools/quoteserver/BookAnswers.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "tools/quoteserver/DetailAnswers.h"
#include "tools/quoteserver/IntradayAnswers.h"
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

// A level's price a step per level away from the latest price, and its seeded volume.
std::int32_t LevelPrice(const SeededDay& day, int level, bool ask)
{
    const std::int32_t step = std::max<std::int32_t>(day.prevClose / 1000, 1);
    return std::max<std::int32_t>(day.latest + (ask ? level : -level) * step, 1);
}

std::uint32_t LevelVolume(const SeededDay& day, int level, bool ask)
{
    return 100u * (1u + (std::uint32_t(day.latest) * 7u + std::uint32_t(level) * 13u + (ask ? 5u : 0u)) % 90u);
}

// The 80-byte book at `at`: bid levels 1-5, then ask levels 1-5, each price then volume.
void PutDepthBook(BookBytes& out, std::size_t at, const SeededDay& day)
{
    for (int level = 1; level <= 5; ++level) {
        BookPut32(out, at + 8 * std::size_t(level - 1), std::uint32_t(LevelPrice(day, level, false)));
        BookPut32(out, at + 4 + 8 * std::size_t(level - 1), LevelVolume(day, level, false));
        BookPut32(out, at + 40 + 8 * std::size_t(level - 1), std::uint32_t(LevelPrice(day, level, true)));
        BookPut32(out, at + 44 + 8 * std::size_t(level - 1), LevelVolume(day, level, true));
    }
}

bool IsDepthBookCode(const std::uint8_t* code)
{
    const std::uint16_t bourse = BookU16(code) & 0xFFF0;
    return bourse == 0x4400 || bourse == 0x4900 || bourse == 0x5900;
}

}  // namespace

std::vector<BookBytes> DepthBookCodes(const BookBytes& request) { return ListedCodes(request, 0x0209, IsDepthBookCode); }

BookBytes DepthBookPush(const std::vector<BookBytes>& codes, std::uint32_t seed, std::uint32_t tick)
{
    constexpr std::size_t kItem = kBookCode + 80;
    BookBytes out(kBookHead, 0);
    out[0] = 0x0A;
    out[1] = 0x0A;
    std::uint32_t count = 0;
    for (const BookBytes& code : codes) {
        if (code.size() < kBookCode)
            continue;
        SeededDay day = BookDayOf(code.data(), seed);
        if (day.minutes.empty())
            continue;
        // Each tick moves the book a step up or down around the day's latest price.
        day.latest += std::int32_t(tick % 5) - 2;
        const std::size_t at = out.size();
        out.resize(at + kItem, 0);
        std::copy(code.begin(), code.begin() + kBookCode, out.begin() + std::ptrdiff_t(at));
        PutDepthBook(out, at + kBookCode, day);
        ++count;
    }
    if (count == 0)
        return {};
    BookPut32(out, 16, count);
    return out;
}

BookBytes BookAnswer(const BookBytes& request, std::uint32_t seed)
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
            PutDepthBook(out, 28, day);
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
        double bidTotal = 0, askTotal = 0, bidAmount = 0, askAmount = 0;
        for (int level = 1; level <= 10; ++level) {
            const std::int32_t bid = LevelPrice(day, level, false);
            const std::int32_t ask = LevelPrice(day, level, true);
            const std::uint32_t bidVolume = LevelVolume(day, level, false);
            const std::uint32_t askVolume = LevelVolume(day, level, true);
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
        BookPutFloat(out, at + 92, float(bidAmount / bidTotal));
        BookPutFloat(out, at + 100, float(askTotal));
        BookPutFloat(out, at + 104, float(askAmount / askTotal));
        BookPut32(out, at + 112, std::uint32_t(day.minutes.size() * 4));
        ++count;
    }
    if (count == 0)
        return {};
    BookPut32(out, 16, count);
    return out;
}

}  // namespace quoteserver
