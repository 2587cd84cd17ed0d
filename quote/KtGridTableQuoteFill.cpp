// The quote grid's row fill from a real-time record: one procedure for every market class,
// the converted prices of the virtual-currency grid, and the price under a point.
#include "quote/KtGridTable.h"

#include "chart/NegativeBlock.h"
#include "common/ValueFormat.h"
#include "common/settings/PublicData.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/NegativeIndex.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/ForeignFutures.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"
#include "quote/KtExchangeRate.h"
#include "data/comm/QuoteListRequest.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "quote/StockPriceAtPoint.h"
#include "controls/grid/TableColume.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint16_t kGlobalIndexMarket = 0x5100;
constexpr std::uint16_t kVirtualCurrencyFamily = 0x8800;

// The fields of one record body, read only inside its size (a field past it reads as 0).
struct QuoteBodyReader {
    const std::uint8_t* body = nullptr;
    int size = 0;

    std::int32_t I32(std::size_t at) const
    {
        if (!body || static_cast<int>(at + 4) > size) return 0;
        return GetAnswerI32(body + at);
    }
    std::uint32_t U32(std::size_t at) const { return static_cast<std::uint32_t>(I32(at)); }
    double F64(std::size_t at) const
    {
        if (!body || static_cast<int>(at + 8) > size) return 0.0;
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = bits << 8 | body[at + static_cast<std::size_t>(i)];
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
};

std::int32_t HeadI32(const std::uint8_t* header, std::size_t recordOffset)
{
    return header ? GetAnswerI32(header + (recordOffset - kRealTimeHeaderAt)) : 0;
}

// A value beyond 32 bits can't be shown: it becomes 0, the placeholder.
std::int32_t ShownValue(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min()) return 0;
    return static_cast<std::int32_t>(v);
}

// D x D / N in 64 bits (N not 0).
std::int64_t InversePrice(std::int32_t d, std::int32_t n) { return static_cast<std::int64_t>(d) * d / n; }

int InverseDecimals(std::int32_t d, std::int32_t n)
{
    const std::int64_t whole = static_cast<std::int64_t>(d) / n;
    if (whole >= 10000) return 0;
    if (whole >= 1000) return 1;
    if (whole >= 100) return 2;
    if (whole >= 10) return 3;
    return 4;
}

// The marker takes the place of a leading sign, or goes in front.
std::string WithMarker(std::string text, char marker)
{
    if (!marker) return text;
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text[0] = marker;
    else
        text.insert(text.begin(), marker);
    return text;
}

std::string VolumeText(std::uint32_t v)
{
    if (v >= 100000000u) return plat::formatFixed(v / 100000000.0, 2) + "亿";
    if (v >= 100000u) return plat::formatFixed(v / 10000.0, 2) + "万";
    return std::to_string(v);
}

std::string FigureText(double v)
{
    if (v > 10000000.0) return plat::formatFixed(v / 100000000.0, 4) + "亿";
    if (v > 1000.0) return plat::formatFixed(v / 10000.0, 2) + "万";
    if (v == 0.0) return NoValueText();
    return plat::formatFixed(v, 0);
}

bool IsHitTestPriceColumn(std::uint16_t id)
{
    static constexpr std::uint16_t kPrices[] = {10048, 10049, 10053, 10054, 10055, 10056, 10059,
                                                10061, 10063, 10069, 10102, 10104, 10106, 10108,
                                                10110, 10112, 10114, 10116, 10118, 10120};
    for (std::uint16_t p : kPrices)
        if (p == id) return true;
    return false;
}

} // namespace

void AdjustDecimals(double value, int* decimals, int* multiplier)
{
    if (value >= 1.0 || value <= -1.0 || value == 0.0) return;
    int dec = 0;
    int mult = 1;
    for (int i = 0; i < 10; ++i) {
        value *= 10.0;
        if (std::fabs(value) >= 1.0) break;
        // Ten zeros would pass 32 bits: the multiplier stops at 10^9.
        if (mult <= std::numeric_limits<int>::max() / 10) mult *= 10;
        ++dec;
    }
    if (decimals) *decimals = dec + 4;
    if (multiplier) *multiplier = mult;
}

bool CKtGridTable::GetQuotePriceFormat(const CodeInfo* code, std::int32_t* unit, std::int16_t* decimals)
{
    if (!code || !WorkspaceHasFrame()) return false;
    if (unit) *unit = GetBourseUnitOfCode(code);
    // The code's own decimals: a yen pair shows three where its market's table gives four.
    if (decimals) *decimals = static_cast<std::int16_t>(GetPriceDecimals(code));
    return true;
}

