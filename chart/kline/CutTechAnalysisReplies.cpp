// The technical-analysis page's replies and pushes: K-line answers checked against the owner,
// the serial and the period and read only inside the bytes received, quote and tick pushes
// merged into the newest bar, the quote list, the offsets and the info items of the bars.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>

#include "chart/KLineDates.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/KtRequest.h"
#include "common/BusyCounterGuard.h"
#include "common/DateHelpers.h"
#include "common/InfoIndexReply.h"
#include "common/RunLog.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "data/store/DataManagerBase.h"
#include "data/store/StoreSources.h"
#include "host/CommandIds.h"
#include "host/StockProvider.h"
#include "info/InfoIndexSubList.h"
#include "chart/objects/InfoPushDecoder.h"
#include "platform/base/Time.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint16_t kReplyBarsA = 0x0400;
constexpr std::uint16_t kReplyBarsB = 0x0402;
constexpr std::uint16_t kReplyBarsOffset = 0x0409;
constexpr std::uint16_t kReplyBarsTimed = 0x040D;
constexpr std::uint16_t kReplyOffset = 0x020C;
constexpr std::uint16_t kReplyNoHistory = 0x0206;
constexpr std::uint16_t kReplyMoneyFlowA = 0x0509;
constexpr std::uint16_t kReplyMoneyFlowB = 0x0B0B;
constexpr int kWireBarSize = 32;
constexpr int kPushedTickSize = 20;
constexpr int kQuoteFieldsSize = 24;
constexpr int kViewStateSplit = 2;
constexpr int kFigureStylePanBit = 0x8000;
constexpr int kStockLotAt = 104;
constexpr int kFuturesInterestAt = 20;
constexpr int kOtherMinuteAt = 8;
constexpr int kOtherSecondAt = 10;
constexpr int kQuoteBodyAt = 32;

std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::int32_t I32(const std::uint8_t* p)
{
    std::int32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

// A 32-byte wire bar: the first eight fields of the stored bar.
StockDay WireBar(const std::uint8_t* p, std::int32_t flags)
{
    StockDay bar;
    bar.date = std::uint32_t(I32(p));
    bar.open = I32(p + 4);
    bar.high = I32(p + 8);
    bar.low = I32(p + 12);
    bar.close = I32(p + 16);
    bar.amount = I32(p + 20);
    bar.volume = std::uint32_t(I32(p + 24));
    bar.further = I32(p + 28);
    bar.flags = flags;
    return bar;
}

// The merge's figures of a real-time record body (bodySize bytes, at least the quote fields).
TechQuoteRecord QuoteOfBody(const CodeInfo& code, const std::uint8_t* body, int bodySize)
{
    TechQuoteRecord quote;
    quote.open = I32(body);
    quote.high = I32(body + 4);
    quote.low = I32(body + 8);
    quote.last = I32(body + 12);
    const std::uint16_t category = code.market & 0xF000;
    if (category != 0x8000) {
        quote.totalVolume = I32(body + 16);
        if (category == 0x4000) {
            quote.totalAmount = 0.0f;
            quote.openInterest = I32(body + kFuturesInterestAt);
        } else {
            std::memcpy(&quote.totalAmount, body + 20, 4);
        }
    }
    if (bodySize >= kStockLotAt + 2 && category == 0x1000)
        quote.lot = U16(body + kStockLotAt);
    else if (bodySize >= int(kFuturesQuoteHandOffset) + 2 && (category == 0x4000 || category == 0x5000))
        quote.lot = std::int16_t(U16(body + kFuturesQuoteHandOffset));
    return quote;
}

} // namespace

int TechQuoteHand(const CodeInfo& code, const TechQuoteRecord& quote)
{
    const bool share = (code.market & 0xF000) == 0x1000;
    return std::max(GetHandUnitOfCode(&code, share && quote.lot <= 0 ? 100 : quote.lot), 1);
}

namespace {

bool AcceptsReplyPeriod(int replyPeriod, int period, const PeriodRecord& record)
{
    if (replyPeriod == period)
        return true;
    struct Long {
        int code;
        std::uint16_t unit, multiplier;
    };
    for (const Long l : {Long{11, 0xC0, 120}, Long{12, 0xC0, 240}, Long{13, 0x10, 90}, Long{14, 0x10, 360}})
        if (replyPeriod == l.code && record.unitCode == l.unit && record.multiplier == l.multiplier)
            return true;
    return false;
}

int ReceivedLength(const CommEventRecord* record)
{
    return std::max(0, std::min(record->total, record->received));
}

} // namespace

