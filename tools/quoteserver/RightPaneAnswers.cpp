#include "tools/quoteserver/RightPaneAnswers.h"
#include "tools/common/StandInClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "tools/quoteserver/DetailAnswers.h"
#include "tools/quoteserver/IntradayAnswers.h"

namespace quoteserver {

namespace {

using PaneBytes = std::vector<std::uint8_t>;

constexpr std::size_t kPaneHead = 20;
constexpr std::size_t kPaneCode = 8;
constexpr std::size_t kEventSize = 24;
constexpr std::size_t kMostEvents = 100;
constexpr std::size_t kBrokerEntry = 8;
constexpr std::size_t kStaticSize = 80;

// The event flags the event list names, lowest first.
constexpr std::uint32_t kEventFlags[] = {0x1,   0x2,   0x4,   0x8,    0x10,   0x20,    0x40,    0x80,
                                         0x100, 0x200, 0x400, 0x800, 0x1000, 0x8000, 0x10000, 0x20000};

std::uint16_t PaneU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::int32_t PaneI32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

void PanePut16(PaneBytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void PanePut32(PaneBytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

void PanePutFloat(PaneBytes& b, std::size_t at, float f)
{
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    PanePut32(b, at, v);
}

// The code text of an image, without the padding of a short code.
std::string PaneCodeText(const std::uint8_t* code)
{
    std::string text(reinterpret_cast<const char*>(code + 2), 6);
    text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
    return text;
}

SeededDay PaneDayOf(const std::uint8_t* code, std::uint32_t seed)
{
    SeededDay day = IntradayDay(PaneU16(code), std::string(reinterpret_cast<const char*>(code + 2), 6), seed);
    if (day.minutes.empty())
        day = IntradayDay(PaneU16(code), PaneCodeText(code), seed);
    return day;
}

bool IsPaneHongKong(const std::uint8_t* code) { return (PaneU16(code) & 0xF000) == 0x2000; }

// The brokers of the stand-in's broker.ini: nine seats each, and a last broker with five and two
// more. No seat ends in 0: the seat answer lists such a seat nowhere.
struct PaneBroker {
    const char* chinese;
    const char* english;
    unsigned first, last;
    const char* more;
};
constexpr PaneBroker kPaneBrokers[] = {
    {"港信证券", "Gangxin Securities", 1001, 1009, ""},   {"恒通经纪", "Hengtong Brokerage", 2001, 2009, ""},
    {"远东券商", "Far East Brokers", 3001, 3009, ""},     {"太平证券", "Taiping Securities", 4001, 4009, ""},
    {"北岸经纪", "North Shore Brokerage", 5001, 5009, ""}, {"南湾证券", "South Bay Securities", 6001, 6009, ""},
    {"维港证券", "Harbour Securities", 7001, 7005, "8001,8002"},
};

// A seat of the table: the broker by the number, the seat in its range.
unsigned PaneSeat(unsigned number)
{
    const PaneBroker& b = kPaneBrokers[number % std::size(kPaneBrokers)];
    return b.first + (number / 7u) % (b.last - b.first + 1);
}

// Whether an event of the flag can happen to the day at the minute: the limit events only at a
// limit (10 %), a dive after a fall and a rocket after a rise over the five minutes before.
bool EventFitsMinute(std::uint32_t flag, const SeededDay& day, std::size_t minute)
{
    if (day.minutes.empty() || day.prevClose <= 0)
        return flag != 0x80 && flag != 0x100 && flag != 0x200 && flag != 0x400 && flag != 0x800 && flag != 0x1000;
    const long long close = day.prevClose, price = day.minutes[minute].price;
    const auto atUp = [&](long long p) { return p * 1000 >= close * 1099; };
    const auto atDown = [&](long long p) { return p * 1000 <= close * 901; };
    const long long before = day.minutes[minute >= 5 ? minute - 5 : 0].price;
    long long high = price, low = price;
    for (std::size_t m = 0; m <= minute; ++m) {
        high = std::max<long long>(high, day.minutes[m].price);
        low = std::min<long long>(low, day.minutes[m].price);
    }
    switch (flag) {
    case 0x80: return atUp(price);
    case 0x100: return atDown(price);
    case 0x200: return atUp(high) && !atUp(price);
    case 0x400: return atDown(low) && !atDown(price);
    case 0x800: return price < before;
    case 0x1000: return price > before;
    default: return true;
    }
}

// The figure an event shows beside its name, from the share's own minute: the volume ratio of
// a volume surge, the minute's money in ten thousands of a huge deal, its lots of a big order,
// the price of a limit event, the move in per cent over the five minutes before of a dive or a
// rocket and since the previous close of an attack.
float EventValue(std::uint32_t flag, const SeededDay& day, std::size_t minute)
{
    if (day.minutes.empty() || minute >= day.minutes.size() || day.prevClose <= 0)
        return 0.0f;
    const DayMinute& m = day.minutes[minute];
    const double price = m.price / 1000.0;
    switch (flag) {
    case 0x1: {
        // The day's volume so far against a seeded day's mean over as many minutes.
        const double mean = double(kSeededDayVolume) / 240.0;
        return float(double(m.total) / (mean * double(minute + 1)));
    }
    case 0x2:
    case 0x4:
    case 0x8:
        return float(std::max(1.0, std::round(price * m.volume / 10000.0)));
    case 0x10:
    case 0x20:
    case 0x40:
        return float(std::max(1, m.volume / 100 / 3));
    case 0x80:
    case 0x100:
    case 0x200:
    case 0x400:
        return float(price);
    case 0x800:
    case 0x1000: {
        const std::int32_t before = day.minutes[minute >= 5 ? minute - 5 : 0].price;
        return before > 0 ? float((m.price - before) * 100.0 / before) : 0.0f;
    }
    default:
        return float((m.price - day.prevClose) * 100.0 / day.prevClose);
    }
}

}  // namespace

std::string BrokerTableText()
{
    std::string text = "[BROKER]\r\nNUM=" + std::to_string(std::size(kPaneBrokers)) + "\r\n[DETAIL]\r\n";
    for (std::size_t i = 0; i < std::size(kPaneBrokers); ++i) {
        const PaneBroker& b = kPaneBrokers[i];
        const std::string n = std::to_string(i);
        text += "NC" + n + "=" + b.chinese + "\r\nNE" + n + "=" + b.english + "\r\nCS" + n + "=" +
                std::to_string(b.first) + "\r\nCE" + n + "=" + std::to_string(b.last) + "\r\n";
        if (*b.more)
            text += "CO" + n + "=" + b.more + "\r\n";
    }
    return text;
}

PaneBytes RadarEventAnswer(const PaneBytes& request, std::uint32_t seed)
{
    constexpr std::size_t kRequestSize = 36;
    if (request.size() < kRequestSize || PaneU16(request.data()) != 0x0A0C)
        return {};
    const std::uint32_t mask = std::uint32_t(PaneI32(request.data() + 24));
    const std::size_t asked = std::size_t(std::clamp<std::int32_t>(PaneI32(request.data() + 32), 0, kMostEvents));
    std::vector<std::uint32_t> flags;
    for (std::uint32_t flag : kEventFlags)
        if (mask & flag)
            flags.push_back(flag);
    PaneBytes out(request.begin(), request.begin() + 16);
    out.resize(kPaneHead, 0);
    PanePut16(out, 0, 0x0A0C);
    const std::size_t count = flags.empty() ? 0 : asked;
    // Today's session from 9:30 in UTC+8, an event a minute.
    const std::time_t now = standin::Now();
    const std::time_t day = (now + 8 * 3600) / 86400 * 86400 - 8 * 3600;
    std::uint16_t listed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char code[8];
        const bool shanghai = i % 2 == 0;
        std::snprintf(code, sizeof code, "%06d", shanghai ? 600000 + int(i / 2 % 20) : 1 + int(i / 2 % 20));
        const SeededDay seeded = IntradayDay(shanghai ? 0x1101 : 0x1201, code, seed);
        const std::size_t minute = seeded.minutes.empty() ? i % 240 : i % std::min<std::size_t>(240, seeded.minutes.size());
        // The asked kinds in turn, each event of a kind the share's own day shows at the minute.
        std::uint32_t flag = 0;
        for (std::size_t k = 0; k < flags.size() && flag == 0; ++k)
            if (EventFitsMinute(flags[(i + k) % flags.size()], seeded, minute))
                flag = flags[(i + k) % flags.size()];
        if (flag == 0)
            continue;
        const std::size_t at = out.size();
        out.resize(at + kEventSize, 0);
        PanePut16(out, at, shanghai ? 0x1101 : 0x1201);
        std::memcpy(out.data() + at + 2, code, 6);
        const std::int32_t price = seeded.minutes.empty() ? 10000 : seeded.minutes[minute].price;
        ++listed;
        PanePut32(out, at + 8, flag);
        PanePut32(out, at + 12, std::uint32_t(day + 9 * 3600 + 30 * 60 + std::time_t(minute) * 60));
        PanePut32(out, at + 16, std::uint32_t(price));
        PanePutFloat(out, at + 20, EventValue(flag, seeded, minute));
    }
    PanePut16(out, 16, listed);
    return out;
}

std::vector<PaneBytes> ListedCodes(const PaneBytes& request, std::uint16_t type, bool (*keep)(const std::uint8_t*))
{
    std::vector<PaneBytes> codes;
    if (request.size() < kPaneHead + kPaneCode || PaneU16(request.data()) != type)
        return codes;
    const std::size_t slots = std::min<std::size_t>(PaneU16(request.data() + 16), (request.size() - kPaneHead) / kPaneCode);
    for (std::size_t i = 0; i < slots; ++i) {
        const std::uint8_t* code = request.data() + kPaneHead + kPaneCode * i;
        if (keep(code))
            codes.emplace_back(code, code + kPaneCode);
    }
    return codes;
}

std::vector<PaneBytes> BrokerQueueCodes(const PaneBytes& request) { return ListedCodes(request, 0x0A05, IsPaneHongKong); }

PaneBytes BrokerQueuePush(const std::vector<PaneBytes>& codes, std::uint32_t seed, std::uint32_t tick)
{
    PaneBytes out(kPaneHead, 0);
    PanePut16(out, 0, 0x0A05);
    std::uint32_t count = 0;
    for (const PaneBytes& code : codes) {
        if (code.size() < kPaneCode)
            continue;
        const SeededDay day = PaneDayOf(code.data(), seed);
        if (day.minutes.empty())
            continue;
        // Six seats a side: two at the best price, then two a level further out each.
        constexpr int kPerSide = 6;
        const std::size_t at = out.size();
        out.resize(at + kPaneHead + 2 * kPerSide * kBrokerEntry, 0);
        std::copy(code.begin(), code.begin() + kPaneCode, out.begin() + std::ptrdiff_t(at));
        PanePut32(out, at + 8, std::uint32_t(std::max(day.latest - 1, 1)));
        PanePut32(out, at + 12, std::uint32_t(day.latest + 1));
        PanePut32(out, at + 16, 2 * kPerSide);
        std::size_t e = at + kPaneHead;
        for (int side = 1; side >= 0; --side)
            for (int k = 0; k < kPerSide; ++k) {
                char seat[8];
                const unsigned number = PaneSeat(seed * 7u + unsigned(k) * 131u + unsigned(side) * 17u + tick);
                std::snprintf(seat, sizeof seat, "%04u", number);
                std::memcpy(out.data() + e, seat, 4);
                PanePut16(out, e + 4, std::uint16_t(side));
                PanePut16(out, e + 6, std::uint16_t(k / 2));
                e += kBrokerEntry;
            }
        ++count;
    }
    if (count == 0)
        return {};
    PanePut32(out, 16, count);
    return out;
}

PaneBytes HKStaticAnswer(const PaneBytes& request, std::uint32_t seed)
{
    if (request.size() < kPaneHead + kPaneCode || PaneU16(request.data()) != 0x0609)
        return {};
    const std::uint8_t* code = request.data() + kPaneHead;
    if (!IsPaneHongKong(code))
        return {};
    const SeededDay day = PaneDayOf(code, seed);
    if (day.minutes.empty())
        return {};
    PaneBytes out(request.begin(), request.begin() + 16);
    out.resize(kStaticSize, 0);
    const std::int32_t base = day.prevClose;
    PanePut32(out, 16, std::uint32_t(day.minutes.size()));
    PanePut32(out, 20, day.volume);
    PanePutFloat(out, 24, float(day.amount));
    PanePut32(out, 28, std::uint32_t(base));
    PanePut32(out, 32, std::uint32_t(day.trades.size()));
    PanePut32(out, 36, 12500);  // expected price-earnings ratio 12.5
    PanePut32(out, 40, 3200);   // yield 3.2 (a warrant's holding ratio)
    PanePut32(out, 44, 1000);
    // The averages, highs and lows and the volatility of the instrument's own day bars.
    const LongerRun run = LongerRunOf(day, PaneU16(code), PaneCodeText(code), seed);
    for (std::size_t i = 0; i < run.figures.size(); ++i)
        PanePut32(out, 48 + 4 * i, std::uint32_t(std::max<std::int32_t>(run.figures[i], 1)));
    PanePut32(out, 76, std::uint32_t(run.volatility));
    return out;
}

namespace {

constexpr std::size_t kFlowAnswerSize = 124;
constexpr std::size_t kFlowRecordAt = 28;
constexpr std::size_t kFlowCountAt = 20;
constexpr std::size_t kFlowItemsAt = 24;
constexpr std::size_t kFlowItemSize = 128;
constexpr std::size_t kFlowBuyAt = 24;   // small, medium, large, extra-large
constexpr std::size_t kFlowSellAt = 80;

// The eight amounts of a record (in 10 000s), moved by the tick.
void PutFlowRecord(PaneBytes& out, std::size_t record, const std::uint8_t* code, std::uint32_t seed,
                   std::uint32_t tick)
{
    std::uint32_t h = seed * 2654435761u + tick * 40503u;
    for (int i = 0; i < 8; ++i)
        h = h * 31u + code[i];
    for (int i = 0; i < 4; ++i) {
        const float buy = float(100 + (h >> (i * 3)) % 900) * float(4 - i);
        const float sell = float(80 + (h >> (i * 3 + 1)) % 700) * float(4 - i);
        PanePutFloat(out, record + kFlowBuyAt + std::size_t(4 * i), buy);
        PanePutFloat(out, record + kFlowSellAt + std::size_t(4 * i), sell);
    }
}

}  // namespace

PaneBytes MoneyFlowAnswer(const PaneBytes& request, std::uint32_t seed, std::uint32_t tick)
{
    if (request.size() < kPaneHead + kPaneCode || PaneU16(request.data()) != 0x0B07)
        return {};
    const std::uint8_t* code = request.data() + kPaneHead;
    if (PaneDayOf(code, seed).minutes.empty())
        return {};
    PaneBytes out(request.begin(), request.begin() + kPaneHead);
    out.resize(kFlowAnswerSize, 0);
    std::copy(code, code + kPaneCode, out.begin() + kPaneHead);
    PutFlowRecord(out, kFlowRecordAt, code, seed, tick);
    return out;
}

PaneBytes MoneyFlowPush(const std::vector<PaneBytes>& codes, std::uint32_t seed, std::uint32_t tick)
{
    PaneBytes out(kFlowItemsAt, 0);
    PanePut16(out, 0, 0x0A0E);
    std::uint32_t count = 0;
    for (const PaneBytes& code : codes) {
        if (code.size() < kPaneCode || PaneDayOf(code.data(), seed).minutes.empty())
            continue;
        const std::size_t at = out.size();
        out.resize(at + kFlowItemSize, 0);
        std::copy(code.begin(), code.begin() + kPaneCode, out.begin() + std::ptrdiff_t(at));
        PutFlowRecord(out, at + kPaneCode, code.data(), seed, tick);
        ++count;
    }
    if (count == 0)
        return {};
    PanePut32(out, kFlowCountAt, count);
    return out;
}

}  // namespace quoteserver