double CKtGridTable::GetDisplayRate(std::string* symbol)
{
    if (symbol) symbol->clear();
    if ((requestInfo.market & 0xFF00) != kVirtualCurrencyFamily) return 0.0;
    const CKtExchangeRate* rates = GetExchangeRate();
    return rates ? rates->GetDisplayRate(symbol) : 0.0;
}

void CKtGridTable::FillRow(int row, StockUserInfo* stock, std::int32_t unit, std::int16_t decimals,
                           std::int32_t preClose, const std::uint8_t* body, const std::uint8_t* header,
                           const PushHighlight* record, std::uint16_t flags)
{
    if (!stock) return;
    LoadNegativeIndexMarket(stock->key.market, 1);
    FillQuoteRow(row, stock, unit, decimals, preClose, body, body, header, record, flags);
}

void CKtGridTable::FillQuoteRow(int row, StockUserInfo* stock, std::int32_t D, std::int16_t K, std::int32_t P,
                                const std::uint8_t* body, const std::uint8_t*, const std::uint8_t* header,
                                const PushHighlight* hl, std::uint16_t callerFlags)
{
    if (!stock || !body) return;
    const std::uint16_t flags = callerFlags | kCellByIndex;
    const QuoteBodyReader b{body, fillBodySize > 0 ? fillBodySize : RealTimeRecordSize(&stock->key)};
    const std::string code = stock->key.codeText();
    const std::uint16_t market = stock->key.market;
    const bool negative = IsInNegativeBlock(market);
    const bool forex = IsMarketCategory(market & 0xF000, kCategoryForex);
    const bool futures = (market & 0xF000) == kCategoryFutures;
    const bool foreignFutures = IsForeignFuturesMarket(&stock->key);
    const bool futuresLike = futures || foreignFutures;
    const bool globalIndex = market == kGlobalIndexMarket;
    // An index of the stock markets has no best prices: its record holds the market's breadth
    // where a share's holds them.
    const bool stockIndex = (market & 0xF000) == 0x1000 && !HasStockRecord(market);
    const bool virtualStock = (market & 0xFF00) == kVirtualCurrencyFamily;
    const bool virtualGrid = (requestInfo.market & 0xFF00) == kVirtualCurrencyFamily;
    const std::int32_t N = b.I32(forex ? kBodyLast : kBodyLast);
    const std::int32_t T = stock->preClose;
    const std::int32_t settlement = forex ? 0 : b.I32(kBodyPreSettlement);
    const std::int32_t R = settlement > 0 ? settlement : P;
    // A futures change is against the previous settlement: its prices rise and fall against
    // it too, so a price never shows the colour opposite to its change.
    const std::int32_t ref = futuresLike ? R : P;
    // A stock record keeps its lot in 16 bits behind the ask levels, a Hong Kong one in 32 there.
    const std::int32_t lot = HasStockRecord(market)                     ? std::int32_t(b.U32(kStockLotAt) & 0xFFFF)
                             : (market & 0xF000) == kCategoryHongKong ? b.I32(kStockLotAt)
                                                                       : b.I32(kBodyHandUnit);
    const std::int32_t H = lot == 0 ? 1 : lot;
    const BestQuoteFields best = BestQuoteFieldsOf(market);
    std::string symbol;
    const double rate = virtualGrid ? GetDisplayRate(&symbol) : 0.0;
    const double div = D == 0 ? 1.0 : static_cast<double>(D);

    auto value = [&](int col, std::int64_t v, std::int64_t ref, std::int32_t d, int dec) {
        SetCellText(row, col, ShownValue(v), ShownValue(ref), d, static_cast<std::int16_t>(dec), flags, hl);
    };
    auto empty = [&](int col) { value(col, 0, 0, 1, 0); };
    auto text = [&](int col, const std::string& t) { SetCellMarkupText(row, col, t, flags, hl); };
    auto converted = [&](int col, std::int32_t x) {
        const double u = x * rate / div;
        int dec = K;
        int mult = 1;
        AdjustDecimals(u, &dec, &mult);
        const double r = P * rate / div;
        const std::string s = FormatFixedDecimals(u, dec);
        text(col, WithMarker(s, r < u ? '+' : r > u ? '-' : 0));
    };
    auto price = [&](int col, std::int32_t x) {
        if (forex && rate != 0.0)
            converted(col, x);
        else
            value(col, x, ref, D, K);
    };
    std::string own;
    auto column = [&](std::uint16_t id) { return GetColumnValueText(id, code, market, own); };

    int col = column(quotecol::kArrow);
    if (col >= 0) {
        if (!own.empty()) text(col, own);
        else text(col, N > ref ? "+" : N < ref ? "-" : " ");
    }
    if ((col = column(quotecol::kPrice)) >= 0) {
        if (!own.empty()) {
            text(col, own);
        } else {
            if (forex && virtualGrid)
                if (CGridCell* cell = GetCell(row, col)) cell->secondText = symbol;
            price(col, N);
        }
    }
    struct Side {
        std::uint16_t id;
        std::size_t forexAt;
        std::size_t at;
    };
    for (const Side side : {Side{10055, kForexBid, best.bidPrice}, Side{10056, kForexAsk, best.askPrice}}) {
        if ((col = column(side.id)) < 0) continue;
        if (!own.empty()) text(col, own);
        else if (forex) price(col, b.I32(side.forexAt));
        else if (globalIndex || stockIndex) empty(col);
        else value(col, b.I32(side.at), ref, D, K);
    }
    for (const Side side : {Side{10160, 0, best.bidVolume}, Side{10161, 0, best.askVolume}}) {
        if ((col = column(side.id)) < 0) continue;
        if (!own.empty()) text(col, own);
        else if (forex || globalIndex || stockIndex) empty(col);
        else value(col, b.I32(side.at), 0, H, 0);
    }
    if ((col = column(quotecol::kChangePercent)) >= 0) {
        if (N == ref) text(col, "0.00");
        else if (!own.empty()) text(col, own);
        else if (futuresLike) {
            if (P > 0) value(col, N == 0 ? 0 : (static_cast<std::int64_t>(N) - R) * 100, 0, R, 2);
            else value(col, 0, 0, 0, 2);
        } else {
            const bool have = (negative && !forex) ? P != 0 : P > 0;
            if (have) value(col, N == 0 ? 0 : (static_cast<std::int64_t>(N) - P) * 100, 0, P, 2);
            else value(col, 0, 0, 0, 2);
        }
    }
    if ((col = column(quotecol::kChange)) >= 0) {
        if (N == ref) text(col, K > 0 ? "0." + std::string(static_cast<std::size_t>(K), '0') : "0");
        else if (!own.empty()) text(col, own);
        else if (futuresLike) {
            if (R > 0) value(col, N == 0 ? 0 : static_cast<std::int64_t>(N) - R, 0, D, K);
            else value(col, 0, 0, 0, 0);
        } else if (forex) {
            if (P > 0 && rate == 0.0) {
                value(col, N == 0 ? 0 : static_cast<std::int64_t>(N) - P, 0, D, K);
            } else if (P > 0) {
                const double u = N == 0 ? 0.0 : (static_cast<double>(N) - P) * rate / div;
                int dec = K;
                int mult = 1;
                AdjustDecimals(u, &dec, &mult);
                text(col, WithMarker(FormatFixedDecimals(u, dec), u > 0 ? '+' : u < 0 ? '-' : 0));
            } else {
                value(col, 0, 0, 0, 0);
            }
        } else {
            const bool have = negative ? P != 0 : P > 0;
            if (have) value(col, N == 0 ? 0 : static_cast<std::int64_t>(N) - P, 0, D, K);
            else value(col, 0, 0, 0, 0);
        }
    }
    for (const Side side : {Side{10053, 0, kBodyHigh}, Side{10054, 0, kBodyLow}, Side{10048, 0, kBodyOpen}}) {
        if ((col = column(side.id)) < 0) continue;
        if (!own.empty()) text(col, own);
        else price(col, b.I32(side.at));
    }
    if ((col = column(10180)) >= 0) {
        if (!own.empty()) text(col, own);
        else if (futuresLike) value(col, settlement, settlement, D, K);
        else empty(col);
    }
    if ((col = column(quotecol::kPreClose)) >= 0) {
        // The previous close is its own reference: no colour.
        if (!own.empty()) text(col, own);
        else if (forex && rate != 0.0) converted(col, T);
        else value(col, T, P, D, K);
    }
    if ((col = column(10173)) >= 0) {
        if (!own.empty()) text(col, own);
        else empty(col);
    }
    if ((col = column(10171)) >= 0) {
        const std::uint32_t V = b.U32(kBodyTotalVolume);
        if (!own.empty()) text(col, own);
        else if (forex || V == 0) empty(col);
        else text(col, VolumeText(V));
    }
    if ((col = column(10172)) >= 0) {
        if (!own.empty()) text(col, own);
        else if (forex) empty(col);
        else value(col, b.I32(kBodyOpenInterest), 0, 1, 0);
    }
    if ((col = column(10182)) >= 0) {
        if (!own.empty()) text(col, own);
        else if (forex) empty(col);
        else value(col, static_cast<std::int64_t>(b.I32(kBodyOpenInterest)) - b.I32(kBodyPreOpenInterest), 0, 1, 0);
    }
    const std::int32_t current = HeadI32(header, kHeadCurrentVolumeAt);
    if ((col = column(10052)) >= 0) {
        if (!own.empty()) text(col, own);
        else if (forex) empty(col);
        else value(col, current, 0, H, 0);
    }
    if ((col = column(10175)) >= 0) {
        if (!own.empty()) text(col, own);
        else if (forex) empty(col);
        else value(col, static_cast<std::int64_t>(current) * 100, 0, H, 0);
    }
    if ((col = column(10077)) >= 0) {
        if (!own.empty()) {
            text(col, own);
        } else if (N == 0) {
            value(col, 0, P, D, K);
        } else if (forex && rate != 0.0) {
            const double u = 1.0 / (N * rate / div);
            const double r = P != 0 ? 1.0 / (P * rate / div) : u;
            int dec = K;
            int mult = 1;
            AdjustDecimals(u, &dec, &mult);
            text(col, WithMarker(FormatFixedDecimals(u, dec), r < u ? '+' : r > u ? '-' : 0));
        } else {
            // The inverse is marked against the inverse of the previous close, none without one.
            const std::int64_t v = InversePrice(D, N);
            const std::int64_t ref = P != 0 ? InversePrice(D, P) : v;
            const std::int32_t shown = ShownValue(v);
            value(col, shown, shown == 0 ? 0 : (ShownValue(ref) == 0 ? shown : ref), D,
                  forex ? InverseDecimals(D, N) : K);
        }
    }
    if ((col = column(10070)) >= 0) {
        const std::int64_t range = (static_cast<std::int64_t>(b.I32(kBodyHigh)) - b.I32(kBodyLow)) * 100;
        if (!own.empty()) text(col, own);
        else if (futures) value(col, P != 0 ? range : 0, 0, R, 2);
        else if (forex) value(col, P > 0 && T > 0 ? range : 0, 0, P > 0 && T > 0 ? T : 0, 2);
        else value(col, P != 0 ? range : 0, 0, P != 0 ? P : 0, 2);
    }
    for (int i = 0; i < 4; ++i) {
        if ((col = column(static_cast<std::uint16_t>(10084 + i))) < 0) continue;
        if (!virtualStock) {
            text(col, NoValueText());
            continue;
        }
        if (!own.empty()) {
            text(col, own);
            continue;
        }
        double v = b.F64(kForexFigures + 8 * static_cast<std::size_t>(i));
        if ((i == 1 || i == 3) && rate > 0.0) v *= rate;
        text(col, FigureText(v));
    }
    if ((col = column(quotecol::kCode)) >= 0) {
        std::string codeText;
        if (CPublicData* data = GetPublicData()) data->GetCodeText(codeText, &stock->key);
        text(col, codeText);
    }
    if ((col = column(quotecol::kName)) >= 0) text(col, stock->GetName());
}

