// The K-line figure's interval statistics (the record the statistics dialog shows and the
// texts of a statistics form) and its date searches over the bars.
#include "chart/figures/DrawTechKLine.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "chart/KLineData.h"
#include "common/DateHelpers.h"
#include "formula/engine/FormulaText.h"
#include "common/ValueFormat.h"
#include "common/instruments/FinanceData.h"

namespace {

constexpr std::int32_t kEarliestDate = 19900101;
constexpr int kStatTexts = 20;

std::string DateText(std::uint32_t packed)
{
    const std::int64_t t = PackedDateToTime(packed);
    if (t == 0)
        return {};
    const MarketDateTime parts = MarketTimeToParts(t);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
    return text;
}

} // namespace

double CDrawTechKLine::GetTradableShares() const
{
    if (!m_pKLineData)
        return 0.0;
    const CodeInfo code = m_pKLineData->GetCode();
    const HisFinanceData* record = FindFinanceData(&code);
    if (!record)
        return 0.0;
    const double shares = GetFinanceFieldValueEx(record, &code);
    return shares == kInvalidFinanceValue || shares <= 0.0 ? 0.0 : shares;
}

int CDrawTechKLine::FindBarOfDate(std::uint32_t date, int* lower) const
{
    if (lower)
        *lower = -1;
    if (!m_pKLineData || m_pKLineData->GetCount() == 0)
        return -2;
    const std::vector<StockDay>& bars = m_pKLineData->Bars();
    const auto it = std::lower_bound(bars.begin(), bars.end(), date,
                                     [](const StockDay& b, std::uint32_t d) { return b.date < d; });
    if (it != bars.end() && it->date == date)
        return int(it - bars.begin());
    if (lower)
        *lower = int(it - bars.begin()) - 1;
    return -1;
}

bool CDrawTechKLine::FindBarAtOrAfter(std::uint32_t date, int* index) const
{
    if (!m_pKLineData || m_pKLineData->GetCount() == 0)
        return false;
    const std::vector<StockDay>& bars = m_pKLineData->Bars();
    if (date <= bars.front().date) {
        if (date < bars.front().date)
            return false;
        if (index)
            *index = 0;
        return true;
    }
    const auto it = std::lower_bound(bars.begin(), bars.end(), date,
                                     [](const StockDay& b, std::uint32_t d) { return b.date < d; });
    if (it == bars.end())
        return false;
    if (index)
        *index = int(it - bars.begin());
    return true;
}

int CDrawTechKLine::FindBarNearDate(std::uint32_t date) const
{
    if (!m_pKLineData || m_pKLineData->GetCount() == 0 || m_pKLineData->Bars().front().date == 0)
        return -2;
    const std::vector<StockDay>& bars = m_pKLineData->Bars();
    if (date < bars.front().date)
        return -1;
    // A loaded date is found wherever it lies (scrolling to it clamps at the first bar); only a
    // date before the first bar asks for more history. Between two bars, and after the last,
    // the nearest lower bar.
    int lower = -1;
    const int exact = FindBarOfDate(date, &lower);
    if (exact >= 0)
        return exact;
    return lower >= 0 ? lower : -1;
}

int CDrawTechKLine::CountBarsBetweenDates(std::uint32_t first, std::uint32_t last)
{
    int lower = -1;
    int end = FindBarOfDate(last, &lower);
    if (end < 0)
        end = lower;
    if (end < 0)
        return 0;
    int start = FindBarOfDate(first, &lower);
    if (start < 0)
        start = lower;
    return start >= 0 ? end - start + 1 : 0;
}

bool CDrawTechKLine::SelectionRange(int* start, int* end, int* count) const
{
    const int total = m_pKLineData ? m_pKLineData->GetCount() : 0;
    const int windowEnd = std::min(total, m_nStartIndex + m_nVisibleCount);
    int e = int(m_zoomRecord.b + 2);
    int s = e - int(m_zoomRecord.a);
    if (s >= windowEnd)
        return false;
    s = std::max(s, 0);
    e = std::min(e, windowEnd - 1);
    int n = int(m_zoomRecord.a);
    n = std::min(n, e - s + 1);
    n = std::min(n, total);
    *start = s;
    *end = e;
    *count = n;
    return true;
}