void CCutTechAnalysis::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    if (passiveMode == 1 || !record || record->word4 != 4 || !record->data)
        return;
    view = ViewOr(view);
    const int length = ReceivedLength(record);
    const std::uint8_t* p = record->data;
    if (length < kRequestHeaderSize - 4)
        return;
    const std::uint16_t type = U16(p);
    if (type == kInfoIndexReplyA || type == kInfoIndexReplyB) {
        StockUserInfo* stock = GetStock();
        // The answer to the page's own info request, whatever serials others drew since.
        if (!stock || !barMarks.infoRequests.Answers(p, std::size_t(length)) || !(CodeInfo::fromBytes(p + kRequestCodeAt) == stock->key))
            return;
        auto list = std::make_unique<InfoIndexSubList>();
        if (ParseInfoIndexReply(p, length, kTechInfoPathKind, list.get())) {
            barMarks.infoLoaded[0] = barMarks.infoLoaded[1] = 1;
            feed.ApplyInfoList(std::move(list), view);
        }
        return;
    }
    if (IsReplyType(p, length, 0)) {
        feed.OnQuotePush(p, length, view);
        return;
    }
    if (type == kTechTickPush) {
        feed.OnTickPush(p, length, view);
        return;
    }
    if (!IsCurrentReply(p, length))
        return;
    switch (type) {
    case kTechQuoteList:
        feed.OnQuoteListReply(p, length);
        return;
    case kReplyOffset:
        if (length >= 20)
            barPeriod.record.startOffset = I32(p + 16);
        return;
    case kReplyNoHistory:
        barPeriod.record.startOffset = -1;
        return;
    case kTechFormulaRequest:
        for (CDrawTechKLine* figure : Figures())
            if (DataOf(figure) == mainData)
                figure->RecalcIndicator(view);
        return;
    case kReplyMoneyFlowA:
    case kReplyMoneyFlowB:
        // The data source takes no money-flow data in this program.
        return;
    case kReplyBarsA:
    case kReplyBarsB:
    case kReplyBarsOffset:
    case kReplyBarsTimed:
    case kTechKLineRequest:
        feed.OnKLineReply(p, length, record, view);
        return;
    default:
        return;
    }
}

void TechPageFeed::OnKLineReply(const std::uint8_t* p, int length, const CommEventRecord* record, PaneHost* view)
{
    if (!(page_.IsOwnReply(p, length) && page_.IsReplyForStock(p, length, nullptr))) {
        // An embedded view takes the replies its linked container asked for.
        if (!view || !(view->TestState(kViewStateSplit) || view->IsViewActive()))
            return;
        const CKtBase* container = view->GetLinkedContainerObject();
        if (!container || I32(p + kRequestOwnerAt) != std::int32_t(container->GetHandle()))
            return;
    }
    BusyCounterGuard busy;
    busy.Add(1);
    CKtBaseMainFrame* manager = ProviderOf(view ? view->GetViewWnd() : nullptr);
    if (!manager)
        return;
    const bool local = ProviderIsLocalData(manager, const_cast<CommEventRecord*>(record));
    const std::uint16_t type = U16(p);
    const bool timed = type == kReplyBarsTimed || type == kTechKLineRequest;
    const int barsAt = timed ? 32 : (type == kReplyBarsOffset ? 24 : 20);
    if (length < barsAt)
        return;
    const std::int32_t claimed = I32(p + kRequestCountAt);
    // Only whole bars inside the bytes received count, whatever the count says.
    const int fits = (length - barsAt) / kWireBarSize;
    const int count = std::max(0, std::min(claimed, fits));
    if (claimed > fits)
        WriteRunLog("K-line reply cut to the bars received: " + std::to_string(fits) + " of " + std::to_string(claimed));
    if (timed) {
        const int replyPeriod = I32(p + 28);
        char text[128];
        std::snprintf(text, sizeof text, "返回周期是:%d,数据周期是:%d,数据周期数量是:%d", replyPeriod,
                      int(page_.barPeriod.record.unitCode), int(page_.barPeriod.record.multiplier));
        if (!AcceptsReplyPeriod(replyPeriod, page_.barPeriod.code, page_.barPeriod.record))
            return;
    }
    const CodeInfo code = CodeInfo::fromBytes(p + kRequestCodeAt);
    AnalisysObjData* block = page_.lookup.FindDataSet(code);
    if (!block)
        return;
    // Bars the server already gave: a reply asked past them is a page of older history.
    const bool olderPage = !local && page_.barPeriod.record.startOffset > 0;
    if (!local) {
        if (type == kReplyBarsA || type == kReplyBarsB)
            page_.barPeriod.record.startOffset += count;
        else
            page_.barPeriod.record.startOffset = I32(p + (timed ? 24 : 20));
    }
    if (page_.barPeriod.record.barsWanted < count) {
        page_.setup.ReadPeriodName();
        page_.barPeriod.record.barsWanted = std::uint16_t(std::min(count, 0xFFFF));
    }
    const bool firstFill = block->GetRawCount() == 0;
    if (count > 0) {
        if (local && !IsStoredPeriod(page_.barPeriod.record.unitCode, page_.barPeriod.record.multiplier) && page_.barPeriod.code >= 3 && page_.barPeriod.code <= 5)
            return;
        if (local)
            page_.barPeriod.record.barsReceived = std::uint16_t(std::min<int>(page_.barPeriod.record.barsReceived + count, 0xFFFF));
        std::vector<StockDay> bars;
        bars.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            bars.push_back(WireBar(p + barsAt + std::size_t(i) * kWireBarSize, local ? 0 : kBarFromServer));
        if (olderPage)
            JoinHeldBars(&bars, block->RawBars());
        // The newest bar takes the quote the program holds when that one is newer: a local
        // answer's was saved earlier, a server's may be older than the pushes already taken.
        if (block == page_.mainData && !olderPage)
            TakeStoredQuote(&bars, block);
        const bool pan = view && view->TestFigureStyle(kFigureStylePanBit);
        if (pan)
            view->ClearObjectsFlag(kFigureStylePanBit, true);
        StoreBars(block, bars.data(), int(bars.size()), view, -1, 1);
        CountTodaysBars(block);
        if (pan)
            view->SetObjectsFlag(kFigureStylePanBit, true);
        page_.RecalcIndicators();
    }
    if (!local) {
        const std::int32_t last = timed ? I32(p + 20) : 0;
        if (last > 0)
            block->SetDataTime(last);
        else if (count > 0)
            UpdateLastBarTime(nullptr, block);
    }
    page_.search.RestoreViewedDate();
    if (page_.search.IsSearchPending()) {
        page_.SearchByTime(page_.search.GetSearchDate());
        return;
    }
    // Reading the drawings file appends: a figure that is shown again drops what it still holds
    // first, so each drawing comes back once.
    if (firstFill)
        for (CDrawTechKLine* figure : page_.Figures()) {
            figure->OnToolCursor(0, 3, 1);
            figure->SerializeDrawLines(page_.GetStock(), false);
        }
    if (!local && count > 0)
        SaveToLocalStore(block);
    if (view)
        page_.Invalidate(view);
}

