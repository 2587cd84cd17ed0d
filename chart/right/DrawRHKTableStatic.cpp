#include "chart/right/DrawRHKTableStatic.h"

#include <cstdio>
#include <cstring>

#include "chart/right/DrawRHKTableQuote.h"
#include "chart/right/RightTableText.h"
#include "common/DateHelpers.h"
#include "common/instruments/HKStaticData.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/paint/PaintConstants.h"
#include "host/PaneHost.h"

namespace {

// The warrant's implied volatility x 1000 in its static record.
constexpr int kStaticVolatilityAt = 132;

float ReadF32(const std::uint8_t* p)
{
    float f = 0.0f;
    std::memcpy(&f, p, 4);
    return f;
}

std::string Ratio(std::int32_t v) { return righttext::LongText(v, 0, 1000, 3); }

std::string UIntText(const CKtDrawObj& table, std::uint32_t v, std::int32_t divisor)
{
    std::string out;
    table.FormatUIntValue(v, 0, divisor, 0, out, 0);
    return out;
}

std::string TickPair(double first, double second)
{
    char text[64];
    std::snprintf(text, sizeof text, " %.3f/%.3f", first, second);
    return text;
}

// The request of the table for its instrument, as 0x0609.
std::uint8_t* StaticRequest(std::uint8_t* packet)
{
    if (packet)
        righttext::PutU16(packet, CDrawRHKTableStatic::kRequestType);
    return packet;
}

}  // namespace

// --- the static data page ---

CDrawRHKTableStatic::CDrawRHKTableStatic(const plat::Rect& rect, std::uint32_t) : CDrawRTable(rect)
{
    AddStyle(0x10009000);
    SetHelpID(kHelpText);
}

void CDrawRHKTableStatic::BuildCells(PaneHost* view)
{
    const ColorProperty* fixed = righttext::Colour("固定文本");
    CGridLineArray columns;
    columns.Add(GridLineInfo(0, "", 0x0300, plat::DT_CENTER, nullptr, nullptr));
    static const struct {
        const char* title;
        std::uint16_t flags;
    } kRows[10] = {{"振幅（%）", 0x8A00},  {"历史波幅（%）", 0x8A00}, {"一个月最高", 0x4A00}, {"一个月最低", 0x4A00},
                   {"股数/宗数", 0x4A00},  {"  20天均值", 0x4A00},   {"  50天均值", 0x4A00}, {"  52周最高", 0x4A00},
                   {"  52周最低", 0x4A00}, {"  金额/宗数", 0x4A00}};
    CGridLineArray rows;
    for (const auto& row : kRows)
        rows.Add(GridLineInfo(0, row.title, row.flags, plat::DT_RIGHT, fixed, nullptr));
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    FillCells(0, 1, 5, 2, font, plat::PS_INSIDEFRAME, 1, 1, righttext::Colour("横线"), righttext::Colour("竖线"), columns, rows, view);
    m_nDataRows = 10;
}

std::uint8_t* CDrawRHKTableStatic::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                                  int reserved, std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    return StaticRequest(CDrawRTable::GetRequestData(stock, serial, outLength, type, reserved, nullptr, nullptr));
}

void CDrawRHKTableStatic::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    const bool repaint = TakeHKAnswer(
        *this, record,
        [&](const KtHKStockRealTime& rec, const QuoteOtherData& head) { ApplyQuote(rec, head, nullptr); },
        [&](const std::uint8_t* p, int length) { ApplyStaticData(p, length, nullptr); });
    if (repaint)
        RepaintWhole(view);
}

void CDrawRHKTableStatic::ApplyQuote(const KtHKStockRealTime& r, const QuoteOtherData&, plat::Dc* dc)
{
    int P = 1, D = 0;
    if (!HKPriceScale(*this, &P, &D))
        return;
    SetCellText(0, 0, righttext::LongText((r.high - r.low) * 100, 0, r.low, 3), dc);
    SetCellText(0, 4, UIntText(*this, r.volume, 1), dc);
    SetCellText(0, 9, righttext::DoubleText(double(r.turnover), 0, 1, 0), dc);
}