int CDrawTechKLine::FillIntervalStatRange(IntervalStatRange* range)
{
    if (!range || !m_pKLineData)
        return 0;
    const std::vector<StockDay>& bars = m_pKLineData->Bars();
    const int total = int(bars.size());
    const int windowEnd = std::min(total, m_nStartIndex + m_nVisibleCount);
    int start = -1, end = -1, count = -1;
    if (range->wholeWindow == 1) {
        // The bars the window shows, not as many from the oldest bar held.
        start = std::clamp(m_nStartIndex, 0, total);
        count = windowEnd - start;
        end = start + count - 1;
    } else if (range->startDate == -1 && range->endDate == -1) {
        if (!SelectionRange(&start, &end, &count))
            return 0;
    } else {
        if (range->endDate < range->startDate)
            return 0;
        int lower = -1;
        end = FindBarOfDate(std::uint32_t(range->endDate), &lower);
        if (end < 0)
            end = lower >= 0 ? lower : windowEnd;
        start = FindBarOfDate(std::uint32_t(range->startDate), &lower);
        if (start < 0)
            start = lower >= 0 ? lower : 0;
        if (start >= windowEnd)
            return 0;
        count = end - start + 1;
        if (count < 1)
            return 0;
        start = std::max(start, 0);
        end = std::min(end, windowEnd);
    }
    if (end < start || count <= 0 || start >= total)
        return 0;
    if (start + count >= total)
        count = total - start;
    const int last = start + count - 1;
    IntervalStatSummary& s = range->summary;
    s = IntervalStatSummary{};
    range->totalAmount = range->totalVolume = range->closeSum = 0.0;
    s.count = count;
    s.code = m_pKLineData->GetCode();
    range->startIndex = std::uint32_t(start);
    range->endIndex = start + count;
    if (range->startDate < kEarliestDate)
        range->startDate = std::int32_t(bars[std::size_t(start)].date);
    if (range->endDate < kEarliestDate)
        range->endDate = std::int32_t(bars[std::size_t(last)].date);
    s.open = bars[std::size_t(start)].open;
    s.openTime = PackedDateToTime(bars[std::size_t(start)].date);
    // The close before the interval; the interval's own open when it starts at the first bar.
    s.reference = start > 0 ? bars[std::size_t(start - 1)].close : bars[std::size_t(start)].open;
    int maxIndex = -1, minIndex = -1;
    double high = 0.0, low = 0.0, ignored = 0.0;
    ScanBarRange(2, bars.data(), start, last, &maxIndex, nullptr, &high, &ignored);
    ignored = 0.0;
    ScanBarRange(3, bars.data(), start, last, nullptr, &minIndex, &ignored, &low);
    if (maxIndex >= 0) {
        s.high = std::int32_t(high);
        s.highTime = PackedDateToTime(bars[std::size_t(maxIndex)].date);
    }
    if (minIndex >= 0) {
        s.low = std::int32_t(low);
        s.lowTime = PackedDateToTime(bars[std::size_t(minIndex)].date);
    }
    s.close = bars[std::size_t(last)].close;
    s.closeTime = PackedDateToTime(bars[std::size_t(last)].date);
    SumBarField(5, bars.data(), start, last, &range->totalVolume);
    SumBarField(6, bars.data(), start, last, &range->totalAmount);
    SumBarField(4, bars.data(), start, last, &range->closeSum);
    range->shares = GetTradableShares();
    return 1;
}