bool TechPageFeed::ReadHeldQuote(const CodeInfo& code, TechQuoteRecord* quote, TechTickRecord* tick) const
{
    const int bodySize = RealTimeRecordSize(&code);
    if (!quote || bodySize < kQuoteFieldsSize || bodySize > kRealTimeMaxSize)
        return false;
    std::array<std::uint8_t, kStoredRecordSize> stored{};
    if (!CDataManagerBase::ReadStockPosition(code, stored.data()))
        return false;
    *quote = QuoteOfBody(code, stored.data() + kRealTimeAt, bodySize);
    if (tick) {
        tick->minuteIndex = U16(stored.data() + kOtherDataAt);
        tick->seconds = std::int8_t(stored[std::size_t(kOtherDataAt + 2)]);
    }
    return quote->last != 0;
}

namespace {

bool IsLongerDayPeriod(int period)
{
    return period == kPeriodWeek || period == kPeriodMonth || period == kPeriodQuarter || period == kPeriodYear;
}

// Whether the packed day `day` (not before `first`) falls in the bar of a day-based period
// that holds `first`: a week runs on while the weekday grows and under seven days pass, the
// longer ones by the calendar, as the pushes open their bars.
bool InOneLongerBar(int period, int first, int day)
{
    int fy = 0, fm = 0, fd = 0, y = 0, m = 0, d = 0;
    if (day < first || !plat::unpackDate(first, fy, fm, fd) || !plat::unpackDate(day, y, m, d))
        return false;
    switch (period) {
    case kPeriodWeek:
        return plat::dayOfWeekPacked(day) >= plat::dayOfWeekPacked(first) && plat::addDays(first, 7) > day;
    case kPeriodMonth: return y == fy && m == fm;
    case kPeriodQuarter: return y == fy && (m - 1) / 3 == (fm - 1) / 3;
    case kPeriodYear: return y == fy;
    default: return false;
    }
}

// The days of the bar that ends on `today`, before today, as the local day bars hold them, in
// one bar (date 0: none); false when those bars hold no bar of today, so that the days before
// it may be missing.
bool StoredDaysBefore(int period, const CodeInfo& code, int today, StockDay* out)
{
    std::vector<std::uint8_t> ask(20 + PeriodRecord::kSize, 0);
    PeriodRecord days;
    days.unitCode = kPeriodKindDay;
    days.barsWanted = 400;
    days.code = code;
    days.ToBytes(ask.data() + 20);
    StockDay part;
    std::int64_t amount = 0;
    bool hasToday = false;
    for (const StockDay& bar : CDataManagerBase::ReadRequestFile(ask.data(), int(ask.size()), 0)) {
        hasToday = hasToday || int(bar.date) == today;
        if (int(bar.date) >= today || !InOneLongerBar(period, int(bar.date), today))
            continue;
        if (part.date == 0) {
            part = bar;
            amount = bar.amount;
            continue;
        }
        part.date = bar.date;
        part.high = std::max(part.high, bar.high);
        part.low = std::min(part.low, bar.low);
        part.close = bar.close;
        part.volume += bar.volume;
        amount += bar.amount;
    }
    part.amount = std::int32_t(std::clamp<std::int64_t>(amount, INT32_MIN, INT32_MAX));
    *out = part;
    return hasToday;
}

// Whether a longer period's bars end in day bars (its figures join them): two of the last ten
// in one bar of the period tell.
bool EndsInDayBars(int period, const std::vector<StockDay>& bars)
{
    if (bars.empty())
        return false;
    for (std::size_t i = bars.size() - 1; i > 0 && i + 10 > bars.size(); --i)
        if (bars[i - 1].date < bars[i].date && InOneLongerBar(period, int(bars[i - 1].date), int(bars[i].date)))
            return true;
    return false;
}

// Whether a bar is a minute bar of the given trading day.
bool IsMinuteBarOf(const StockDay& bar, int day)
{
    return bar.date >= kMinuteDateFloor && MinuteDateToDayDate(bar.date) == day;
}

// The minutes of a minute period's raw bars (its request's unit): 1 or 5; 0 for other units.
int RawBarMinutes(std::uint16_t unit)
{
    return unit == kPeriodKindMinute ? 1 : (unit == kPeriodKindFiveMinutes ? 5 : 0);
}

// Whether a page of the period keeps minute bars: its pushes add their differences to them.
bool KeepsMinuteBars(int period, std::uint16_t unit)
{
    return period != kPeriodDay && !IsLongerDayPeriod(period) && RawBarMinutes(unit) > 0;
}

// One minute of the intraday cache: its price and the day's shares traded up to its end.
struct HeldMinute {
    std::int32_t price = 0;
    std::uint32_t total = 0;
};

// The code's minutes of today as the intraday cache keeps them, up to the last one that traded
// or has a price; a minute without a price takes the one before, totals never fall.
std::vector<HeldMinute> ReadHeldMinutes(const CodeInfo& code)
{
    std::vector<std::uint8_t> block;
    std::array<std::uint8_t, kStoredRecordSize> record{};
    int count = 0;
    std::vector<HeldMinute> out;
    if (!ReadMinuteBlock(code, block, record.data(), count) || count <= 0)
        return out;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* item = block.data() + kTickHeadSize + std::size_t(kStoredMinuteRecordSize) * i;
        if (I32(item) > 0 || I32(item + 4) != 0)
            used = i + 1;
    }
    for (int i = 0; i < used; ++i) {
        const std::uint8_t* item = block.data() + kTickHeadSize + std::size_t(kStoredMinuteRecordSize) * i;
        HeldMinute minute;
        minute.price = I32(item);
        std::uint32_t total = 0;
        std::memcpy(&total, item + 4, 4);
        minute.total = total;
        if (!out.empty()) {
            if (minute.price <= 0)
                minute.price = out.back().price;
            minute.total = std::max(minute.total, out.back().total);
        }
        out.push_back(minute);
    }
    // Before the first price nothing is known of the day.
    if (!out.empty() && out.front().price <= 0)
        out.clear();
    return out;
}

} // namespace

