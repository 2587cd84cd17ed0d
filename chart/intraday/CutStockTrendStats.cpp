// The intraday page's interval statistics, its minute bars for the formulas and its display mode.
#include "chart/intraday/CutStockTrend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/IndexPageSupport.h"
#include "chart/intraday/IntradayMarkets.h"
#include "chart/painter/KtLinear.h"
#include "common/DateHelpers.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kTrendDisplayModeStates = 0x20020;
constexpr std::int32_t kStatsEarliestDate = 19900101;
constexpr double kStatsAmountDivisor = 10000.0;

void StatsPut32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

std::int32_t StatsDateOf(std::int64_t t)
{
    const MarketDateTime p = MarketTimeToParts(t);
    return p.year * 10000 + p.month * 100 + p.day;
}

std::int32_t StatsClockOf(std::int64_t t)
{
    const MarketDateTime p = MarketTimeToParts(t);
    return p.hour * 100 + p.minute;
}

} // namespace

bool CCutStockTrend::RebuildFormulaBars(int end, int start)
{
    if (m_pMinutes.empty() || m_pVolumes.empty() || m_pBars.empty() || end <= 0 || start < 0)
        return false;
    end = std::min({end, int(m_pMinutes.size()), int(m_pVolumes.size()), int(m_pBars.size())});
    for (int i = start; i < end; ++i) {
        StockDay& bar = m_pBars[std::size_t(i)];
        bar = StockDay{};
        bar.date = std::uint32_t(std::strtoul(FormatTime(nullptr, i, {}, 0).c_str(), nullptr, 10));
        bar.open = bar.high = bar.low = bar.close = m_pMinutes[std::size_t(i)].price;
        bar.volume = std::uint32_t(m_pVolumes[std::size_t(i)]);
    }
    if (!m_source)
        return true;
    // The data source reads the bars' 40-byte images; it keeps the pointer, so they stay here.
    m_barImages.assign(std::size_t(end) * StockDay::kImageSize, 0);
    for (int i = 0; i < end; ++i) {
        const StockDay& bar = m_pBars[std::size_t(i)];
        std::uint8_t* p = m_barImages.data() + std::size_t(i) * StockDay::kImageSize;
        StatsPut32(p, bar.date);
        StatsPut32(p + 4, std::uint32_t(bar.open));
        StatsPut32(p + 8, std::uint32_t(bar.high));
        StatsPut32(p + 12, std::uint32_t(bar.low));
        StatsPut32(p + 16, std::uint32_t(bar.close));
        StatsPut32(p + 24, bar.volume);
    }
    m_source->LoadBars(m_barImages.data(), end, m_nHandUnit, 0, 0, std::int32_t(m_fPriceUnit),
                       std::int16_t(m_nDecimals), 0, 0);
    return true;
}

void CCutStockTrend::SetDisplayMode(int mode)
{
    constexpr int kDisplayNoTechnique = 2;
    if (mode == kDisplayNoTechnique) {
        if (m_pTrend)
            m_pTrend->SetTechName({});
        return;
    }
    if ((m_nDisplayMode != -1 && m_nDisplayMode == mode) || !m_pTrend)
        return;
    m_nDisplayMode = mode;
    if (CKtLinear* painter = m_pTrend->GetLinear()) {
        if (mode != 0)
            painter->AddState(kTrendDisplayModeStates);
        else
            painter->RemoveState(kTrendDisplayModeStates);
    }
    const plat::Rect rect = m_rect;
    SetPageRect(&rect, m_pView, 1);
}

void CCutStockTrend::OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag)
{
    CCutBase::OnFormulaChanged(view, expression, flag);
    indexpage::MarkTitleWhileActive(m_pTrend, view, false);
}

std::string CCutStockTrend::GetHelpID(plat::Point point) const
{
    std::string own = CKtHelpID::GetHelpID(point);
    if (own.empty() && m_pActiveChild)
        return m_pActiveChild->GetHelpID(point);
    return own;
}