void CDrawTechKLine::FillStatTexts(std::vector<std::string>* texts, int start, int count) const
{
    texts->assign(kStatTexts, std::string());
    if (!m_pKLineData || count <= 0 || start < 0 || start + count > m_pKLineData->GetCount())
        return;
    const std::vector<StockDay>& bars = m_pKLineData->Bars();
    const int last = start + count - 1;
    const std::int32_t unit = std::max(m_nValueUnit, 1);
    const std::int16_t decimals = std::int16_t(m_nDecimals);
    const auto price = [&](std::int32_t v, std::uint16_t flags = kFmtNoPlus) {
        std::string t;
        FormatIntValue(v, 0, unit, decimals, t, flags);
        return t;
    };
    std::vector<std::string>& out = *texts;
    const std::int32_t open = bars[std::size_t(start)].open;
    const std::int32_t close = bars[std::size_t(last)].close;
    out[0] = price(open);
    int maxIndex = -1, minIndex = -1;
    double high = 0.0, low = 0.0, ignored = 0.0;
    ScanBarRange(2, bars.data(), start, last, &maxIndex, nullptr, &high, &ignored);
    ignored = 0.0;
    ScanBarRange(3, bars.data(), start, last, nullptr, &minIndex, &ignored, &low);
    if (maxIndex >= 0)
        out[1] = price(std::int32_t(high));
    if (minIndex >= 0)
        out[2] = price(std::int32_t(low));
    out[3] = price(close);
    double volume = 0.0, amount = 0.0, closes = 0.0;
    SumBarField(5, bars.data(), start, last, &volume);
    SumBarField(6, bars.data(), start, last, &amount);
    SumBarField(4, bars.data(), start, last, &closes);
    const bool haveVolume = volume != double(INT_MIN);
    const bool haveAmount = amount != double(INT_MIN);
    if (haveVolume)
        FormatDoubleValue(volume, 0, 1, 0, out[4], kFmtNoPlus);
    if (haveAmount) {
        if (amount > 99999999.0)
            out[5] = FormatFixedDecimals(amount / 100000000.0, decimals) + "千亿";
        else if (amount > 99999.0)
            out[5] = FormatFixedDecimals(amount / 100000.0, decimals) + "亿";
        else
            out[5] = FormatFixedDecimals(amount / 10.0, 0) + "万";
    }
    const double shares = GetTradableShares();
    if (shares != 0.0) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", shares);
        out[6] = formula::TrimNumberText(text);
    }
    if (open != 0) {
        FormatLongValue(std::int32_t((std::int64_t(close) - open) * 100), 0, open, 2, out[7], kFmtPercent);
        if (maxIndex >= 0 && minIndex >= 0)
            FormatLongValue(std::int32_t((high - low) * 100), 0, open, 3, out[8], kFmtNoPlus);
    }
    FormatIntValue(close - open, 0, unit, decimals, out[9], 0);
    if (haveVolume && haveAmount && count > 0)
        out[10] = price(std::int32_t(closes / count));
    if (haveVolume && haveAmount && volume != 0.0)
        out[11] = price(std::int32_t(amount / volume * 10000.0));
    if (shares != 0.0 && haveVolume) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f%%", volume / shares * 100.0);
        out[12] = text;
    }
    out[13] = DateText(bars[std::size_t(start)].date);
    if (maxIndex >= 0)
        out[14] = DateText(bars[std::size_t(maxIndex)].date);
    if (minIndex >= 0)
        out[15] = DateText(bars[std::size_t(minIndex)].date);
    out[16] = DateText(bars[std::size_t(last)].date);
    char text[32];
    std::snprintf(text, sizeof text, "共%d组数据", count);
    out[19] = text;
}

int CDrawTechKLine::FillIntervalStatTexts(std::vector<std::string>* texts, int startDate, int endDate)
{
    if (!texts)
        return 0;
    texts->assign(kStatTexts, std::string());
    const int total = m_pKLineData ? m_pKLineData->GetCount() : 0;
    const int windowEnd = std::min(total, m_nStartIndex + m_nVisibleCount);
    int lower = -1;
    int end = FindBarOfDate(std::uint32_t(endDate), &lower);
    if (end < 0)
        end = lower;
    int start = FindBarOfDate(std::uint32_t(startDate), &lower);
    if (start < 0)
        start = lower >= 0 ? lower : 0;
    if (end >= 0 && start < windowEnd && end >= start)
        FillStatTexts(texts, start, end - start + 1);
    return 0;
}

int CDrawTechKLine::FillSelectionStatTexts(std::vector<std::string>* texts)
{
    if (!texts)
        return 0;
    int start = 0, end = 0, count = 0;
    if (SelectionRange(&start, &end, &count))
        FillStatTexts(texts, start, count);
    else
        texts->assign(kStatTexts, std::string());
    return 0;
}
