// The technical-analysis page's bar storage and real-time merge: a received series stored
// sorted and whole, and every pushed trade merged into the newest bar or opening a new one by
// the rules of the page's period.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/KLineDates.h"
#include "chart/figures/DrawTechKLine.h"
#include "common/DateHelpers.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "common/settings/PublicData.h"
#include "data/store/SecondBarAlign.h"
#include "host/RequestChannel.h"
#include "platform/base/Time.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint16_t kForex = 0x8000;
constexpr std::uint16_t kForeign = 0x5000;
constexpr std::uint16_t kFutures = 0x4000;
constexpr std::int64_t kDaySeconds = 86400;
// How the merge updates the newest bar: add the day's totals, add the differences, or add the
// volume difference and take the quote's amount.
enum UpdateKind { kUpdateDifference0 = 0, kUpdateTotals = 1, kUpdateDifference = 2 };

bool IsMinuteCode(int period) { return (period >= 1 && period <= 5) || period == 10; }

int MinutesPerBar(int period)
{
    static const int kMinutes[] = {1, 5, 15, 30, 60};
    if (period >= 1 && period <= 5)
        return kMinutes[period - 1];
    return period == 10 ? 180 : 1;
}

// An index of an exchange: its amounts come in hundreds.
bool IsExchangeIndex(std::uint16_t market)
{
    const int type = market & 0xF;
    return (market & 0xF000) == 0x1000 && (market & 0x0F00) != 0 && (type == 0 || type == 14);
}

// A quote's amount (or amount difference) in the unit of the history's bars: both count yuan
// (an exchange index's quotes hundreds of them), so the newest bar reads like the bars before.
std::int32_t BarAmount(int factor, double amount)
{
    const double yuan = double(factor) * amount;
    return std::int32_t(std::clamp(yuan, -2147483648.0, 2147483647.0));
}

int ClockOfPacked(std::uint32_t packed)
{
    const int hhmm = int(packed % 10000);
    return hhmm / 100 * 60 + hhmm % 100;
}

int WeekdayOf(std::int64_t t)
{
    const plat::DateTime d = plat::marketTime(t);
    return plat::dayOfWeek(d.year, d.month, d.day);
}

} // namespace

std::int32_t BarAmountOf(const CodeInfo& code, double amount)
{
    return BarAmount(IsExchangeIndex(code.market) ? 100 : 1, amount);
}

// ---- storing a received series ----

void JoinHeldBars(std::vector<StockDay>* page, const std::vector<StockDay>& held)
{
    if (!page || page->empty() || held.empty())
        return;
    std::uint32_t newest = 0;
    for (const StockDay& bar : *page)
        newest = std::max(newest, std::uint32_t(bar.date));
    for (const StockDay& bar : held)
        if (std::uint32_t(bar.date) > newest) {
            StockDay kept = bar;
            kept.marks = nullptr;
            page->push_back(kept);
        }
}

void TechPageFeed::StoreBars(AnalisysObjData* block, const StockDay* bars, int count, PaneHost* view,
                                 int startHint, int follow)
{
    if (!block || !bars || count <= 0 || count < block->GetRawCount())
        return;
    std::vector<StockDay> sorted(bars, bars + count);
    // A stable sort keeps the first of two bars with one date.
    std::stable_sort(sorted.begin(), sorted.end(), [](const StockDay& a, const StockDay& b) { return a.date < b.date; });
    std::vector<StockDay> kept;
    kept.reserve(sorted.size());
    for (const StockDay& bar : sorted) {
        if (IsEmptyBar(bar) || (!kept.empty() && bar.date <= kept.back().date))
            continue;
        kept.push_back(bar);
    }
    if (!block->SetBackupBars(kept.data(), int(kept.size())))
        return;
    page_.textMode = follow;
    page_.barRebuild.UpdateFigures(block, view, true, startHint, nullptr);
}

// ---- the real-time merge ----

