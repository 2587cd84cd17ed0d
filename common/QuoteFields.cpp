#include "common/QuoteFields.h"

#include "common/instruments/FinanceData.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/controls/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct MaskBits {
    int id;
    uint32_t a, b;
};

constexpr MaskBits kMasks[] = {
    {10048, 0x1, 0}, {10049, 0x8, 0}, {10050, 0x8, 0}, {10057, 0x8, 0}, {10124, 0x8, 0},
    {10051, 0x4000010, 0}, {10052, 0x4000000, 2}, {10053, 0x2, 0}, {10054, 0x4, 0},
    {10055, 0x40, 0}, {10061, 0x40, 0}, {10102, 0x40, 0},
    {10056, 0x10000, 0}, {10063, 0x10000, 0}, {10112, 0x10000, 0},
    {10060, 0x10, 0}, {10122, 0x10, 0}, {10062, 0x4000080, 0}, {10103, 0x4000080, 0},
    {10064, 0x4020000, 0}, {10113, 0x4020000, 0}, {10065, 0x4000000, 8}, {10066, 0x4000000, 4},
    {10067, 0x20, 0}, {10069, 0x30, 0}, {10070, 0x6, 0}, {10071, 0x2AAAA80, 0},
    {10072, 0x6AAAA80, 0}, {10104, 0x100, 0}, {10105, 0x4000200, 0}, {10106, 0x400, 0},
    {10107, 0x4000800, 0}, {10108, 0x1000, 0}, {10109, 0x4002000, 0}, {10110, 0x4000, 0},
    {10111, 0x4008000, 0}, {10114, 0x40000, 0}, {10115, 0x4080000, 0}, {10116, 0x100000, 0},
    {10117, 0x4200000, 0}, {10118, 0x400000, 0}, {10119, 0x4800000, 0}, {10120, 0x1000000, 0},
    {10121, 0x6000000, 0},
};

int32_t i32At(const uint8_t* p, size_t size, size_t at)
{
    if (!p || at + 4 > size) return 0;
    uint32_t v;
    std::memcpy(&v, p + at, 4);
    return static_cast<int32_t>(v);
}

bool valid(double v) { return v != kInvalidFinanceValue; }

} // namespace

std::string GetQuoteFieldName(int id)
{
    return id > 0 ? plat::resources::string(uint32_t(id)).value_or(std::string()) : std::string();
}

bool GetQuoteFieldMasks(const int* ids, uint32_t& maskA, uint32_t& maskB)
{
    maskA = maskB = 0;
    for (const int* id = ids; id && *id; ++id)
        for (const MaskBits& m : kMasks)
            if (m.id == *id) {
                maskA |= m.a;
                maskB |= m.b;
            }
    return maskA || maskB;
}