void CDrawRHKTableStatic::ApplyStaticData(const std::uint8_t* p, int length, plat::Dc* dc)
{
    int P = 1, D = 0;
    HKStaticDataAnswer a;
    if (!ReadHKStaticDataAnswer(p, length, a) || !HKPriceScale(*this, &P, &D))
        return;
    auto priceS = [&](std::int32_t v) { return righttext::LongText(v, a.reference, P, D); };
    SetCellText(0, 1, Ratio(a.volatility), dc);
    SetCellText(0, 5, priceS(a.averages[1]), dc);
    SetCellText(0, 6, priceS(a.averages[2]), dc);
    SetCellText(0, 2, priceS(a.monthHigh), dc);
    SetCellText(0, 3, priceS(a.monthLow), dc);
    SetCellText(0, 7, priceS(a.yearHigh), dc);
    SetCellText(0, 8, priceS(a.yearLow), dc);
}

// --- the value table ---

CDrawRHKValue::CDrawRHKValue(const plat::Rect& rect) : CDrawRTable(rect) { AddStyle(0x10000000); }

void CDrawRHKValue::BuildCells(PaneHost* view, std::uint32_t kind)
{
    m_nKind = kind;
    const bool stock = kind == 1;
    const ColorProperty* fixed = righttext::Colour("固定文本");
    CGridLineArray columns;
    columns.Add(GridLineInfo(0, "", 0x0300, plat::DT_RIGHT, nullptr, nullptr));
    const struct {
        const char* title;
        std::uint16_t flags;
        const char* colour;
    } rowSpecs[kRows] = {
        {"交易单位", 0x4A00, nullptr},
        {"交易币种", 0x8A00, nullptr},
        {"买卖差价", 0x4A00, nullptr},
        {"振幅(%)", 0x8A00, nullptr},
        {"历史波幅(%)", 0x8A00, nullptr},
        {stock ? "预期市盈率" : "引申波幅(%)", std::uint16_t(stock ? 0x4A00 : 0x8A00), nullptr},
        {stock ? "预期周息率" : "控股比率", 0x4A00, nullptr},
        {stock ? "股价拆让率" : "有效控股比率", 0x4A00, nullptr},
        {"成交金额", 0x0A00, "成交额"},
        {"交易宗数", 0x0A00, nullptr},
        {"分钟均量", 0x0A00, nullptr},
        {"分钟均额", 0x4A00, nullptr},
        {"股数/宗数", 0x4A00, nullptr},
        {"金额/宗数", 0x4A00, nullptr},
        {"10天均价", 0x4A00, nullptr},
        {"20天均价", 0x4A00, nullptr},
        {"50天均价", 0x4A00, nullptr},
        {"月最高", 0x4A00, nullptr},
        {"月最低", 0x4A00, nullptr},
        {"52周最高", 0x4A00, nullptr},
        {"52周最低", 0x4A00, nullptr},
    };
    CGridLineArray rows;
    for (const auto& row : rowSpecs)
        rows.Add(GridLineInfo(0, row.title, row.flags, plat::DT_RIGHT, fixed, righttext::Colour(row.colour)));
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    if (data && data->TestStyleFlag(0x84))
        FillCells(0, 1, 10, 2, font, plat::PS_INSIDEFRAME, 1, 1, righttext::Colour("横线"), righttext::Colour("竖线"), columns, rows, view);
    else
        FillCells(0, 1, kRows, 1, font, plat::PS_INSIDEFRAME, 1, 1, righttext::Colour("横线"), righttext::Colour("竖线"), columns, rows, view);
    m_nDataRows = kRows;
}

std::uint8_t* CDrawRHKValue::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                            int reserved, std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    return StaticRequest(CDrawRTable::GetRequestData(stock, serial, outLength, type, reserved, nullptr, nullptr));
}

void CDrawRHKValue::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    if (TakeHKAnswer(
            *this, record,
            [&](const KtHKStockRealTime& rec, const QuoteOtherData& head) { ApplyQuote(rec, head, nullptr); },
            [&](const std::uint8_t* p, int length) { ApplyStaticData(p, length, nullptr); }))
        RepaintWhole(view);
}

void CDrawRHKValue::ApplyQuote(const KtHKStockRealTime& r, const QuoteOtherData& head, plat::Dc* dc)
{
    StockUserInfo* stock = GetStock();
    int P = 1, D = 0;
    if (!stock || !HKPriceScale(*this, &P, &D))
        return;
    const int market = stock->key.market;
    StoreHKLotSize(stock->key, r.lotSize);
    SetCellText(0, 0, " " + std::to_string(r.lotSize), dc);
    SetCellText(0, 2,
                TickPair(GetPriceTick(float(r.bid) / float(P), market), GetPriceTick(float(r.ask) / float(P), market)),
                dc);
    SetCellText(0, 3, righttext::DoubleText(double(r.high - r.low) * 100.0, 0, r.low, 2), dc);
    SetCellText(0, 8, righttext::DoubleText(double(r.turnover), 0, P, D), dc);
    // Row 9 keeps the static answer's number of trades: the record carries none.
    SetCellText(0, 10, UIntText(*this, r.volume, head.minuteIndex), dc);
    SetCellText(0, 11, righttext::DoubleText(double(r.turnover), 0, head.minuteIndex * P, D), dc);
    SetCellText(0, 12, UIntText(*this, r.volume, 1), dc);
    SetCellText(0, 13, righttext::DoubleText(double(r.turnover), 0, 1, 0), dc);
}

