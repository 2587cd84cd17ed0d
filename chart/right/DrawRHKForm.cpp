#include "chart/right/DrawRHKForm.h"

#include <cmath>
#include <cstdio>

#include "chart/right/DrawRHKTableQuote.h"
#include "chart/right/RightTableText.h"
#include "common/DateHelpers.h"
#include "common/instruments/HKStaticData.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/paint/PaintConstants.h"
#include "host/PaneHost.h"

namespace {

double RoundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// The price step at a price, in price units (truncated as the step table's floats give it).
std::int32_t StepAt(std::int32_t price, int unit, std::uint16_t market)
{
    return std::int32_t(GetPriceTick(float(price) / float(unit), market) * float(unit));
}

}  // namespace

CDrawRHKForm::CDrawRHKForm(const plat::Rect& rect) : CDrawRStockForm(rect, kKindStock)
{
    m_dwStyle = 0x9C00;
}

void CDrawRHKForm::BuildCells(PaneHost* view)
{
    const ColorProperty* fixed = righttext::Colour("固定文本");
    CGridLineArray columns;
    columns.Add(GridLineInfo(0, "12345", 0x0300, plat::DT_CENTER, fixed, nullptr));
    CGridLineArray lines;
    auto add = [&](const char* title, std::uint16_t flags, const char* colour = nullptr) {
        lines.Add(GridLineInfo(0, title, flags, plat::DT_RIGHT, fixed, righttext::Colour(colour)));
    };
    add("委比", 0x8A00);
    for (const char* title : {"卖⑤", "卖④", "卖③", "卖②", "卖①"})
        add(title, 0x4A00);
    for (const char* title : {"买①", "买②", "买③", "买④", "买⑤"})
        add(title, 0x4A00);
    add("成交", 0x4A00);
    add("涨跌", 0x6A00);
    add("幅度", 0x8A00);
    add("总量", 0x0A00, "总手;手数");
    add("现量", 0x0A00, "现手;总手;总持");
    add("IEP", 0x0A00, "上涨");
    add(" 委差", 0x8A00);
    for (int i = 0; i < 10; ++i)
        add("", 0x0A00, "现手;总手;总持");
    add(" 均价", 0x4A00);
    add(" 开盘", 0x4A00);
    add(" 最高", 0x4A00);
    add(" 最低", 0x4A00);
    add(" 量比", 0x0A00, "现手;总手;总持");
    add(" IEV", 0x0A00, "下跌");
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    FillCells(0, 1, kLines, 2, font, plat::PS_INSIDEFRAME, 1, 1, righttext::Colour("横线"), righttext::Colour("竖线"), columns, lines, view);
    m_nDataRows = 2 * kLines;
}

void CDrawRHKForm::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    const bool repaint = TakeHKAnswer(*this, record, [&](const KtHKStockRealTime& rec, const QuoteOtherData& other) {
        ApplyQuote(rec, other, nullptr, 0);
    });
    if (repaint && IsVisible())
        RepaintWhole(view);
}

bool CDrawRHKForm::FormatQueueSize(std::int32_t volume, int orders, int lot, std::string& text)
{
    if (lot == 0)
        return false;
    char out[48];
    std::snprintf(out, sizeof out, "+%d(%3d)", volume / lot, orders);
    text = out;
    return true;
}

void CDrawRHKForm::ApplyQuote(const KtHKStockRealTime& r, const QuoteOtherData& other, plat::Dc* dc,
                              std::int32_t reference)
{
    StockUserInfo* stock = GetStock();
    int P = 1, D = 0;
    if (!stock || !HKPriceScale(*this, &P, &D))
        return;
    constexpr int kLot = 1;
    SetHKStaticEntry(&stock->key, kLot);
    const std::int32_t R = reference > 0 ? reference : stock->preClose;
    const std::uint16_t market = stock->key.market;
    int cell = 0;
    auto put = [&](const std::string& text) { SetCellText(0, cell++, text, dc); };
    auto price = [&](std::int32_t v) { return righttext::LongText(v, R, P, D); };
    const std::int32_t Sa = StepAt(r.ask, P, market);
    const std::int32_t Sb = StepAt(r.bid, P, market);
    double B = 0, A = 0;
    for (int i = 0; i < 5; ++i) {
        B += r.bidQueue[i];
        A += r.askQueue[i];
    }
    // Left half.
    if (B + A != 0 && B - A != 0)
        put(righttext::LongText(std::int32_t(RoundHalfAway((B - A) * 10000.0 / (B + A))), 0, 100, 2, kFmtPercent));
    else
        put(NoValueText());
    for (int k = 4; k >= 0; --k)
        put(r.ask > 0 ? price(r.ask + k * Sa) : NoValueText());
    for (int k = 0; k < 5; ++k)
        put(r.bid > 0 ? price(r.bid - k * Sb) : NoValueText());
    put(price(r.nominal));
    std::string change, percent;
    ChangeTexts(r.nominal, R, P, D, &change, &percent);
    put(change);
    put(percent);
    const double t = double(r.volume) / kLot;
    char text[48];
    if (r.volume == 0)
        put(NoValueText());
    else if (t >= 100000001.0) {
        std::snprintf(text, sizeof text, "+%.2f亿", t / 100000000.0);
        put(text);
    } else if (t < 10001.0) {
        put("+" + std::to_string(r.volume));
    } else {
        std::snprintf(text, sizeof text, "+%.2f万", t / 10000.0);
        put(text);
    }
    std::string current;
    FormatUIntValue(other.currentVolume, 0, kLot, 0, current, 0);
    put(current);
    put(righttext::LongText(r.iep, R, P, D, kFmtNoPlus | kFmtNoMinus));
    // Right half.
    put(righttext::LongText(std::int32_t(B - A), 0, kLot, 0));
    for (int level = 4; level >= 0; --level) {
        std::string queue;
        FormatQueueSize(r.askQueue[level], r.askOrders[level], kLot, queue);
        put(queue);
    }
    for (int level = 0; level < 5; ++level) {
        std::string queue;
        FormatQueueSize(r.bidQueue[level], r.bidOrders[level], kLot, queue);
        put(queue);
    }
    if (r.volume != 0) {
        std::int32_t average = std::int32_t(double(r.turnover) * P / r.volume);
        if ((market & 0xF000) == 0x1000 && (market & 0x000F) == 3)
            average *= 10;
        put(price(average));
    } else {
        put(NoValueText());
    }
    put(price(r.open));
    put(price(r.high));
    put(price(r.low));
    put(VolumeRatioText(*stock, double(r.volume), other.minuteIndex));
    put(righttext::LongText(r.iev, 0, kLot, 0));
}