double GetQuoteFieldValue(const uint8_t* quote, size_t quoteSize, const uint8_t* other,
                          const StockUserInfo* stock, int divisor, int id)
{
    if (!stock) return 0;
    if ((id >= 11151 && id <= 11170) || (id >= 11172 && id <= 11221)) {
        const HisFinanceData* rec = FindFinanceData(&stock->key);
        if (!rec) return 0;
        if (id == 11155 || id == 11157) {
            const double v = GetFinanceFieldValueEx(rec, &stock->key);
            return valid(v) ? v / 100 : 0;
        }
        const double v = GetFinanceFieldValue(rec, id);
        return valid(v) ? v : 0;
    }
    if (!quote || !other || divisor == 0) return 0;
    auto rt = [&](size_t at) { return i32At(quote, quoteSize, at); };
    auto urt = [&](size_t at) { return static_cast<uint32_t>(rt(at)); };
    auto od = [&](size_t at) { return static_cast<uint32_t>(i32At(other, kOtherDataSize, at)); };
    const double P = divisor;
    int hand = GetHandUnitOfCode(&stock->key, rt(kStockLotAt));
    const double H = hand == 0 ? 1 : hand;
    const double prev = stock->preClose;
    const double base = stock->volumeBase;
    const double change = rt(12) == 0 ? 0 : rt(12) - prev;
    double bids = 0, asks = 0;
    for (int k = 0; k < kStockLevels; ++k) {
        bids += urt(StockBidVolumeAt(k));
        asks += urt(StockAskVolumeAt(k));
    }
    switch (id) {
    case 10048: return rt(0) / P;
    case 10049: return rt(12) / P;
    case 10050: return change / P;
    case 10051: return urt(16) / H;
    case 10052: return od(4) / H;
    case 10053: return rt(4) / P;
    case 10054: return rt(8) / P;
    case 10055: case 10061: case 10102: return rt(StockBidPriceAt(0)) / P;
    case 10056: case 10063: case 10112: return rt(StockAskPriceAt(0)) / P;
    case 10057: return prev == 0 ? 0 : change * 100 / prev;
    case 10059: return prev / P;
    case 10060: {
        if (base == 0) return 0;
        const int m = stock->key.market;
        return std::trunc(100.0 * urt(16) * GetMarketTypeMinutes(m) /
                          ((GetMarketTypeMinuteBase(m) + 1) * base)) / 100;
    }
    case 10062: case 10103: return urt(StockBidVolumeAt(0)) / H;
    case 10064: case 10113: return urt(StockAskVolumeAt(0)) / H;
    case 10065: return od(12) / H;
    case 10066: return od(8) / H;
    case 10067: {
        float amount;
        const uint32_t bits = urt(20);
        std::memcpy(&amount, &bits, 4);
        return amount / 10000.0;
    }
    case 10069: {
        if (urt(16) == 0) return 0;
        float amount;
        const uint32_t bits = urt(20);
        std::memcpy(&amount, &bits, 4);
        return amount / double(urt(16));
    }
    // High and low are outside words: their difference needs more than 32 bits.
    case 10070: return prev == 0 ? 0 : double(int64_t(rt(4)) - rt(8)) / prev;
    case 10071:
        if (bids + asks == 0 || bids - asks == 0) return 0;
        return std::trunc((bids - asks) * 10000 / (bids + asks)) / 100;
    case 10072: return (bids - asks) / H;
    // Levels 2 to 5 of each side.
    case 10104: case 10106: case 10108: case 10110: return rt(StockBidPriceAt(1 + (id - 10104) / 2)) / P;
    case 10105: case 10107: case 10109: case 10111: return urt(StockBidVolumeAt(1 + (id - 10105) / 2)) / H;
    case 10114: case 10116: case 10118: case 10120: return rt(StockAskPriceAt(1 + (id - 10114) / 2)) / P;
    case 10115: case 10117: case 10119: case 10121: return urt(StockAskVolumeAt(1 + (id - 10115) / 2)) / H;
    case 10122: {
        const HisFinanceData* rec = FindFinanceData(&stock->key);
        double v = rec ? GetFinanceFieldValueEx(rec, &stock->key) : 0;
        if (!valid(v)) v = 0;
        if (v == 0) return 0;  // no capital: no turnover (the division would not be finite)
        const double t = v > 10000 ? urt(16) / (v / 10000) : urt(16) / v;
        return t / 10000;
    }
    case 10123: return base;
    case 10124: {
        const HisFinanceData* rec = FindFinanceData(&stock->key);
        double e = rec ? GetFinanceFieldValue(rec, 11195) : 0;
        if (!valid(e)) e = 0;
        e *= P;
        return e == 0 ? 0 : rt(12) / e;
    }
    default: return 0;
    }
}

bool IsSameMarketCategory(int a, int b) { return (a & 0xF000) == (b & 0xF000); }

uint16_t ReadLoginAnswerExtras(const uint8_t* answer, size_t answerSize, int32_t eventLength,
                               uint8_t* blockA, uint8_t* blockB, uint8_t* blockC)
{
    if (blockA) std::memset(blockA, 0, kLoginExtraA);
    if (blockB) std::memset(blockB, 0, kLoginExtraB);
    if (blockC) {
        std::memset(blockC, 0, kLoginExtraC);
        const int32_t minusOne = -1;
        std::memcpy(blockC + 4, &minusOne, 4);
    }
    if (!answer || answerSize < 24) return 0;
    uint16_t flags;
    std::memcpy(&flags, answer + 10, 2);
    int32_t offset;
    std::memcpy(&offset, answer + 20, 4);
    if (offset < 0 || eventLength <= 0) return flags;
    int64_t remaining = int64_t(eventLength) - 25 - offset;
    const int64_t start = 24 + int64_t(offset);
    // Never past the bytes that actually arrived.
    remaining = std::min<int64_t>(remaining, int64_t(answerSize) - start);
    const uint8_t* p = answer + (start < int64_t(answerSize) ? start : int64_t(answerSize));
    if (remaining >= kLoginExtraA && (flags & 0x200)) {
        if (blockA) std::memcpy(blockA, p, kLoginExtraA);
        p += kLoginExtraA;
        remaining -= kLoginExtraA;
    }
    if (remaining >= kLoginExtraB && (flags & 0x800)) {
        if (blockB) std::memcpy(blockB, p, kLoginExtraB);
        p += kLoginExtraB;
        remaining -= kLoginExtraB;
    }
    if (remaining >= kLoginExtraC && (flags & 0x8000)) {
        if (blockC) std::memcpy(blockC, p, kLoginExtraC);
    }
    return flags;
}