void TechPageFeed::OnRealtimeQuote(AnalisysObjData* block, const TechQuoteRecord& quote, int minuteIndex,
                                       PaneHost* view, const TechTickRecord& tick)
{
    if (!block || quote.last == 0)
        return;
    if (!page_.search.HoldsFoundBars())
        page_.ShowNewestBar();
    const std::uint16_t category = block->GetCode().market & 0xF000;
    if (category != kForex && category != kForeign && block->m_nLastTotalVolume == 0 &&
        block->m_fLastTotalAmount == 0.0f) {
        block->m_nLastTotalVolume = quote.totalVolume;
        block->m_fLastTotalAmount = quote.totalAmount;
        if (const CKtBourseInfo* bourse = FindBourseOfMarket(block->GetCode().market))
            block->m_nCountedDay = bourse->record().date;
        return;
    }
    std::vector<StockDay>& raw = block->RawBars();
    StockDay bar;
    if (!raw.empty()) {
        bar = raw.back();
        bar.flags = 0;
        bar.marks = nullptr;
    }
    const StockDay before = bar;
    const int opened = MergeQuoteIntoBar(&bar, quote, minuteIndex, tick, block);
    if (opened < 0)
        return;
    const bool mainBlock = block == page_.mainData;
    const CPublicData* options = GetPublicData();
    const bool crossOn = options && options->HasOptions(kOptionCrossActive, 0);
    if (opened == 0 && !raw.empty()) {
        // The cursor's date label follows its bar only while the cursor shows: after Esc the
        // label's text stays empty, or the next paint draws it where no cursor is.
        if (mainBlock && crossOn && page_.m_nCrossBarIndex >= 0 && page_.m_nCrossBarIndex < block->GetCount())
            page_.texts.FormatBarTimeText(page_.tips.Info().extra1, block->Bars()[std::size_t(page_.m_nCrossBarIndex)].date, page_.barPeriod.code,
                              page_.barPeriod.multiType);
        const bool same = bar.open == before.open && bar.high == before.high && bar.low == before.low &&
                          bar.close == before.close;
        const bool quiet = category == kFutures || category == kForeign || category == kForex ||
                           (bar.volume == before.volume && bar.amount == before.amount);
        raw.back() = bar;
        if (same && quiet)
            return;
    } else {
        std::vector<StockDay> grown;
        grown.reserve(raw.size() + 1 + 360);
        grown.assign(raw.begin(), raw.end());
        grown.push_back(bar);
        if (!block->SetBackupBars(grown.data(), int(grown.size())))
            return;
        if (mainBlock && page_.klineFigure && page_.ShowsLastBar(page_.klineFigure, block))
            page_.klineFigure->SetStartIndex(page_.ViewOr(view), page_.klineFigure->GetStartIndex() + 1, false);
    }
    page_.textMode = 0;
    page_.barRebuild.UpdateFigures(block, page_.ViewOr(view), true, 0, &block->RawBars().back());
    page_.textMode = 1;
    // A new bar takes the cross cursor along when it stood at the end of the chart.
    if (opened == 1 && mainBlock && crossOn && page_.m_nCrossBarIndex >= 0 && page_.klineFigure && block->GetCount() > 0 &&
        page_.ShowsLastBar(page_.klineFigure, block)) {
        const int last = block->GetCount() - 1;
        page_.MoveCrossCursor(last, 0, page_.ViewOr(view));
        page_.texts.FormatBarTimeText(page_.tips.Info().extra1, block->Bars()[std::size_t(last)].date, page_.barPeriod.code, page_.barPeriod.multiType);
    }
}