void TechPageFeed::TakeHeldMinutes(std::vector<StockDay>* bars, AnalisysObjData* block,
                                       const TechQuoteRecord& quote, const TechTickRecord& tick, int today) const
{
    const int step = RawBarMinutes(page_.barPeriod.record.unitCode);
    if (!bars || bars->empty() || !block || step == 0 || quote.last <= 0 || quote.totalVolume <= 0 ||
        tick.minuteIndex < 0)
        return;
    const CodeInfo code = block->GetCode();
    const std::uint16_t category = code.market & 0xF000;
    // Forex has no volume, futures count their amounts whole: only shares and indexes here.
    if (category == 0x8000 || category == 0x5000 || category == 0x4000)
        return;
    int segmentCount = 0;
    const std::int16_t(*segments)[2] = GetTypePeriods(code.market, &segmentCount);
    if (!segments)
        return;
    const int lot = TechQuoteHand(code, quote);
    const auto endOf = [&](int elapsed) {
        return PackDayMinuteDate(today, TradingMinuteToClock(elapsed, segments, segmentCount));
    };
    // The bar of the held quote's minute ends `currentEnd` trading minutes into the day.
    const int m = tick.minuteIndex;
    const int currentEnd = (m / step + 1) * step;
    const std::uint32_t current = endOf(currentEnd);
    std::stable_sort(bars->begin(), bars->end(), [](const StockDay& a, const StockDay& b) { return a.date < b.date; });
    const auto ofToday = [&](const StockDay& bar) { return IsMinuteBarOf(bar, today); };
    const std::vector<HeldMinute> held = ReadHeldMinutes(code);
    StockDay& newest = bars->back();
    // An answer past the held quote's minute is newer than it; one of an earlier day gets today
    // only from the held minutes.
    if (newest.date > current || (!ofToday(newest) && held.empty()))
        return;
    // The answer's bars of today before the current one stay; the minutes they end at.
    std::int64_t keptVolume = 0, keptAmount = 0;
    std::uint32_t lastKept = 0;
    for (const StockDay& bar : *bars)
        if (ofToday(bar) && bar.date < current) {
            keptVolume += bar.volume;
            keptAmount += bar.amount;
            lastKept = bar.date;
        }
    int start = 0;
    if (lastKept != 0) {
        start = -1;
        for (int e = step; e < currentEnd && start < 0; e += step)
            if (endOf(e) == lastKept)
                start = e;
        if (start < 0)
            start = currentEnd - step;
    }
    // The held quote's average price gives the amounts of the bars made from the minutes.
    const double perShare = double(quote.totalAmount) / double(quote.totalVolume);
    const auto totalBefore = [&](int minute) -> std::uint32_t {
        return minute <= 0 ? 0u : held[std::size_t(minute - 1)].total;
    };
    std::vector<StockDay> made;
    std::int64_t madeVolume = 0, madeAmount = 0;
    for (int a = start; a < currentEnd - step; a += step) {
        const int last = a + step - 1;
        if (last >= int(held.size()) || last >= m)
            break;
        StockDay bar;
        bar.date = endOf(a + step);
        bar.open = bar.high = bar.low = held[std::size_t(a)].price;
        for (int i = a; i <= last; ++i) {
            bar.high = std::max(bar.high, held[std::size_t(i)].price);
            bar.low = std::min(bar.low, held[std::size_t(i)].price);
        }
        bar.close = held[std::size_t(last)].price;
        const std::uint32_t shares = held[std::size_t(last)].total - totalBefore(a);
        bar.volume = shares / std::uint32_t(lot);
        bar.amount = BarAmountOf(code, perShare * double(shares));
        madeVolume += bar.volume;
        madeAmount += bar.amount;
        made.push_back(bar);
    }
    // The current bar: the answer's when it has it, else opened from the held minutes of it.
    const bool answered = newest.date == current;
    StockDay bar;
    if (answered) {
        bar = newest;
    } else {
        bar.date = current;
        const int first = currentEnd - step;
        bar.open = first < int(held.size()) && first <= m ? held[std::size_t(first)].price : quote.last;
        bar.high = bar.low = bar.open;
        for (int i = first; i < int(held.size()) && i <= m && i < currentEnd; ++i) {
            bar.high = std::max(bar.high, held[std::size_t(i)].price);
            bar.low = std::min(bar.low, held[std::size_t(i)].price);
        }
    }
    const std::int64_t volume = std::int64_t(quote.totalVolume / lot) - keptVolume - madeVolume;
    // Held figures counting less than the answer's are older than it.
    if (volume < 0 || (answered && volume < std::int64_t(newest.volume)))
        return;
    bar.close = quote.last;
    bar.high = std::max(bar.high, quote.last);
    bar.low = bar.low <= 0 ? quote.last : std::min(bar.low, quote.last);
    bar.volume = std::uint32_t(volume);
    const std::int64_t amount = std::int64_t(BarAmountOf(code, double(quote.totalAmount))) - keptAmount - madeAmount;
    bar.amount = amount >= 0 ? std::int32_t(std::min<std::int64_t>(amount, INT32_MAX))
                             : BarAmountOf(code, perShare * double(volume) * lot);
    if (answered) {
        newest = bar;
    } else {
        bars->insert(bars->end(), made.begin(), made.end());
        bars->push_back(bar);
    }
}