bool CKtGridTable::HitTestCell(void*, int x, int y, StockPriceAtPoint* result)
{
    if (!result) return false;
    const CCellID cell = geometry.GetCellFromPt(x, y, true);
    int col = cell.col;
    const qzTableColume* column = col >= 0 ? reinterpret_cast<qzTableColume*>(GetItemData(0, col)) : nullptr;
    if (!column || !IsHitTestPriceColumn(column->columnId)) {
        int index = -1;
        FindColumnById(quotecol::kPrice, &index);
        col = index;
    }
    if (col < 0 || cell.row < 0) return false;
    const std::string shown = GetDisplayText(cell.row, col);
    if (shown.empty()) return false;
    const char* at = shown.c_str();
    if (*at == '+' || *at == '-' || *at == ' ') ++at;
    const float priceValue = static_cast<float>(plat::atofC(at));
    StockUserInfo* stock = GetRowCodeItem(cell.row);
    if (!stock) return false;
    *result = StockPriceAtPoint{};
    result->code = stock->key;
    const std::string name = plat::toGbk(stock->name);
    std::memcpy(result->name, name.data(), std::min(name.size(), sizeof result->name));
    std::memcpy(result->pinyin, stock->pinyin, sizeof result->pinyin);
    result->preClose = stock->preClose;
    result->volumeBase = stock->volumeBase;
    result->price = priceValue;
    return true;
}