int TechPageFeed::MergeQuoteIntoBar(StockDay* bar, const TechQuoteRecord& quote, int minuteIndex,
                                        const TechTickRecord& tick, AnalisysObjData* block)
{
    PaneHost* view = page_.GetView();
    StockUserInfo* stock = page_.GetStock();
    if (!bar || !block || !stock || !RequestHasProvider(view ? view->GetViewWnd() : nullptr))
        return -1;
    const CodeInfo code = block->GetCode();
    const CKtBourseInfo* bourse = FindBourseOfMarket(code.market);
    if (!bourse)
        return -1;
    const plat::DateTime now = plat::marketTime(plat::nowUtc());
    const int tradingDate = bourse->record().date;
    const int day = LaterDayDate(tradingDate, bar->date, page_.barPeriod.code, page_.barPeriod.multiType, now.year);
    // The trading day of the bar the pushes counted into (0: none); the rules below may move its date.
    const int barDay = bar->date != 0 ? LaterDayDate(0, bar->date, page_.barPeriod.code, page_.barPeriod.multiType, now.year) : 0;
    // The market has moved on past the day the pushes were counted on: a week or month bar the
    // server dated at its end shows no new day by its date.
    const bool newDay = block->m_nCountedDay != 0 && tradingDate > block->m_nCountedDay;
    const int minutesPerBar = MinutesPerBar(page_.barPeriod.code);
    int count = 0;
    const std::int16_t(*segments)[2] = GetTypePeriods(code.market, &count);

    // The clock minute of the trade.
    int clock = -1;
    std::int64_t indexTime = 0;
    if (GetTimeOfMinuteIndex(&indexTime, code.market, minuteIndex, false)) {
        const plat::DateTime d = plat::marketTime(indexTime);
        clock = d.hour * 60 + d.minute;
    } else if (segments) {
        const int index = IsMinuteCode(page_.barPeriod.code) ? ((minuteIndex - 1) / minutesPerBar + 1) * minutesPerBar : minuteIndex;
        clock = TradingMinuteToClock(index, segments, count);
    }
    if (clock < 0)
        clock = 0;
    const bool multiMinutes = page_.barPeriod.code == kPeriodMulti && page_.barPeriod.multiType == 1;
    std::int64_t t = PackedDateToTime(std::uint32_t(day)) + std::int64_t(clock) * 60;
    if (!IsMinuteCode(page_.barPeriod.code) && !multiMinutes)
        t += tick.seconds;
    const bool intraday = IsMinuteCode(page_.barPeriod.code) || (page_.barPeriod.code == kPeriodMulti && page_.barPeriod.multiType != 0);
    if ((code.market & 0xF000) != 0x1000 && intraday && tick.absoluteTime > 0)
        t = tick.absoluteTime;

    const std::uint16_t category = code.market & 0xF000;
    const bool forex = category == kForex;
    const bool futures = category == kFutures || category == kForeign;
    const int f = IsExchangeIndex(code.market) ? 100 : 1;
    int h = 1;
    if (!forex) {
        const bool typeTen = (code.market & 0xFFF0) == 0x1100 && (code.market & 0xF) == 10;
        h = typeTen ? quote.lot : TechQuoteHand(code, quote);
        if (h == 0)
            h = 1;
    }

    int result = 1;
    int kind = kUpdateTotals;
    bool dateFixed = false;
    // The long minute periods count their bars' minutes in the request's multiplier.
    const bool longMinutes = page_.barPeriod.code == 11 || page_.barPeriod.code == 12;
    const int n = page_.barPeriod.code == kPeriodMulti || longMinutes ? page_.barPeriod.record.multiplier : minutesPerBar;
    const bool minuteBar = bar->date >= kMinuteDateFloor;
    if (bar->date != 0) {
        const std::int64_t last = PackedDateToTime(bar->date);
        if (IsMinuteCode(page_.barPeriod.code) || ((longMinutes || multiMinutes) && n != 0 && minuteBar)) {
            const int p = IsMinuteCode(page_.barPeriod.code) ? minutesPerBar : n;
            const int k = std::max(minuteIndex / p, 0);
            const int c = ClockOfPacked(bar->date);
            bool opens = false;
            if (p != 1) {
                const std::vector<StockDay>& raw = block->RawBars();
                int j = 0;
                if (raw.size() >= 2)
                    j = ClockToTradingMinuteOf(ClockOfPacked(raw[raw.size() - 2].date), code.market);
                else if (segments)
                    j = ClockToTradingMinuteOf(ClockOfPacked(TradingMinuteToDate(day, (k + 1) * p, segments, count)),
                                               code.market);
                opens = ((minuteIndex % p != 0 || clock != c) && p < minuteIndex - j) ||
                        (minuteIndex % p == 0 && clock == c);
            } else {
                opens = clock >= c;
            }
            // The clocks know no day: a later day's trade opens its own bar at any clock, and an
            // earlier day's bar is never dated again.
            if (barDay != 0 && day > barDay)
                opens = true;
            result = opens ? 1 : 0;
            kind = kUpdateDifference0;
            if (segments)
                bar->date = PackDayMinuteDate(day, TradingMinuteToClock(minuteIndex + 1, segments, count));
            dateFixed = true;
            block->SetDataTime(t);
        } else if (longMinutes || multiMinutes) {
            result = multiMinutes && n == 0 ? 0 : 0;
            kind = multiMinutes && n == 0 ? kUpdateDifference0 : kUpdateTotals;
            dateFixed = true;
        } else if (page_.barPeriod.code == kPeriodDay) {
            // A trade of a later trading day opens its own bar rather than overwrite the last one.
            result = int(bar->date) < day ? 1 : 0;
            kind = kUpdateTotals;
        } else if (page_.barPeriod.code == kPeriodWeek) {
            result = WeekdayOf(t) >= WeekdayOf(last) && t - last < 7 * kDaySeconds ? 0 : 1;
            kind = kUpdateDifference;
        } else if (page_.barPeriod.code == kPeriodMonth || page_.barPeriod.code == kPeriodQuarter || page_.barPeriod.code == kPeriodYear) {
            const plat::DateTime a = plat::marketTime(t), b = plat::marketTime(last);
            bool same = a.year == b.year;
            if (page_.barPeriod.code == kPeriodMonth)
                same = same && a.month == b.month;
            // By the quarter of the month: a bar dated in its quarter's last month takes no
            // trade of the next quarter's first.
            if (page_.barPeriod.code == kPeriodQuarter)
                same = same && (a.month - 1) / 3 == (b.month - 1) / 3;
            result = same ? 0 : 1;
            kind = kUpdateDifference;
        } else if (page_.barPeriod.code == kPeriodMulti && page_.barPeriod.multiType == 2) {
            result = AlignMultiPeriodBar(&t, last, n, block, bar, true);
            kind = kUpdateDifference;
        } else {
            result = 0;
            kind = kUpdateDifference;
        }
    }

    const bool dayForm = page_.barPeriod.code == kPeriodDay || page_.barPeriod.code == kPeriodWeek || page_.barPeriod.code == kPeriodMonth ||
                         page_.barPeriod.code == kPeriodQuarter || page_.barPeriod.code == kPeriodYear ||
                         (page_.barPeriod.code == kPeriodMulti && page_.barPeriod.multiType == 0);
    // A day's total below the one counted is a late push and adds nothing; a new trading day's
    // totals are counted from nothing.
    std::int32_t countedVolume = block->m_nLastTotalVolume;
    float countedAmount = block->m_fLastTotalAmount;
    if (newDay) {
        countedVolume = 0;
        countedAmount = 0.0f;
    }
    const std::int32_t volumeDiff =
        std::int32_t(std::clamp<std::int64_t>(std::int64_t(quote.totalVolume) - countedVolume, 0, INT32_MAX));
    const float amountDiff = std::max(quote.totalAmount - countedAmount, 0.0f);
    if (result == 1) {
        if (!dateFixed || bar->date == 0)
            bar->date = PackBarDate(t, page_.barPeriod.code, page_.barPeriod.multiType);
        if (dayForm) {
            bar->open = quote.open;
            bar->high = quote.high;
            bar->low = quote.low;
        } else {
            bar->open = bar->high = bar->low = quote.last;
        }
        bar->close = quote.last;
        if (!forex) {
            if (page_.barPeriod.code == kPeriodDay) {
                bar->volume = std::uint32_t(quote.totalVolume / h);
                bar->amount = futures ? std::int32_t(quote.totalAmount)
                                      : BarAmount(f, quote.totalAmount);
            } else {
                // A bar opened by a quote without a new trade holds nothing yet, not the volume
                // of the bar it was copied from.
                bar->volume = std::uint32_t(volumeDiff / h);
                if (futures)
                    bar->amount = std::int32_t(quote.totalAmount);
                else
                    bar->amount = BarAmount(f, amountDiff);
            }
        }
    } else {
        if (!dateFixed && !(page_.barPeriod.IsSecondPeriod() && bar->date != 0))
            bar->date = PackBarDate(t, page_.barPeriod.code, page_.barPeriod.multiType);
        bar->close = quote.last;
        if (page_.barPeriod.code == kPeriodDay) {
            bar->high = quote.high;
            bar->low = quote.low;
        } else {
            bar->high = std::max(bar->high, quote.last);
            bar->low = bar->low == 0 ? quote.last : std::min(bar->low, quote.last);
        }
        if (!forex) {
            if (kind == kUpdateTotals) {
                bar->volume = std::uint32_t(quote.totalVolume / h);
                bar->amount = futures ? std::int32_t(quote.totalAmount)
                                      : BarAmount(f, quote.totalAmount);
            } else if (kind == kUpdateDifference) {
                bar->volume += std::uint32_t(volumeDiff / h);
                if (futures)
                    bar->amount += std::int32_t(amountDiff);
                else if (block->m_fLastTotalAmount > 0)
                    bar->amount += BarAmount(f, amountDiff);
            } else {
                bar->volume += std::uint32_t(volumeDiff / h);
                if (futures)
                    bar->amount = std::int32_t(quote.totalAmount);
                else
                    bar->amount += BarAmount(f, amountDiff);
            }
        }
    }
    if (!forex) {
        // Before the new day's first trade its totals are nothing: the count stays the earlier
        // day's, or the totals of 0 would make that first trade only prime the page.
        if (!newDay || quote.totalVolume > 0 || quote.totalAmount > 0.0f) {
            block->m_nLastTotalVolume = std::max(countedVolume, quote.totalVolume);
            block->m_fLastTotalAmount = std::max(countedAmount, quote.totalAmount);
            block->m_nCountedDay = std::max(block->m_nCountedDay, tradingDate);
        }
        // In tenths, held within the field: a damaged quote's holding must not overflow it.
        bar->further = std::int32_t(std::clamp<std::int64_t>(std::int64_t(quote.openInterest) * 10,
                                                             std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
    }
    return result;
}

int TechPageFeed::AlignMultiPeriodBar(std::int64_t* quoteTime, std::int64_t lastTime, int n,
                                          AnalisysObjData* block, StockDay* bar, bool seconds)
{
    if (!quoteTime || !block || n <= 0)
        return 0;
    const std::vector<StockDay>& raw = block->RawBars();
    if (!block->HasDataTime()) {
        if (raw.size() >= 3)
            block->SetDataTime(PackedDateToTime(raw[raw.size() - 2].date));
        else
            block->SetDataTime(lastTime);
    }
    const MarketTypeEntry* type = GetMarketTypeEntry(block->GetCode().market);
    std::int64_t elapsedLast = 0, startLast = 0, endLast = 0;
    std::int64_t elapsed = 0, start = 0, end = 0;
    if (!AlignSecondBar(type, n, &elapsedLast, &startLast, block->GetDataTime(), &endLast) ||
        !AlignSecondBar(type, n, &elapsed, &start, *quoteTime, &end))
        return 0;
    if (elapsed == 0 || end == endLast)
        return 0;
    block->SetDataTime(*quoteTime);
    *quoteTime = end;
    return 1;
}