int TechPageFeed::MergeHeldQuote(StockDay* bar, const TechQuoteRecord& quote, const TechTickRecord& tick,
                                     AnalisysObjData* block)
{
    // The pushes count their differences from the totals the page was primed with; (&page_) is no push.
    const std::int32_t primedVolume = block->m_nLastTotalVolume;
    const float primedAmount = block->m_fLastTotalAmount;
    const std::int32_t primedDay = block->m_nCountedDay;
    const int opened = MergeQuoteIntoBar(bar, quote, tick.minuteIndex, tick, block);
    block->m_nLastTotalVolume = primedVolume;
    block->m_fLastTotalAmount = primedAmount;
    block->m_nCountedDay = primedDay;
    return opened;
}

bool TechPageFeed::TodayBarOfQuote(const TechQuoteRecord& quote, const TechTickRecord& tick, int today,
                                       AnalisysObjData* block, StockDay* out)
{
    if (!block || !out)
        return false;
    StockDay bar;
    bar.date = std::uint32_t(today);
    bar.open = quote.open;
    // The merge of a day page, which is no push: the page's period and its primed totals stay.
    const int kept = page_.barPeriod.code;
    page_.barPeriod.code = kPeriodDay;
    const int opened = MergeHeldQuote(&bar, quote, tick, block);
    page_.barPeriod.code = kept;
    if (opened != 0 || int(bar.date) != today)
        return false;
    *out = bar;
    return true;
}

