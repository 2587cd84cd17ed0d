#include "tools/quoteserver/HostileFrames.h"

#include <algorithm>
#include <cstring>

#include "tools/quoteserver/QuoteServer.h"

namespace quoteserver {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kRecordsAt = 20;
constexpr std::size_t kRecordHead = 32;
constexpr std::size_t kFloatRecord = 36;
constexpr std::size_t kPrevCloseAt = 24;  // in a record's head
constexpr std::size_t kHighAt = 4, kLastAt = 12;  // in its body

std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::int32_t I32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}
void Put32(Bytes& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

// A quote record's whole size by its code's market; 0 for a class with no quotes.
std::size_t RecordSize(const std::uint8_t* code)
{
    const std::size_t body = QuoteBody(U16(code), QuoteFigures{}).size();
    return body ? kRecordHead + body : 0;
}

const std::int32_t* PriceOf(const ProbePrices& prices, const std::uint8_t* code)
{
    const auto it = prices.find(Bytes(code, code + 8));
    return it == prices.end() ? nullptr : &it->second;
}

}  // namespace

std::vector<Bytes> ProbeCodes(const std::vector<Bytes>& page)
{
    std::vector<Bytes> codes;
    for (const Bytes& code : page) {
        if (codes.size() == kHostileProbes)
            break;
        if (code.size() >= 8 && RecordSize(code.data()) && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    return codes;
}

std::int32_t ProbePrice(const std::uint8_t* code, std::uint32_t seed)
{
    const Bytes push = AskedCodesPush({Bytes(code, code + 8)}, seed, 0);
    if (push.size() < kRecordsAt + kRecordHead)
        return 0;
    return 2 * I32(push.data() + kRecordsAt + kPrevCloseAt);
}

std::string ProbePriceText(const std::uint8_t* code, std::int32_t price)
{
    const std::uint16_t market = U16(code);
    const std::int32_t unit = std::max<std::int32_t>(SeededPriceUnit(market), 1);
    int decimals = 0;
    for (std::int32_t steps = unit / std::max<std::int32_t>(SeededPriceTick(market), 1); steps >= 10; steps /= 10)
        ++decimals;
    std::int32_t scale = 1;
    for (int d = 0; d < decimals; ++d)
        scale *= 10;
    const std::int32_t shown = std::int32_t(std::int64_t(price) * scale / unit);
    std::string fraction = std::to_string(shown % scale);
    fraction.insert(0, std::size_t(decimals) - std::min(fraction.size(), std::size_t(decimals)), '0');
    return std::to_string(shown / scale) + (decimals ? "." + fraction : std::string());
}

bool PushedPrice(const Bytes& answer, const std::string& code, std::int32_t* price)
{
    if (answer.size() < kRecordsAt || code.size() != 6)
        return false;
    const std::uint16_t type = U16(answer.data());
    if (type != 0x0A01 && type != 0x0A03)
        return false;
    const std::int64_t count = I32(answer.data() + 16);
    std::size_t at = kRecordsAt;
    bool found = false;
    for (std::int64_t i = 0; i < count && at + kRecordHead <= answer.size(); ++i) {
        const std::size_t size = RecordSize(answer.data() + at);
        if (size == 0 || at + size > answer.size())
            return found;
        if (std::memcmp(answer.data() + at + 2, code.data(), 6) == 0) {
            *price = I32(answer.data() + at + kRecordHead + kLastAt);
            found = true;
        }
        at += size;
    }
    return found;
}

void KeepProbePrices(Bytes& answer, const ProbePrices& prices)
{
    if (prices.empty() || answer.size() < kRecordsAt)
        return;
    const std::uint16_t type = U16(answer.data());
    if (type == 0x0A02) {
        const std::size_t count = U16(answer.data() + 16);
        for (std::size_t i = 0, at = kRecordsAt; i < count && at + kFloatRecord <= answer.size(); ++i, at += kFloatRecord)
            if (const std::int32_t* price = PriceOf(prices, answer.data() + at))
                Put32(answer, at + 8, *price);
        return;
    }
    std::int64_t count = 0;
    if (type == 0x0201 || type == 0x0E05)
        count = U16(answer.data() + 16);
    else if (type == 0x0A01 || type == 0x0A03)
        count = I32(answer.data() + 16);
    std::size_t at = kRecordsAt;
    for (std::int64_t i = 0; i < count && at + kRecordHead <= answer.size(); ++i) {
        const std::size_t size = RecordSize(answer.data() + at);
        if (size == 0 || at + size > answer.size())
            return;
        if (const std::int32_t* price = PriceOf(prices, answer.data() + at)) {
            const std::size_t body = at + kRecordHead;
            Put32(answer, body + kLastAt, *price);
            Put32(answer, body + kHighAt, std::max(*price, I32(answer.data() + body + kHighAt)));
        }
        at += size;
    }
}

Bytes PlainFrame(const std::string& marker, const Bytes& payload)
{
    Bytes frame(8, 0);
    std::memcpy(frame.data(), marker.data(), std::min<std::size_t>(marker.size(), 4));
    Put32(frame, 4, std::int32_t(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

Bytes HostileFrameBytes(const std::string& mode, const std::string& marker, const std::vector<Bytes>& page,
                        std::uint32_t seed, std::uint32_t tick, const std::vector<Bytes>& probeFrames)
{
    Bytes out(8, 0);
    std::memcpy(out.data(), marker.data(), std::min<std::size_t>(marker.size(), 4));
    if (mode == "stall") {
        Put32(out, 4, kStalledFrameLength);
    } else if (mode == "cut") {
        if (page.empty() || page.front().size() < 8 || probeFrames.size() < 4)
            return {};
        const std::size_t size = RecordSize(page.front().data());
        if (size == 0)
            return {};
        // Records of one size, so a reader that takes the push's length for its records' finds
        // the one after those sent where the first probe begins.
        std::vector<Bytes> alike;
        for (const Bytes& code : page)
            if (code.size() >= 8 && RecordSize(code.data()) == size)
                alike.push_back(code);
        std::size_t threeProbes = 0;
        for (std::size_t i = 0; i < 3; ++i)
            threeProbes += probeFrames[i].size();
        const std::size_t unsent = threeProbes / size + 1;
        const std::size_t sent = std::max<std::size_t>(1, (2 * unsent + 2) / 3);  // some 40 % of them
        std::vector<Bytes> codes;
        for (std::size_t i = 0; i < sent + unsent; ++i)
            codes.push_back(alike[i % alike.size()]);
        const Bytes push = AskedCodesPush(codes, seed, tick);
        if (push.size() != kRecordsAt + size * codes.size())
            return {};
        Put32(out, 4, std::int32_t(push.size()));
        out.insert(out.end(), push.begin(), push.begin() + std::ptrdiff_t(kRecordsAt + size * sent));
    } else if (mode == "truncated" || mode == "cut-payload") {
        // A floating push cut the same way; its records have one size, so those after the cut are
        // read from the probes' bytes: from the first one's head, or from inside it.
        std::vector<Bytes> floating;
        for (const Bytes& code : page)
            if (code.size() >= 8)
                floating.push_back(code);
        if (floating.empty() || probeFrames.size() < 4)
            return {};
        std::size_t threeProbes = 0;
        for (std::size_t i = 0; i < 3; ++i)
            threeProbes += probeFrames[i].size();
        const std::size_t unsent = (threeProbes + kFloatRecord / 2) / kFloatRecord + 1;
        const std::size_t sent = std::max<std::size_t>(1, (2 * unsent + 2) / 3);
        std::vector<Bytes> codes;
        for (std::size_t i = 0; i < sent + unsent; ++i)
            codes.push_back(floating[i % floating.size()]);
        const Bytes push = FloatQuotesPush(codes, seed, tick);
        if (push.size() != kRecordsAt + kFloatRecord * codes.size())
            return {};
        const std::size_t kept = kRecordsAt + kFloatRecord * sent + (mode == "cut-payload" ? kFloatRecord / 2 : 0);
        Put32(out, 4, std::int32_t(push.size()));
        out.insert(out.end(), push.begin(), push.begin() + std::ptrdiff_t(kept));
    } else {
        return {};
    }
    for (const Bytes& frame : probeFrames)
        out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

ProbePrices OverCountFloatingPush(Bytes& push)
{
    ProbePrices probed;
    if (push.size() < kRecordsAt + 2 * kFloatRecord || U16(push.data()) != 0x0A02)
        return probed;
    push.resize(kRecordsAt + 2 * kFloatRecord);
    push[16] = push[17] = 0xFF;
    for (std::size_t at = kRecordsAt; at < push.size(); at += kFloatRecord) {
        const std::int32_t price = 2 * I32(push.data() + at + 20) / 10 * 10;  // whole hundredths
        Put32(push, at + 8, price);
        probed[Bytes(push.begin() + std::ptrdiff_t(at), push.begin() + std::ptrdiff_t(at + 8))] = price;
    }
    return probed;
}

}  // namespace quoteserver