bool CCutStockTrend::GetIntervalStats(IntervalStats* record)
{
    auto* child = dynamic_cast<CDrawTechKLine*>(m_pActiveChild);
    if (!record || !child || !m_pStock)
        return false;
    // The figures' range covers the whole day; only the filled minutes have prices.
    int e = child->GetEndIndex();
    if (e <= 0 || e > m_nFilled)
        e = m_nFilled;
    e = std::min<int>(e, int(m_pMinutes.size()));
    int f = 0, l = 0, count = 0;
    const std::uint16_t market = StockMarket();
    if (record->firstDate == -1 && record->lastDate == -1) {
        const int width = child->GetVisibleCount();
        if (width > 0) {
            f = child->GetStartIndex();
            l = f + width - 1;
        } else {
            f = 0;
            l = e - 1;
        }
        if (f >= e)
            return false;
        f = std::max(f, 0);
        l = std::min(l, e - 1);
        count = std::min<int>(l - f + 1, m_nMinuteCount);
    } else {
        f = MinuteIndexOfTime(market, record->firstTime);
        l = MinuteIndexOfTime(market, record->lastTime);
        const std::int32_t trading = GetTradingDate();
        if (HasStyle(kTrendStyleMultiDay) && !(record->firstDate == trading && record->lastDate == trading) &&
            !m_arHistory.empty()) {
            const auto dayOf = [this](std::int32_t date) {
                for (std::size_t k = 0; k < m_arHistory.size(); ++k)
                    if (m_arHistory[k] && m_arHistory[k]->date == date)
                        return int(k);
                return int(m_arHistory.size()) - 1;
            };
            f += m_nDayMinutes * dayOf(record->firstDate);
            l += m_nDayMinutes * dayOf(record->lastDate);
        }
        if (f > e)
            return false;
        f = std::max(f, 0);
        // Only filled minutes have prices: the range ends at the last one.
        l = std::min(l, e - 1);
        count = l - f + 1;
    }
    if (f < 0 || l < f || count <= 0)
        return false;
    const int last = f + count - 1;
    if (HasStyle(kTrendStyleMultiDay)) {
        if (record->firstDate < kStatsEarliestDate)
            record->firstDate = StatsDateOf(MinuteToDateTime(f));
        if (record->lastDate < kStatsEarliestDate)
            record->lastDate = StatsDateOf(MinuteToDateTime(last));
    }
    if (record->firstTime < 0)
        record->firstTime = StatsClockOf(MinuteToDateTime(f));
    if (record->lastTime < 0)
        record->lastTime = StatsClockOf(MinuteToDateTime(last));
    record->firstIndex = f;
    record->endIndex = f + count;
    record->code = m_pStock->key;
    record->count = count;
    const bool priceOnly = IsPriceOnlyMarket(market);
    record->open = record->high = record->low = m_pMinutes[std::size_t(f)].price;
    record->openTime = record->highTime = record->lowTime = MinuteToDateTime(f);
    record->amount = record->volume = record->averageSum = 0.0;
    for (int i = f; i <= last; ++i) {
        const std::size_t at = std::size_t(i);
        const std::int32_t price = m_pMinutes[at].price;
        if (price > record->high) {
            record->high = price;
            record->highTime = MinuteToDateTime(i);
        }
        if (price < record->low) {
            record->low = price;
            record->lowTime = MinuteToDateTime(i);
        }
        const double volume = at < m_pVolumes.size() ? double(m_pVolumes[at]) : 0.0;
        if (!priceOnly) {
            record->amount += double(price) * volume;
            record->volume += volume;
        }
        record->averageSum += at < m_pAvgPrices.size() ? double(m_pAvgPrices[at]) : 0.0;
    }
    record->amount /= kStatsAmountDivisor;
    record->close = m_pMinutes[std::size_t(last)].price;
    record->closeTime = MinuteToDateTime(last);
    if (f > 0)
        record->previous = m_pMinutes[std::size_t(f - 1)].price;
    else
        record->previous = m_pStock->preClose != 0 ? m_pStock->preClose : record->open;
    record->computedAt = MarketTimeNow();
    return true;
}