void TechPageFeed::TakeStoredQuote(std::vector<StockDay>* bars, AnalisysObjData* block)
{
    const bool longer = IsLongerDayPeriod(page_.barPeriod.code);
    const bool minutes = KeepsMinuteBars(page_.barPeriod.code, page_.barPeriod.record.unitCode);
    if (!bars || bars->empty() || !block || (page_.barPeriod.code != kPeriodDay && !longer && !minutes))
        return;
    const CodeInfo code = block->GetCode();
    const CKtBourseInfo* bourse = FindBourseOfMarket(code.market);
    if (!bourse)
        return;
    const int today = bourse->record().date;
    if (minutes) {
        TechQuoteRecord quote;
        TechTickRecord tick;
        if (ReadHeldQuote(code, &quote, &tick))
            TakeHeldMinutes(bars, block, quote, tick, today);
        return;
    }
    auto newest = std::max_element(bars->begin(), bars->end(),
                                   [](const StockDay& a, const StockDay& b) { return a.date < b.date; });
    if (longer ? !InOneLongerBar(page_.barPeriod.code, int(newest->date), today) : int(newest->date) != today)
        return;
    TechQuoteRecord quote;
    TechTickRecord tick;
    if (!ReadHeldQuote(code, &quote, &tick))
        return;
    // A longer period's page may hold day bars: its newest then is today's day bar.
    const bool dayBars = longer && EndsInDayBars(page_.barPeriod.code, *bars);
    if (dayBars && int(newest->date) != today)
        return;
    StockDay bar = *newest;
    if (dayBars) {
        if (!TodayBarOfQuote(quote, tick, today, block, &bar))
            return;
    } else if (longer) {
        StockDay day;
        if (!TodayBarOfQuote(quote, tick, today, block, &day))
            return;
        // The bar without today: all of it when it ends before today, else the stored days
        // before today (today's share of it is as old as the bar).
        StockDay part = *newest;
        if (int(newest->date) == today && !StoredDaysBefore(page_.barPeriod.code, code, today, &part))
            return;
        if (part.date != 0) {
            bar.open = part.open;
            bar.high = std::max(part.high, day.high);
            bar.low = part.low == 0 ? day.low : std::min(part.low, day.low);
            bar.volume = part.volume + day.volume;
            bar.amount = std::int32_t(std::clamp<std::int64_t>(std::int64_t(part.amount) + day.amount, INT32_MIN, INT32_MAX));
        } else {
            bar.open = day.open;
            bar.high = day.high;
            bar.low = day.low;
            bar.volume = day.volume;
            bar.amount = day.amount;
        }
        bar.close = day.close;
        bar.further = day.further;
        bar.date = std::uint32_t(today);
    } else {
        const int opened = MergeHeldQuote(&bar, quote, tick, block);
        if (opened != 0 || bar.date != newest->date)
            return;
    }
    // A stored quote that counts less than the answer's bar is older than it.
    if (bar.volume < newest->volume)
        return;
    bar.flags = newest->flags;
    bar.marks = newest->marks;
    *newest = bar;
}

void TechPageFeed::CountTodaysBars(AnalisysObjData* block) const
{
    const int period = page_.barPeriod.code;
    const bool minutes = KeepsMinuteBars(period, page_.barPeriod.record.unitCode);
    // An unprimed block waits for its first trade.
    if (!block || block->GetRawCount() == 0 || (block->m_nLastTotalVolume == 0 && block->m_fLastTotalAmount == 0.0f) ||
        (!minutes && !IsLongerDayPeriod(period)))
        return;
    const CodeInfo code = block->GetCode();
    const std::uint16_t category = code.market & 0xF000;
    // As the held minutes: shares and indexes only.
    if (category == 0x8000 || category == 0x5000 || category == 0x4000)
        return;
    const CKtBourseInfo* bourse = FindBourseOfMarket(code.market);
    if (!bourse)
        return;
    const int today = bourse->record().date;
    const std::vector<StockDay>& raw = block->RawBars();
    std::int64_t lots = 0, amount = 0;
    if (minutes) {
        for (const StockDay& bar : raw)
            if (IsMinuteBarOf(bar, today)) {
                lots += bar.volume;
                amount += bar.amount;
            }
    } else {
        // Today's part of the newest bar: the bar less its days before today, which the page's
        // own day bars or the stored ones hold; unknown days leave the count alone.
        if (int(raw.back().date) != today)
            return;
        StockDay before;
        if (!EndsInDayBars(period, raw) && !StoredDaysBefore(period, code, today, &before))
            return;
        lots = std::int64_t(raw.back().volume) - before.volume;
        amount = std::int64_t(raw.back().amount) - before.amount;
        if (lots < 0)
            return;
    }
    TechQuoteRecord held;
    ReadHeldQuote(code, &held, nullptr);  // its lot, when the program holds the quote
    const std::int64_t shares = lots * TechQuoteHand(code, held);
    if (shares > block->m_nLastTotalVolume)
        block->m_nLastTotalVolume = std::int32_t(std::min<std::int64_t>(shares, INT32_MAX));
    // The bars count an index's amounts in hundreds of the quote's.
    const float quoteAmount = float(double(amount) / double(BarAmountOf(code, 1.0)));
    if (quoteAmount > block->m_fLastTotalAmount)
        block->m_fLastTotalAmount = quoteAmount;
}

