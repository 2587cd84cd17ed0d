// The data source's finance, capital and real-time values, and its history finance buffer.
#include "formula/data/KtDataSource.h"

#include "formula/engine/DoubleValue.h"

#include <cstring>

namespace formula {

namespace {

// Where the finance floats lie: FINANCE numbers from byte 8, column ids in two runs.
inline constexpr int kFinanceItemBase = 8;
inline constexpr int kFinanceFirstItem = -1;
inline constexpr int kFinanceLastItem = 37;
inline constexpr int kShareColumnFirst = 11151;
inline constexpr int kShareColumnLast = 11159;
inline constexpr int kShareColumnAt = 12;
inline constexpr int kBalanceColumnFirst = 11172;
inline constexpr int kBalanceColumnLast = 11199;
inline constexpr int kBalanceColumnAt = 48;
inline constexpr int kColumnBShares = 11155;
inline constexpr int kColumnTradableShares = 11157;
inline constexpr uint16_t kMarketTypeMask = 0x000F;
inline constexpr uint16_t kMarketTypeBShare = 2;
inline constexpr double kHandShares = 100.0;
inline constexpr int kDefaultHand = 100;

bool FinanceLoaded(const std::array<uint8_t, kFinanceRecordSize>& record)
{
    uint32_t first;
    std::memcpy(&first, record.data(), sizeof first);
    return first != 0;
}

struct DynaColumn {
    int column;
    int number;
};
inline constexpr DynaColumn kDynaColumns[] = {
    {10059, 3},  {10048, 4},  {10053, 5},  {10054, 6},  {10049, 7},  {10051, 8},  {10052, 9},
    {10067, 10}, {10069, 11}, {10050, 12}, {10070, 13}, {10057, 14}, {10071, 15}, {10072, 16},
    {10060, 17}, {10062, 18}, {10064, 19}, {10061, 20}, {10063, 21}, {10065, 22}, {10066, 23},
    {10122, 37}, {10123, 38}, {10124, 39},
};

} // namespace

int DynaNumberOfColumn(int columnId)
{
    for (const DynaColumn& c : kDynaColumns)
        if (c.column == columnId)
            return c.number;
    return 0;
}

double CKtDataSource::FinanceFloatAt(int offset)
{
    if (!FinanceLoaded(m_finance))
        LoadFinanceRecord(m_block.data() + kBlockMarketOffset);
    if (!FinanceLoaded(m_finance) || offset < 0 || offset + 4 > kFinanceRecordSize)
        return kMissingData;
    float v;
    std::memcpy(&v, m_finance.data() + offset, sizeof v);
    return v;
}

double CKtDataSource::GetFinanceColumn(int id)
{
    if (id >= kShareColumnFirst && id <= kShareColumnLast)
        return FinanceFloatAt(kShareColumnAt + 4 * (id - kShareColumnFirst));
    if (id >= kBalanceColumnFirst && id <= kBalanceColumnLast)
        return FinanceFloatAt(kBalanceColumnAt + 4 * (id - kBalanceColumnFirst));
    return kMissingData;
}

double CKtDataSource::GetFinanceItem(int number)
{
    if (number < kFinanceFirstItem || number > kFinanceLastItem)
        return kMissingData;
    return FinanceFloatAt(kFinanceItemBase + 4 * number);
}

double CKtDataSource::GetFloatCapital()
{
    const uint16_t market = MarketWord();
    if ((market & kMarketTypeMask) == kMarketTypeBShare)
        return GetFinanceColumn(kColumnBShares);
    if (IsIndexMarket(market))
        return 0.0;
    return GetFinanceColumn(kColumnTradableShares);
}

double CKtDataSource::GetCapital()
{
    const double capital = GetFloatCapital();
    return capital == kMissingData ? capital : capital * kHandShares;
}

double CKtDataSource::GetDynaValue(int number, int priceUnit, const char* code)
{
    char text[6] = {};
    std::memcpy(text, code ? code : reinterpret_cast<const char*>(m_block.data() + kBlockCodeOffset), sizeof text);
    const auto* q = static_cast<const RealTimeQuote*>(SendHostRequest(kRequestRealTime, text));
    if (!q)
        return kMissingData;
    double unit = priceUnit;
    if (priceUnit <= 0) {
        uint8_t codeInfo[kCodeInfoSize];
        std::memcpy(codeInfo, q->code, sizeof codeInfo);
        unit = double(int32_t(reinterpret_cast<intptr_t>(SendHostRequest(kRequestPriceUnit, codeInfo))));
    }
    if (unit <= 0)
        unit = 1.0;
    const uint32_t hand = q->handSize < 1 ? uint32_t(kDefaultHand) : uint32_t(q->handSize);
    const auto price = [unit](int32_t v) { return v / unit; };
    const auto hands = [hand](uint32_t v) { return double(v / hand); };
    uint64_t bids = 0, asks = 0;
    for (int i = 0; i < RealTimeQuote::kLevels; ++i) {
        bids += q->bidVolume[i];
        asks += q->askVolume[i];
    }
    const double B = double(bids), A = double(asks);
    switch (number) {
    case 3: return price(q->previousClose);
    case 4: return price(q->open);
    case 5: return price(q->high);
    case 6: return price(q->low);
    case 7: return price(q->latest);
    case 8: return hands(q->totalVolume);
    case 9: return hands(q->currentVolume);
    case 10: return q->amount / 10000.0;
    case 11: // no volume yet: no average price either
        return q->totalVolume ? q->amount / double(q->totalVolume) : kMissingData;
    case 12: return price(q->latest - q->previousClose);
    case 13:
        return q->previousClose ? (double(q->high) - q->low) * 100.0 / q->previousClose : kMissingData;
    case 14:
        if (!q->previousClose || !q->latest)
            return kMissingData;
        return (double(q->latest) - q->previousClose) * 100.0 / q->previousClose;
    case 15:
        if (B + A == 0 || B == A)
            return kMissingData;
        return (B - A) * 10000.0 / (B + A) / 100.0;
    case 16: return double((int64_t(bids) - int64_t(asks)) / int64_t(hand));
    case 17:
        if (!q->averageVolume5)
            return kMissingData;
        return double(q->totalVolume) * 100.0 * q->dayMinutes /
               (double(q->averageVolume5) * (double(q->elapsedMinutes) + 1.0)) / 100.0;
    case 18: case 25: return hands(q->bidVolume[0]);
    case 19: case 31: return hands(q->askVolume[0]);
    case 20: case 28: return price(q->bidPrice[0]);
    case 21: case 34: return price(q->askPrice[0]);
    case 22: return hands(q->innerVolume);
    case 23: return hands(q->outerVolume);
    case 26: case 27: return hands(q->bidVolume[number - 25]);
    case 29: case 30: return price(q->bidPrice[number - 28]);
    case 32: case 33: return hands(q->askVolume[number - 31]);
    case 35: case 36: return price(q->askPrice[number - 34]);
    case 37: {
        if (!q->capital)
            return kMissingData;
        const double c = q->capital->circulating;
        double turnover = 0.0;
        if (c > 10000)
            turnover = q->totalVolume / (c / 10000.0);
        else if (c > 0)
            turnover = q->totalVolume / c;
        return turnover / 10000.0;
    }
    case 38: return hands(q->averageVolume5);
    case 39: {
        const double eps = q->capital ? q->capital->earningsPerShare : 0.0;
        if (eps == 0 || q->latest == 0)
            return kMissingData;
        return q->latest / (unit * eps);
    }
    default: return kMissingData;
    }
}

bool CKtDataSource::LoadFinanceHistory(const std::string& code)
{
    const std::string wanted = code.empty() ? CodeText() : code;
    if (!m_history.Key().empty() && m_history.Key() == wanted && m_history.Count() > 0)
        return true;
    return m_history.LoadCode(wanted);
}

bool CKtDataSource::LoadBlockFinanceHistory(const std::string& block, int32_t startDate, int32_t endDate)
{
    return m_history.LoadBlock(block, startDate, endDate);
}

} // namespace formula
