#include "chart/right/DrawRHKTableQuote.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/objects/KtRequest.h"
#include "chart/right/RightTableText.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/HKStaticData.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "host/StockProvider.h"
#include "platform/paint/PaintConstants.h"
#include "host/PaneHost.h"

namespace {

using namespace quote_answer;

constexpr std::uint16_t kStaticAnswer = 0x0609;
// The warrant's exercise price in its static record.
constexpr int kStaticExerciseAt = 128;

bool ReadBoth(const std::uint8_t* p, int length, int otherAt, int recordAt, QuoteOtherData& other,
              KtHKStockRealTime& rec)
{
    return ReadQuoteOtherData(p, length, otherAt, other) && ReadHKStockRealTime(p, length, recordAt, rec);
}

float StaticFloat(const CodeInfo& code, int at)
{
    int length = 0;
    const std::uint8_t* record = GetHKStaticRecord(&code, &length);
    if (!record || length < at + 4)
        return 0.0f;
    float f = 0.0f;
    std::memcpy(&f, record + at, 4);
    return f;
}

}  // namespace

bool TakeHKAnswer(CDrawRTable& table, const CommEventRecord* record, const HKQuoteApply& apply,
                  const HKStaticApply& onStatic)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    StockUserInfo* stock = table.GetStock();
    if (!p || !stock || !IsCurrentReply(p, length))
        return false;
    const bool history = table.HasStyle(kRTableHistory) != 0;
    KtHKStockRealTime rec;
    QuoteOtherData other;
    if (IsReplyType(p, length, 0)) {
        const std::uint8_t* item = nullptr;
        if (history || table.FindReplyItem(p, length, &item, stock, nullptr) < 0 || !item)
            return false;
        const int at = int(item - p);
        if (ReadBoth(p, length, at + kItemOtherAt, at + kItemRecordAt, other, rec))
            apply(rec, other);
        return true;
    }
    if (length < kRequestHeaderSize || !table.IsReplyForStock(p, length, stock))
        return false;
    switch (righttext::ReadU16(p)) {
    case 0x0201: {
        if (history || std::int16_t(righttext::ReadU16(p + kRequestCountAt)) < 1)
            return false;
        if (length >= kListItemAt + 8) {
            const CodeInfo code = CodeInfo::fromBytes(p + kListItemAt);
            if (RealTimeRecordSize(&code) == KtHKStockRealTime::kSize &&
                ReadBoth(p, length, kListItemAt + kItemOtherAt, kListItemAt + kItemRecordAt, other, rec))
                apply(rec, other);
        }
        return true;
    }
    case 0x0301:
    case 0x0E06:
        if (history)
            return false;
        if (ReadTrendOtherData(p, length, other) && ReadHKStockRealTime(p, length, kTrendRecordAt, rec))
            apply(rec, other);
        return true;
    case 0x0305:
        if (history)
            return false;
        if (ReadBoth(p, length, kTickOtherAt, kTickRecordAt, other, rec))
            apply(rec, other);
        return true;
    case kStaticAnswer:
        if (onStatic && !history)
            onStatic(p, length);
        return true;
    default:
        return true;
    }
}

std::string HKSizeText(std::uint32_t v)
{
    char text[48];
    if (v == 0)
        return NoValueText();
    if (v >= 1000001)
        std::snprintf(text, sizeof text, "+%.2fM", double(v) / 1000000.0);
    else if (v <= 1000)
        std::snprintf(text, sizeof text, "+%u", v);
    else
        std::snprintf(text, sizeof text, "+%.2fK", double(v) / 1000.0);
    return text;
}

bool HKPriceScale(CDrawRTable& table, int* unit, int* decimals)
{
    StockUserInfo* stock = table.GetStock();
    PaneHost* view = table.GetView();
    if (!stock || !view || !view->GetStockManager())
        return false;
    *unit = GetPriceUnit(&stock->key);
    *decimals = GetPriceDecimals(&stock->key);
    return true;
}

void StoreHKLotSize(const CodeInfo& code, std::int32_t lot) { SetHKStaticEntry(&code, lot == 0 ? 1 : lot); }

CDrawRHKTableQuote::CDrawRHKTableQuote(const plat::Rect& rect, std::uint32_t kind) : CDrawRTable(rect), m_nKind(kind)
{
    SetHelpID(kHelpText);
    CPublicData* data = GetPublicData();
    m_dwStyle = data && data->TestStyleFlag(0x84) ? 0x10009000u : 0x10009400u;
}