void TechPageFeed::SaveToLocalStore(AnalisysObjData* block)
{
    if (!block || block->GetRawCount() == 0)
        return;
    // The open bar of an intraday period is still changing; day, week and month bars go whole.
    const bool whole = page_.barPeriod.code == kPeriodDay || page_.barPeriod.code == kPeriodWeek || page_.barPeriod.code == kPeriodMonth;
    const int count = whole ? block->GetRawCount() : block->GetRawCount() - 1;
    if (count <= 0)
        return;
    PeriodRecord record = page_.barPeriod.record;
    record.code = block->GetCode();
    std::uint8_t body[PeriodRecord::kSize];
    record.ToBytes(body);
    if (!CDataManagerBase::SaveAfterCloseData(body, block->RawBars().data(), count))
        WriteRunLog("K-line bars not saved to the local store");
}

void TechPageFeed::UpdateLastBarTime(const CodeInfo* code, AnalisysObjData* data)
{
    AnalisysObjData* block = data ? data : (code ? page_.lookup.FindDataSet(*code) : nullptr);
    if (!block || block->GetRawCount() == 0 || !ProviderOf(page_.GetView() ? page_.GetView()->GetViewWnd() : nullptr))
        return;
    const std::vector<StockDay>& bars = block->RawBars();
    const int n = int(bars.size());
    const bool minutes = page_.barPeriod.code < 5 || (page_.barPeriod.code == kPeriodMulti && page_.barPeriod.multiType == 1);
    if (page_.barPeriod.IsSecondPeriod()) {
        const CKtBourseInfo* bourse = FindBourseOfMarket(block->GetCode().market);
        if (!bourse)
            return;
        const std::uint32_t packed = bars[std::size_t(n > 1 ? n - 2 : n - 1)].date;
        const int hhmmss = int(packed % 1000000);
        const int day = bourse->record().date;
        const std::int64_t t = PackedDateToTime(std::uint32_t(day)) + (hhmmss / 10000) * 3600 +
                               (hhmmss / 100 % 100) * 60 + hhmmss % 100;
        block->SetDataTime(t);
        return;
    }
    const StockDay& bar = bars[std::size_t(minutes && n >= 2 ? n - 2 : n - 1)];
    block->SetDataTime(PackedDateToTime(bar.date));
}

void TechPageFeed::OnQuotePush(const std::uint8_t* p, int length, PaneHost* view)
{
    if (!page_.mainData || page_.barPeriod.code == 10 || page_.reciprocalShown)
        return;
    BusyCounterGuard busy;
    busy.Add(1);
    // The entry of the first data set that the push carries; the main instrument first.
    const std::uint8_t* item = nullptr;
    AnalisysObjData* block = nullptr;
    for (const auto& data : page_.dataSets) {
        const CodeInfo code = data->GetCode();
        if (FindRealTimeItems(p, length, &code, &item, nullptr) >= 0 && item) {
            block = data.get();
            break;
        }
    }
    if (!block || !item || block->GetRawCount() == 0)
        return;
    const CodeInfo code = CodeInfo::fromBytes(item);
    const int bodySize = RealTimeRecordSize(&code);
    if (bodySize < kQuoteFieldsSize)
        return;
    const TechQuoteRecord quote = QuoteOfBody(code, item + kQuoteBodyAt, bodySize);
    TechTickRecord tick;
    tick.minuteIndex = U16(item + kOtherMinuteAt);
    tick.seconds = std::int8_t(item[kOtherSecondAt]);
    OnRealtimeQuote(block, quote, tick.minuteIndex, view, tick);
    if (view)
        page_.Invalidate(view);
}