void CDrawRHKValue::ApplyStaticData(const std::uint8_t* p, int length, plat::Dc* dc)
{
    StockUserInfo* stock = GetStock();
    int P = 1, D = 0;
    HKStaticDataAnswer a;
    if (!ReadHKStaticDataAnswer(p, length, a) || !stock || !HKPriceScale(*this, &P, &D))
        return;
    const int market = stock->key.market;
    SetCellText(0, 0, " " + std::to_string(GetHKHandSize(&stock->key)), dc);
    SetCellText(0, 1, " HKD()", dc);
    const double tick = GetPriceTick(float(a.reference) / float(P), market);
    SetCellText(0, 2, TickPair(tick, tick), dc);
    SetCellText(0, 3, "", dc);
    SetCellText(0, 4, Ratio(a.volatility), dc);
    if (m_nKind == 1) {
        SetCellText(0, 5, Ratio(a.ratios[0]), dc);
    } else {
        int staticLength = 0;
        const std::uint8_t* record = GetHKStaticRecord(&stock->key, &staticLength);
        const double implied =
            record && staticLength >= kStaticVolatilityAt + 4 ? ReadF32(record + kStaticVolatilityAt) : 0.0;
        SetCellText(0, 5, righttext::DoubleText(implied, 0, 1000, 3), dc);
    }
    SetCellText(0, 6, Ratio(a.ratios[1]), dc);
    SetCellText(0, 7, Ratio(a.ratios[2]), dc);
    const double turnover = double(a.turnover);
    SetCellText(0, 8, righttext::DoubleText(turnover, 0, P, D), dc);
    SetCellText(0, 9, righttext::LongText(a.trades, 0, 1, 0), dc);
    SetCellText(0, 10, UIntText(*this, a.volume, a.minutes), dc);
    SetCellText(0, 11, righttext::DoubleText(turnover, 0, a.minutes * P, 0), dc);
    SetCellText(0, 12, UIntText(*this, a.volume, a.trades), dc);
    SetCellText(0, 13, righttext::DoubleText(turnover, 0, a.trades, 0), dc);
    const std::int32_t prices[7] = {a.averages[0], a.averages[1], a.averages[2], a.monthHigh,
                                    a.monthLow,    a.yearHigh,    a.yearLow};
    for (int i = 0; i < 7; ++i)
        SetCellText(0, 14 + i, righttext::LongText(prices[i], a.reference, P, D), dc);
}

bool CDrawRHKValue::OnMouseWheel(std::uint32_t, short delta, int x, int y)
{
    if (!m_rect.contains(plat::Point{x, y}))
        return false;
    const std::uint32_t key = delta > 0 ? 38 : 40;
    for (int n = std::abs(int(delta)) / 120; n > 0; --n)
        OnToolKey(key, 1, 0, m_pView);
    return true;
}

int CDrawRHKValue::OnToolKey(std::uint32_t key, std::uint32_t, std::uint32_t, PaneHost* view)
{
    if (m_cells.empty() || m_nDataRows <= 0 || m_nFirstColumn < 0 || m_nFirstRow < 0)
        return 0;
    const int r = m_nFirstRow;
    const int R = m_nRowsPerBlock;
    const bool blocks = m_nBlocks >= 2;
    int next = r;
    switch (key) {
    case 37:
        if (blocks && r - R >= 0)
            next = r - R;
        break;
    case 38:
        if (r - 1 >= 0)
            next = r - 1;
        break;
    case 39:
        if (blocks) {
            next = r + R;
            if (next > m_nDataRows && R > 0)
                next %= R;
        }
        break;
    case 40:
        if (r + 1 < m_nDataRows)
            next = r + 1;
        break;
    default:
        break;
    }
    if (next == r)
        return 0;
    GetCellRect(m_nFirstColumn, m_nFirstRow, &m_rectSaved);
    if (view)
        view->InvalidateObject(this);
    SetFirstVisible(view, m_nFirstColumn, next);
    RepaintWhole(view);
    return 1;
}