void CDrawRHKTableQuote::BuildCells(PaneHost* view)
{
    const ColorProperty* fixed = righttext::Colour("固定文本");
    CGridLineArray columns;
    columns.Add(GridLineInfo(0, "", 0x0300, plat::DT_CENTER, nullptr, nullptr));
    struct Row {
        const char* title;
        std::uint16_t flags;
        const char* colour;
    };
    const bool stock = m_nKind == kKindStock;
    const Row rows[kRows] = {
        {"开盘价", 0x4A00, nullptr},    {"最高价", 0x4A00, nullptr},   {"最低价", 0x4A00, nullptr},
        {"昨收价", 0x4A00, nullptr},    {"按盘价", 0x4A00, nullptr},   {"涨跌", 0x6A00, nullptr},
        {"幅度", 0x8A00, nullptr},      {"成交股数", 0x8A00, nullptr}, {"成交金额", 0x8A00, "成交额"},
        {"交易宗数", 0x8A00, nullptr},  {"交易单位", 0x8A00, nullptr}, {"平衡价格", 0x4A00, nullptr},
        {"平衡成交", 0x0A00, nullptr},  {stock ? "市盈率" : " 溢价 %", 0x8A00, nullptr},
        {stock ? "周息率%" : "认股价", 0x8A00, nullptr}, {"加权均价", 0x8A00, nullptr},
        {"买价差", 0x8A00, nullptr},    {"卖价差", 0x8A00, nullptr},
    };
    CGridLineArray list;
    for (const Row& row : rows)
        list.Add(GridLineInfo(0, row.title, row.flags, plat::DT_RIGHT, fixed, righttext::Colour(row.colour)));
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    FillCells(0, 1, kRows, 1, font, plat::PS_INSIDEFRAME, 1, 1, righttext::Colour("横线"), righttext::Colour("竖线"), columns, list, view);
    m_nDataRows = kRows;
}

void CDrawRHKTableQuote::UpdateData(const StockUserInfo* records, int count, PaneHost* view)
{
    CDrawRTable::UpdateData(records, count, view);
    if (!records)
        return;
    const int lot = GetHKHandSize(&records->key);
    if (lot > 0)
        SetCellText(0, kLotRow, " " + std::to_string(lot));
}

void CDrawRHKTableQuote::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    const bool repaint =
        TakeHKAnswer(*this, record, [&](const KtHKStockRealTime& rec, const QuoteOtherData& other) {
            ApplyQuote(rec, other, nullptr);
        });
    if (repaint)
        RepaintWhole(view);
}

void CDrawRHKTableQuote::ApplyQuote(const KtHKStockRealTime& r, const QuoteOtherData& other, plat::Dc* dc)
{
    StockUserInfo* stock = GetStock();
    int P = 1, D = 0;
    if (!stock || !HKPriceScale(*this, &P, &D))
        return;
    const std::int32_t close = stock->preClose;
    auto put = [&](int row, const std::string& text) { SetCellText(0, row, text, dc); };
    auto price = [&](std::int32_t v) { return righttext::LongText(v, close, P, D); };
    put(0, price(r.open));
    put(1, price(r.high));
    put(2, price(r.low));
    put(3, righttext::LongText(close, close, P, D));
    put(4, price(r.nominal));
    const bool known = r.nominal > 0 && close > 0;
    put(5, known ? righttext::LongText(r.nominal - close, 0, P, D) : NoValueText());
    put(6, known ? righttext::DoubleText(double(r.nominal - close) * 100.0 / close, 0, 1, 2, kFmtPercent) : NoValueText());
    put(7, HKSizeText(r.volume));
    char text[64];
    if (r.turnover > 1000000.0f)
        std::snprintf(text, sizeof text, "%.2fM", double(r.turnover) / 1000000.0);
    else if (r.turnover > 1000.0f)
        std::snprintf(text, sizeof text, "%.2fK", double(r.turnover) / 1000.0);
    else
        std::snprintf(text, sizeof text, "%.0f", double(r.turnover));
    put(8, r.turnover == 0.0f ? NoValueText() : std::string(text));
    // No field carries the number of trades.
    put(9, NoValueText());
    StoreHKLotSize(stock->key, r.lotSize);
    put(kLotRow, " " + std::to_string(r.lotSize));
    put(11, price(r.iep));
    put(12, HKSizeText(std::uint32_t(r.iev)));
    if (m_nKind == kKindStock) {
        put(13, righttext::DoubleText(double(other.tradeCount), 0, 100, 2));  // the price-earnings ratio x 100 at byte 20
        put(14, righttext::LongText(r.yield, 0, P, D, kFmtNoPlus | kFmtNoMinus));
    } else {
        put(13, price(r.yield));
        put(14, righttext::DoubleText(double(StaticFloat(stock->key, kStaticExerciseAt)), 0, 1, D, kFmtNoPlus | kFmtNoMinus));
    }
    if (r.volume != 0) {
        const double average = double(r.turnover) * P / r.volume;
        std::string out = righttext::DoubleText(double(r.turnover) / r.volume, 0, 1, D, kFmtNoPlus | kFmtNoMinus);
        if (!out.empty() && out != NoValueText())
            out[0] = average > close ? '+' : average < close ? '-' : ' ';
        put(15, out);
    } else {
        put(15, price(r.nominal));
    }
    std::string spread;
    FormatUIntValue(other.insideVolume, close, P, std::int16_t(D), spread, 0);
    put(16, spread);
    FormatUIntValue(other.outsideVolume, close, P, std::int16_t(D), spread, 0);
    put(17, spread);
}
