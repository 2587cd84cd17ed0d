#include "common/HqAlarmStockPriData.h"

#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "platform/base/Archive.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace hqalarm_detail {

constexpr double kThousandths = 1000.0;

} // namespace hqalarm_detail

bool HqAlarmStockPriData::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        const std::string text = m_code.codeText();
        ar.writeGbkBytes(text);
        ar.writeU16(m_code.market);
        ar.writeF64(m_dUpperPrice);
        ar.writeF64(m_dLowerPrice);
        ar.writeI32(m_nRefPrice);
        ar.writeI32(m_nRefPriceCopy);
        ar.writeI32(m_nVolumeMark);
        ar.writeU8(m_byStatus ? 1 : 0);
        ar.writeI32(std::int32_t(std::uint32_t(m_nLineId)));
        ar.writeI32(std::int32_t(std::uint32_t(m_nLineId >> 32)));
        return ar.ok();
    }
    std::string text;
    if (!ar.readGbkBytes(text)) return false;
    // A longer code is no record of this file; what follows can't be trusted either.
    if (text.size() > kMaxCodeText) return false;
    std::uint16_t market = 0;
    std::uint8_t status = 0;
    std::int32_t low = 0, high = 0;
    ar.readU16(market);
    ar.readF64(m_dUpperPrice);
    ar.readF64(m_dLowerPrice);
    ar.readI32(m_nRefPrice);
    ar.readI32(m_nRefPriceCopy);
    ar.readI32(m_nVolumeMark);
    ar.readU8(status);
    ar.readI32(low);
    if (!ar.readI32(high)) return false;
    std::memset(m_code.code, 0, sizeof m_code.code);
    std::memcpy(m_code.code, text.data(), text.size());
    m_code.market = market;
    m_byStatus = status ? 1 : 0;
    m_nLineId = std::uint64_t(std::uint32_t(low)) | std::uint64_t(std::uint32_t(high)) << 32;
    m_nSpare = 0;
    return true;
}

void HqAlarmStockPriData::Init(const CodeInfo* code, std::int32_t value, double price, double ratio)
{
    if (code) m_code = *code;
    const double scaled = price * hqalarm_detail::kThousandths;
    // A price whose thousandths do not fit the record's integer keeps 0 there.
    m_nRefPrice = std::isfinite(scaled) && std::fabs(scaled) < 2147483647.0 ? std::int32_t(scaled) : 0;
    m_nRefPriceCopy = m_nRefPrice;
    m_dUpperPrice = price + price * ratio;
    m_dLowerPrice = price - price * ratio;
    m_nSpare = -1;
    m_nVolumeMark = value;
    m_byStatus = kArmed;
    m_nLineId = 0;
}

int HqAlarmStockPriData::CheckPrice(double price) const
{
    if (m_dUpperPrice != 0.0 && price > m_dUpperPrice) return 1;
    if (m_dLowerPrice != 0.0 && price < m_dLowerPrice) return -1;
    return 0;
}

bool HqAlarmStockPriData::IsSameCode(const CodeInfo* code) const
{
    if (!code || code->market != m_code.market) return false;
    // The code texts up to the first zero byte; checked for every record of every answer.
    for (int i = 0; i < CodeInfo::kCodeLength; ++i) {
        if (code->code[i] != m_code.code[i]) return false;
        if (code->code[i] == 0) return true;
    }
    return true;
}

double GetPreviousClose(const CodeInfo* code, bool scaled)
{
    if (!code) return -1.0;
    const StockUserInfo* stock = FindStockByCodeInfo(code, false);
    if (!stock) return -1.0;
    const double close = double(stock->preClose);
    if (!scaled) return close;
    return close / std::pow(10.0, GetMarketPriceDecimals(code->market));
}

std::string FormatFixedPrice(double value, int decimals)
{
    if (decimals < 0) decimals = 0;
    if (decimals > 17) decimals = 17;
    if (!std::isfinite(value)) value = 0.0;
    // Half away from zero at the given places, as the run-time's conversion rounds.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text = buffer;
    if (decimals == 0) text += '.';
    if (value < 0 && rounded != 0.0) text.insert(text.begin(), '-');
    return text;
}

std::string FormatAlarmTime(int hhmm)
{
    char buffer[16];
    const int hours = (hhmm / 100) % 100, minutes = hhmm % 100;
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", hours < 0 ? -hours : hours, minutes < 0 ? -minutes : minutes);
    return buffer;
}

bool IsDecimalText(const std::string& text)
{
    int points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') continue;
        if (c == '.' && ++points <= 1) continue;
        if (c == '-' && i == 0) continue;
        return false;
    }
    return true;
}