void TechPageFeed::OnTickPush(const std::uint8_t* p, int length, PaneHost* view)
{
    StockUserInfo* stock = page_.GetStock();
    if (!page_.mainData || !stock || length < 20 || !(CodeInfo::fromBytes(p + kRequestCodeAt) == stock->key))
        return;
    if (!page_.requests.NeedsFuturesPush(stock->key.market) || !page_.mainData->HasDataTime())
        return;
    const std::int32_t claimed = I32(p + 16);
    const int count = std::max(0, std::min(claimed, (length - 20) / kPushedTickSize));
    BusyCounterGuard busy;
    busy.Add(1);
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* r = p + 20 + std::size_t(i) * kPushedTickSize;
        const std::uint32_t time = std::uint32_t(I32(r + 4));
        if (std::int64_t(time) < page_.mainData->GetDataTime())
            continue;
        TechQuoteRecord quote;
        quote.last = I32(r + 8);
        quote.open = quote.high = quote.low = quote.last;
        quote.totalVolume = I32(r + 12);
        quote.totalAmount = float(I32(r + 16));
        TechTickRecord tick;
        tick.minuteIndex = U16(r + 2);
        tick.absoluteTime = time;
        OnRealtimeQuote(page_.mainData, quote, tick.minuteIndex, view, tick);
    }
    if (view)
        page_.Invalidate(view);
}

void TechPageFeed::OnQuoteListReply(const std::uint8_t* p, int length)
{
    for (const auto& data : page_.dataSets) {
        const CodeInfo code = data->GetCode();
        const std::uint8_t* item = nullptr;
        if (FindRealTimeItems(p, length, &code, &item, nullptr) < 0 || !item)
            continue;
        if (RealTimeRecordSize(&code) < kQuoteFieldsSize)
            continue;
        std::memcpy(data->m_pageData.data(), item + kQuoteBodyAt, kQuoteFieldsSize);
        if ((code.market & 0xF000) == 0x8000) {
            data->m_nValue3 = 0;
            data->m_nValue4 = 0;
        } else {
            data->m_nValue3 = I32(item + kQuoteBodyAt + 16);
            data->m_nValue4 = I32(item + kQuoteBodyAt + 20);
        }
        // The day's totals so far prime the push accumulators, so the first push already
        // counts as a trade.
        const std::uint16_t category = code.market & 0xF000;
        if (category != 0x8000 && category != 0x5000 && data->m_nLastTotalVolume == 0 &&
            data->m_fLastTotalAmount == 0.0f) {
            data->m_nLastTotalVolume = I32(item + kQuoteBodyAt + 16);
            if (category != 0x4000)
                std::memcpy(&data->m_fLastTotalAmount, item + kQuoteBodyAt + 20, 4);
            if (const CKtBourseInfo* bourse = FindBourseOfMarket(code.market))
                data->m_nCountedDay = bourse->record().date;
            CountTodaysBars(data.get());
        }
    }
}

void TechPageFeed::ApplyInfoList(std::unique_ptr<InfoIndexSubList> list, PaneHost* view)
{
    if (!page_.mainData)
        return;
    const bool any = list && !list->days.empty();
    page_.mainData->RestoreBackup();
    page_.barRebuild.AttachBarMarks(std::move(list), page_.mainData->Bars().data(), page_.mainData->GetCount());
    if (page_.compressionMode == kCmdCompress)
        page_.barRebuild.MergeDirectionRuns(page_.mainData);
    page_.barRebuild.LoadDataSource(page_.mainData);
    const bool overlaid = page_.klineFigure && page_.klineFigure->IsOverlaid();
    const int last = page_.mainData->GetCount() - 1;
    for (CDrawTechKLine* figure : page_.Figures()) {
        if (DataOf(figure) != page_.mainData)
            continue;
        KLineDataNotice notice;
        notice.count = page_.mainData->GetCount();
        notice.bars = page_.mainData->Bars().data();
        figure->SetKLineData(notice, view, false, -1);
        // The marks leave the bars as they were: a bar named under a resting pointer stays named.
        if (!overlaid && !page_.m_bCrossShown && figure->GetCursorIndex() > last)
            figure->SetCursorIndex(last, view, nullptr);
    }
    if (!overlaid && !page_.m_bCrossShown && page_.m_nCrossBarIndex > last)
        page_.m_nCrossBarIndex = last;
    if (any && view)
        page_.Invalidate(view);
}

void CCutTechAnalysis::OnDataNotify(const CommEventRecord* record, PaneHost* view)
{
    if (passiveMode == 1 || !record || record->word4 != 4 || !record->data)
        return;
    view = ViewOr(view);
    const int length = ReceivedLength(record);
    const std::uint8_t* p = record->data;
    if (!barMarks.infoRequests.Answers(p, std::size_t(length)) || !view || view->IsSpecialState())
        return;
    const std::uint16_t type = U16(p);
    if ((type & 0xF) != 2 || (type & 0xF00) != 0x100)
        return;
    auto list = std::make_unique<InfoIndexSubList>();
    if (!DecodeInfoPush(p, length, list.get()))
        return;
    feed.ApplyInfoList(std::move(list), view);
}