namespace {

enum class RescaleKind { Price, Change, Inverse, Amount };

struct RescaleColumn {
    std::uint16_t id;
    RescaleKind kind;
    bool highlight;
};

constexpr RescaleColumn kRescaleColumns[] = {
    {10049, RescaleKind::Price, false},  {10055, RescaleKind::Price, true},   {10056, RescaleKind::Price, true},
    {10050, RescaleKind::Change, false}, {10053, RescaleKind::Price, true},   {10054, RescaleKind::Price, true},
    {10048, RescaleKind::Price, true},   {10180, RescaleKind::Price, true},   {10059, RescaleKind::Price, true},
    {10173, RescaleKind::Price, true},   {10077, RescaleKind::Inverse, true}, {10085, RescaleKind::Amount, true},
    {10087, RescaleKind::Amount, true},
};

constexpr std::uint16_t kRescaleFlags = 0x3C;

// The number at the start of a shown text; false when the text holds none.
bool ReadShownNumber(const std::string& text, bool dropMarker, double* out)
{
    const char* at = text.c_str();
    while (*at == ' ') ++at;
    if (dropMarker && (*at == '+' || *at == '-')) ++at;
    char* end = nullptr;
    const double v = plat::strtodC(at, &end);
    if (end == at) return false;
    *out = v;
    return true;
}

bool EndsWith(const std::string& text, const char* tail)
{
    const std::size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

} // namespace

void CKtGridTable::RescalePriceCells(double ratio)
{
    if (!(ratio > 0.0)) return;
    if (!WorkspaceHasFrame()) return;
    if ((requestInfo.market & 0xFF00) != kVirtualCurrencyFamily) return;
    CPublicData* data = GetPublicData();
    const PushHighlight* highlight = data ? data->GetPushHighlight() : nullptr;
    // The markers follow the row fill: against the previous close at the display rate now in force.
    const double rate = GetDisplayRate(nullptr);

    const int first = geometry.GetTopleftNonFixedCell().row;
    int last = GetVisibleNonFixedCellRange().maxRow;
    if (displayOptions.HasColumnSets()) last *= displayOptions.VisibleSetCount();
    for (int row = first; row >= 0 && row <= last; ++row) {
        StockUserInfo* stock = GetRowCodeItem(row);
        if (!stock) continue;
        std::int32_t unit = 0;
        std::int16_t decimals = 0;
        if (!GetQuotePriceFormat(&stock->key, &unit, &decimals)) continue;
        const double div = unit == 0 ? 1.0 : static_cast<double>(unit);
        const double preClose = stock->preClose * rate / div;
        const std::string code = stock->key.codeText();
        for (const RescaleColumn& c : kRescaleColumns) {
            std::string scratch;
            const int col = GetColumnValueText(c.id, code, stock->key.market, scratch);
            if (col == -1) continue;
            const std::string shown = GetItemText(row, col);
            double number = 0.0;
            // A cell without a number (placeholder, empty, override text) was never quoted: left as it is.
            if (!ReadShownNumber(shown, c.kind == RescaleKind::Price || c.kind == RescaleKind::Inverse, &number))
                continue;
            const PushHighlight* record = c.highlight ? highlight : nullptr;
            if (c.kind == RescaleKind::Amount) {
                double v = number * ratio;
                if (EndsWith(shown, "亿")) v *= 100000000.0;
                else if (EndsWith(shown, "万")) v *= 10000.0;
                SetCellMarkupText(row, col, FigureText(v), kRescaleFlags, record);
                continue;
            }
            const double v = c.kind == RescaleKind::Inverse ? number / ratio : number * ratio;
            int dec = decimals;
            int mult = 1;
            AdjustDecimals(v, &dec, &mult);
            double reference = 0.0;
            if (c.kind == RescaleKind::Price) reference = preClose;
            else if (c.kind == RescaleKind::Inverse) reference = preClose != 0.0 ? 1.0 / preClose : v;
            const std::string rescaled = plat::formatFixed(v, dec);
            const char marker = v > reference ? '+' : v < reference ? '-' : 0;
            SetCellMarkupText(row, col, WithMarker(rescaled, marker), kRescaleFlags, record);
        }
    }
}
