#include "common/ValueFormat.h"

#include "common/instruments/BourseRegistry.h"
#include "platform/base/NumberText.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

std::string zeroPadded(int digits, long v)
{
    char format[32];
    std::snprintf(format, sizeof format, "%%0%dld", digits);
    char buf[512];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string decimalsOf(int decimals, double v) { return plat::formatFixed(v, decimals); }

const std::string& emptyText(uint16_t flags)
{
    return (flags & kFmtBlankZero) ? BlankText() : NoValueText();
}

// A double cast to int32 outside its range is undefined; hold it to the range.
int32_t truncInt32(double q)
{
    if (!(q == q)) return 0;
    if (q >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (q <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(q);
}

int64_t truncInt64(double q)
{
    if (!(q == q)) return 0;
    if (q >= 9.2e18) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(q);
}

char signChar(bool above, bool below, uint16_t flags)
{
    if (above) return (flags & kFmtNoPlus) ? ' ' : '+';
    if (below) return (flags & kFmtNoMinus) ? ' ' : '-';
    return ' ';
}

} // namespace

const std::string& NoValueText()
{
    static const std::string text = " \xEF\xBC\x8D";  // space, U+FF0D
    return text;
}

const std::string& BlankText()
{
    static const std::string text = " ";
    return text;
}

void FormatDoubleValue(double v, int32_t r, int32_t d, int16_t n, std::string& out, uint16_t f)
{
    if (d == 0) d = 1;
    if (v == 0 || d < 0) {
        out = emptyText(f);
        return;
    }
    const double ref = static_cast<double>(r);
    out.assign(1, signChar(v > ref, v < ref, f));
    const double mag = std::fabs(v);
    const double q = mag / d;
    if (n < 0) {
        out += zeroPadded(-n, truncInt32(q));
    } else if (n > 0) {
        out += decimalsOf(n, q);
    } else if (q == 0) {
        out = emptyText(f);
    } else if (d == 1 && q >= 100000000) {
        out += decimalsOf(2, static_cast<double>(static_cast<float>(mag)) / 100000000) + "亿";
    } else if (d == 1 && q >= 100000) {
        out += decimalsOf(2, static_cast<double>(static_cast<float>(mag)) / 10000) + "万";
    } else {
        out += std::to_string(static_cast<uint32_t>(truncInt64(q)));
    }
    if (f & kFmtPercent) out += '%';
}

void FormatLongValue(int32_t v, int32_t r, int32_t d, int16_t n, std::string& out, uint16_t f)
{
    if (d == 0) d = 1;
    if (v == 0 || d < 0) {
        if (f & kFmtBlankZero)
            out = BlankText();
        else if (f & kFmtZeroDecimal)
            out = " 0.00";
        else if (f & kFmtZeroPercent)
            out = " 0.00%";
        else
            out = NoValueText();
        return;
    }
    const char sign = signChar(v > r, v < r, f);
    out.assign(1, sign);
    int64_t value = v;  // -INT32_MIN needs the wider type
    if (sign == '-' && v < 0 && r >= 0) value = -value;
    if (n < 0) {
        out += zeroPadded(-n, static_cast<long>(value / d));
    } else if (n > 0) {
        out += decimalsOf(n, static_cast<double>(value) / d);
    } else {
        const int64_t q = value / d;
        if (q == 0) {
            out = emptyText(f);
        } else if (d == 1 && q >= 100000000) {
            out += decimalsOf(2, static_cast<double>(value) / 100000000) + "亿";
        } else if (d == 1 && q >= 100000) {
            out += decimalsOf(2, static_cast<double>(value) / 10000) + "万";
        } else {
            out += decimalsOf(0, static_cast<double>(value) / d);
        }
    }
    if (f & kFmtPercent) out += '%';
}

void FormatValue(double value, int32_t reference, int32_t divisor, int16_t decimals,
                 std::string& out, uint16_t flags)
{
    FormatDoubleValue(value, reference, divisor, decimals, out, flags);
}

void FormatUnsignedValue(uint32_t value, int32_t reference, int32_t divisor, int16_t decimals,
                         std::string& out, uint16_t flags)
{
    FormatDoubleValue(static_cast<double>(value), reference, divisor, decimals, out, flags);
}

void FormatIntValue(int32_t value, int32_t reference, int32_t divisor, int16_t decimals,
                    std::string& out, uint16_t flags)
{
    FormatLongValue(value, reference, divisor, decimals, out, flags);
}

std::string ExchangeNameOfWord(uint16_t w)
{
    const unsigned cls = w & 0xF000, ex = w & 0xFF00, sub = w & 0xFFF0;
    if (cls == 0x4000) {
        switch (ex) {
        case 0x4100: return "大连商品交易所";
        case 0x4200: return "上海期货交易所";
        case 0x4300: return "郑州商品交易所";
        case 0x4500: return "中国金融交易所";
        default: return {};
        }
    }
    if (cls == 0x8000) {
        if (ex == 0x8100) return "外汇直盘";
        if (ex == 0x8200) return "外汇交叉盘";
        return {};
    }
    if (ex == 0x5100 || (ex == 0x5200 && sub != 0x5210)) return "全球指数";
    if (cls != 0x5000) return {};
    if (sub == 0x5210) return "伦敦金属交易所";
    if (sub == 0x5D80) return "香港HKEx市场";
    if (sub == 0x5DD0 || sub == 0x5DE0) return "东京商品交易所";
    if (sub == 0x5E10 || sub == 0x5E20) return "新加坡交易所";
    if (sub == 0x5610) return "建设银行";
    if (ex == 0x5800) return "纽约期货交易所";
    if (sub == 0x5300) return "芝加哥商品期货交易所";
    if (ex == 0x5400) return "纽约商业交易所";
    if (ex == 0x5500) return "纽约商品交易所";
    if (ex == 0x5700) return "伦敦洲际交易所";
    if (ex == 0x5C00) return "国际黄金";
    if (ex == 0x5900) return "上海黄金交易所";
    if (ex == 0x5600) return "工商银行";
    if (ex == 0x5A00) return "天津贵金属交易所";
    if (ex == 0x5B00) return "广东省贵金属交易所";
    return {};
}

std::string RangeNameOfWord(uint16_t w)
{
    // The exchange table leaves the share markets unnamed (a share never belongs to a block by its
    // exchange's name), but a range of them shown in a dialog needs a name.
    const unsigned cls = w & 0xF000, ex = w & 0xFF00;
    if (cls == 0x1000) {
        if (ex == 0x1100) return "上海证券交易所";
        if (ex == 0x1200) return "深圳证券交易所";
        return {};
    }
    if (cls == 0x2000) return "香港联合交易所";
    return ExchangeNameOfWord(w);
}

void GetExchangeName(std::string& out, uint16_t market)
{
    out.clear();
    CKtBourseInfo* table = FindBourseOfMarket(market);
    if (!table) return;
    out = ExchangeNameOfWord(table->record().types[0].market);
}

void GetMarketCategoryName(std::string& out, const uint16_t* market, int /*flag*/)
{
    out.clear();
    if (!market) return;
    const uint16_t m = *market;
    if ((m & 0xFFF0) == 0x1140) {
        switch (m) {
        case 0x1140: out = "所有指数"; break;
        case 0x1141: out = "所有A股"; break;
        case 0x1142: out = "所有B股"; break;
        case 0x1143: out = "所有债券"; break;
        case 0x1144: out = "所有基金"; break;
        case 0x114A: out = "所有权证"; break;
        default: break;
        }
        return;
    }
    // A share market's category has no name of its own: its table takes the title of its tab.
    const unsigned cls = m & 0xF000;
    if (cls == 0x1000 || cls == 0x2000) return;
    GetExchangeName(out, static_cast<uint16_t>(m & 0xFFF0));
}

void GetWeekdayName(std::string& out, int day)
{
    static const char* const names[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    out.clear();
    if (day >= 1 && day <= 7) out = names[day - 1];
}

std::string FormatFixedDecimals(double value, int decimals) { return decimalsOf(decimals, value); }
