// The intraday page's multi-day display: the day count and its setting, the day commands, the
// merge of a history day in front of the current day, the trimming when the count shrinks, the
// visible range and the trading dates of night-session markets.
#include "chart/intraday/CutStockTrend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "controls/DrawBitBut.h"
#include "chart/intraday/DrawNewsInfo.h"
#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTTotalHolding.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/DrawTVolumeRatio.h"
#include "chart/intraday/IntradayMarkets.h"
#include "chart/objects/KtRequest.h"
#include "common/DateHelpers.h"
#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "host/CommandIds.h"
#include "host/RequestChannel.h"
#include "platform/base/Profile.h"
#include "platform/base/Time.h"
#include "host/PaneHost.h"

namespace {

constexpr const char* kDaysSection = "多日分时";
constexpr const char* kDaysKey = "多日分时参数";
constexpr const char* kDaysMainProfile = "Brannock.ini";
constexpr const char* kLeftViewButton = "Left.bmp,0,23,2,,隐藏/显示左视图";
constexpr int kMaxSettingDays = 10;
constexpr int kFridayOfWeek = 5;  // 0 Sunday ... 6 Saturday
// The history answer (0x0304 / 0x0309).
constexpr int kDayHeadAt = 16;
constexpr int kDayPrevCloseAt = 20;
constexpr int kDayCountAt = 136;
constexpr int kDayItemsAt = 140;
constexpr int kDayItemSize = 20;
// The 124-byte head block: date, previous close, quote block, count.
constexpr int kHeadBlockPrevClose = 4;
constexpr int kHeadBlockQuote = 8;
constexpr int kHeadBlockCount = 120;
constexpr int kHeadBlockSize = 124;
constexpr std::uint16_t kDayFutures = 0x4000;
constexpr std::uint16_t kDayNightClass = 0x5900;
constexpr float kHoldingEpsilon = 0.000001f;

std::int32_t DayI32(const std::uint8_t* p)
{
    std::int32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

std::int16_t DayI16(const std::uint8_t* p)
{
    std::int16_t v = 0;
    std::memcpy(&v, p, 2);
    return v;
}

void ReadDayHeadBlock(StockHistoryTendHeadEx& head, const std::uint8_t* block)
{
    head.date = DayI32(block);
    head.prevClose = DayI32(block + kHeadBlockPrevClose);
    std::memcpy(head.quote.data(), block + kHeadBlockQuote, head.quote.size());
    head.count = DayI16(block + kHeadBlockCount);
}

std::string DaysUserFile() { return GetUserSettingIniPath(); }

// Moves the first `count` values `by` places towards the start (the blocks overlap).
template <typename Array>
void ShiftTowardsStart(Array& array, int count, int by)
{
    const int n = std::min(count, int(array.size()) - by);
    if (n <= 0 || by <= 0)
        return;
    std::copy(array.begin() + by, array.begin() + by + n, array.begin());
}

template <typename Array>
void CutFront(Array& array, int count)
{
    array.erase(array.begin(), array.begin() + std::min<std::ptrdiff_t>(count, std::ptrdiff_t(array.size())));
}

} // namespace

void CCutStockTrend::ReadMultiDaySetting()
{
    PaneHost* view = GetView();
    if (view && view->IsSpecialState())
        return;
    CPublicData* data = GetPublicData();
    std::string text;
    const bool found = data->ReadIniString(kDaysSection, kDaysKey, text, DaysUserFile()) ||
                       data->ReadIniString(kDaysSection, kDaysKey, text, {}, {});
    m_nDays = found ? std::atoi(text.c_str()) : 0;
    if (m_nDays >= 1 && m_nDays <= kMaxSettingDays) {
        if (!HasStyle(kTrendStyleTick)) {
            AddStyle(kTrendStyleMultiDay);
            m_bReloadDays = 1;
        }
    } else {
        RemoveStyle(kTrendStyleMultiDay);
        if (view)
            view->RecalcPageLayout(plat::Rect{}, -1);
        OnCommand(kCmdTodayIntraday, 0);
    }
    if (!m_arHistory.empty() && int(m_arHistory.size()) != m_nDays)
        m_arHistory.clear();
}

bool CCutStockTrend::IsMultiDaySettingStale()
{
    PaneHost* view = GetView();
    if (view && view->IsSpecialState())
        return false;
    const std::string user = DaysUserFile();
    int v = plat::profile::readInt(kDaysSection, kDaysKey, 0, user);
    if (v == -1) {
        const std::string main = GetUserDataPath(kFolderSetting) + kDaysMainProfile;
        const int fallback = plat::profile::readInt(kDaysSection, kDaysKey, 0, main);
        GetPublicData()->WriteIniString(kDaysSection, kDaysKey, std::to_string(fallback), user);
        v = plat::profile::readInt(kDaysSection, kDaysKey, 0, user);
    }
    return !(v == m_nDays && int(m_arHistory.size()) == m_nDays);
}

bool CCutStockTrend::OnDayCommand(std::uint32_t id)
{
    if (id != kCmdTodayIntraday && (id < kCmdMultiDayFirst || id > kCmdMultiDayLast))
        return false;
    PaneHost* view = GetView();
    const bool special = view && view->IsSpecialState();
    if (id == kCmdTodayIntraday) {
        m_nDays = 0;
        if (!special)
            GetPublicData()->WriteIniString(kDaysSection, kDaysKey, "0", DaysUserFile());
        m_arHistory.clear();
        RemoveStyle(kTrendStyleMultiDay);
        ResetForStock(m_pStock.get());
        return true;
    }
    m_nDays = int(id - kCmdOpenLaggard);
    if (!special)
        GetPublicData()->WriteIniString(kDaysSection, kDaysKey, std::to_string(m_nDays), DaysUserFile());
    if (HasStyle(kTrendStyleTick)) {
        RemoveStyle(kTrendStyleTick);
        m_arHistory.clear();
        ResetForStock(m_pStock.get());
    }
    RemoveOverlays(-1, 1);
    if (int(m_arHistory.size()) > m_nDays)
        TrimHistoryDays();
    return true;
}

void CCutStockTrend::TrimHistoryDays()
{
    const int e = int(m_arHistory.size()) - std::max(m_nDays, 0);
    if (e <= 0)
        return;
    m_arHistory.erase(m_arHistory.begin(), m_arHistory.begin() + e);
    const int x = std::min(e * std::max(m_nDayMinutes, 0), m_nMinuteCount);
    m_nFilled = std::max(m_nFilled - x, 0);
    m_nMinuteCount -= x;
    CutFront(m_pMinutes, x);
    for (std::vector<std::int32_t>* array :
         {&m_pVolumes, &m_pAvgPrices, &m_pVolRatios, &m_pBuyPower, &m_pSellPower, &m_pHoldings, &m_dayReferences})
        CutFront(*array, x);
    ResetFormulaBars(std::size_t(m_nMinuteCount));
    ForEachFigure([](CDrawTMinuteSeries* f, int v) { f->SetDataCount(v); }, m_nMinuteCount);
    HandToTrend(m_nBasePrice, 0, 0, 2);
    HandToVolume();
    HandToVolRatio();
    HandToBuySell();
    if (m_pHolding) {
        TrendDataRecord holding;
        holding.count = std::uint32_t(m_nFilled);
        holding.arrays = 1;
        holding.pArrays[0] = m_pHoldings.data();
        m_pHolding->UpdateData(holding, GetView());
    }
    ApplyVisibleRange(GetView());
}

void CCutStockTrend::MergeHistoryDay(const std::uint8_t* p, int length)
{
    if (!m_pStock || !p || length < kDayItemsAt)
        return;
    // Only whole items inside the answer are read.
    int n = DayI16(p + kDayCountAt);
    n = std::min(n, (length - kDayItemsAt) / kDayItemSize);
    CKtBourseInfo* bourse = FindBourseOfMarket(StockMarket());
    if (n <= 0 || !bourse)
        return;
    std::int32_t date = DayI32(p + kDayHeadAt);
    if (date < 1)
        date = GetTradingDate();
    const int A = std::max(m_nDayMinutes, 0);
    const auto found = std::find_if(m_arHistory.begin(), m_arHistory.end(),
                                    [date](const auto& head) { return head->date == date; });
    if (found != m_arHistory.end()) {
        ReadDayHeadBlock(**found, p + kDayHeadAt);
        (*found)->date = date;
        return;
    }
    std::int32_t d = date;
    const CodeInfo code = CodeInfo::fromBytes(p + kRequestCodeAt);
    if (const StockUserInfo* instrument = FindStockInfo(&code)) {
        const std::uint16_t market = instrument->key.market;
        if (((market & 0xF000) == kDayFutures || (market & 0xFFF0) == kDayNightClass) && d < m_head.date &&
            n < m_nDayMinutes)
            d = m_head.date;
    }
    const std::int32_t trading = GetTradingDate();
    int b = 0;
    bool headsWithoutGrowth = false;
    if (d < trading) {
        // The first index whose head is later than the day: the list stays sorted by date.
        int j = int(std::upper_bound(m_arHistory.begin(), m_arHistory.end(), date,
                                     [](std::int32_t v, const auto& head) { return v < head->date; }) -
                    m_arHistory.begin());
        b = A * j;
        auto head = std::make_unique<StockHistoryTendHeadEx>();
        if (int(m_arHistory.size()) < m_nDays) {
            // Always room for the day: the growth the filled count alone would not ask for.
            GrowMinuteArrays(A, std::max(A, m_nMinuteCount - m_nFilled), b, true);
        } else {
            if (m_arHistory.empty())
                return;
            b = std::max(b - A, 0);
            ShiftTowardsStart(m_pMinutes, b, A);
            for (std::vector<std::int32_t>* array :
                 {&m_pVolumes, &m_pAvgPrices, &m_pVolRatios, &m_pBuyPower, &m_pSellPower, &m_pHoldings,
                  &m_dayReferences})
                ShiftTowardsStart(*array, b, A);
            m_arHistory.erase(m_arHistory.begin());
            j = std::max(j - 1, 0);
        }
        ReadDayHeadBlock(*head, p + kDayHeadAt);
        head->date = date;
        m_arHistory.insert(m_arHistory.begin() + j, std::move(head));
    } else {
        b = A * int(m_arHistory.size());
        if (!m_arHistory.empty()) {
            const MarketTypeEntry& first = bourse->record().types[0];
            headsWithoutGrowth = true;
            if (first.minutes - first.minuteBase <= 1 && m_nMinuteCount < b + n) {
                GrowMinuteArrays(A, std::max(A, m_nMinuteCount - m_nFilled), b, false);
                headsWithoutGrowth = false;
            }
        } else {
            SetMinuteCount(A);
        }
        ReadDayHeadBlock(m_head, p + kDayHeadAt);
        m_head.date = date;
    }
    const int c = std::min(n, m_nDayMinutes);
    if (c <= 0 || m_nMinuteCount < b + c || int(m_pMinutes.size()) < b + c)
        return;
    for (int i = b; i < b + c; ++i) {
        m_pMinutes[std::size_t(i)] = TrendMinute{};
        m_pVolumes[std::size_t(i)] = 0;
        m_pAvgPrices[std::size_t(i)] = 0;
    }
    std::int32_t R = DayI32(p + kDayPrevCloseAt);
    if (R == 0)
        R = m_pStock->preClose;
    // Each day's change is measured against that day's own previous close.
    if (int(m_dayReferences.size()) >= b + c)
        std::fill_n(m_dayReferences.begin() + b, c, R);
    m_nHistPriceSum = 0;
    m_nHistAmount = 0;
    const bool futures = (StockMarket() & 0xF000) == kDayFutures;
    double V = 0.0;
    double S = 0.0;
    for (int i = 0; i < c; ++i) {
        const std::uint8_t* item = p + kDayItemsAt + kDayItemSize * i;
        const std::size_t at = std::size_t(b + i);
        TrendMinute& minute = m_pMinutes[at];
        minute.flags = 0;
        const std::int32_t itemPrice = DayI32(item);
        std::uint32_t itemVolume = 0;
        std::memcpy(&itemVolume, item + 4, 4);
        std::int32_t volume = 0;
        if (itemVolume != 0) {
            const double diff = double(itemVolume) - V;
            volume = diff > 0 ? std::int32_t(diff) : 0;
            V = itemVolume;
        }
        m_pVolumes[at] = volume;
        if (volume > 0 || itemPrice > 0)
            minute.price = itemPrice;
        else if (i > 0)
            minute = m_pMinutes[at - 1];
        else
            minute.price = R;
        if (m_dLastTotal != 0) {
            S += double(minute.price) * volume;
            m_pAvgPrices[at] = V > 0 ? std::int32_t(std::trunc(S / V + 0.5)) : R;
            m_nHistAmount = std::int64_t(S);
        } else {
            m_nHistPriceSum += minute.price;
            m_pAvgPrices[at] = std::int32_t(m_nHistPriceSum / (i + 1));
            m_nHistAmount += m_pAvgPrices[at];
        }
        // Only futures hold open interest: a share's item carries its average there, which the
        // data window's 总持 showed as a holding.
        float holding = 0.0f;
        if (futures)
            std::memcpy(&holding, item + 8, 4);
        if (holding > -kHoldingEpsilon && holding < kHoldingEpsilon && i > 0)
            m_pHoldings[at] = m_pHoldings[at - 1];
        else
            m_pHoldings[at] = std::int32_t(holding);
    }
    if (d >= trading) {
        // The current day is the last one: it fills up to its own end. Added to the minutes held,
        // a day the page already showed (a one-day page given more days) was counted twice, and
        // the next push opened a minute that far on, the day's whole volume in it.
        m_nFilled = std::min(std::max(m_nFilled, b + c), m_nMinuteCount);
    } else if (!(b + c == m_nFilled && headsWithoutGrowth)) {
        m_nFilled = std::min(m_nFilled + c, m_nMinuteCount);
    }
    HandToTrend(m_nBasePrice, 0, 0, 2);
    HandToVolume();
    // A day in front widens the page: the figures lay out every day held, not the first.
    ApplyVisibleRange(GetView());
}

int CCutStockTrend::ResetVisibleRange(int delta, PaneHost* view)
{
    int s = GetTimeAxisStep(m_pStock ? &m_pStock->key : nullptr);
    if (s <= 0)
        s = 1;
    int step = 0;
    if (m_nRangeStep != -1) {
        step = m_nRangeStep + delta;
        const int pages = (m_nMinuteCount + s - 1) / s;
        if (step >= pages)
            return 0;
        step = std::max(step, 0);
    }
    if (step == m_nRangeStep)
        return 0;
    m_nRangeStep = step;
    ApplyVisibleRange(view);
    return 0;
}

void CCutStockTrend::ApplyVisibleRange(PaneHost* view)
{
    int s = GetTimeAxisStep(m_pStock ? &m_pStock->key : nullptr);
    if (s <= 0)
        s = 1;
    const int step = std::max(m_nRangeStep, 0);
    const int v = std::max(std::min(m_nMinuteCount - s * step, m_nMinuteCount), 0);
    for (CDrawTechKLine* figure : {static_cast<CDrawTechKLine*>(m_pTrend), static_cast<CDrawTechKLine*>(m_pVolume),
                                   static_cast<CDrawTechKLine*>(m_pVolRatio), static_cast<CDrawTechKLine*>(m_pBuySell),
                                   static_cast<CDrawTechKLine*>(m_pHolding), static_cast<CDrawTechKLine*>(m_pEtfTrend)})
        if (figure)
            figure->SetBarWidthLevel(step, view, nullptr, v);
    SetOverlayVisibleCount(step, view, v);
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
}

std::int32_t CCutStockTrend::GetTradingDate(const StockUserInfo* stock) const
{
    const std::uint16_t market = stock ? stock->key.market : StockMarket();
    const CKtBourseInfo* bourse = FindBourseOfMarket(market);
    if (!bourse)
        return 0;
    const std::int32_t date = bourse->record().date;
    if (!IsWeekendMarket(market) && !IsLongBreakMarket(market))
        return date;
    // The session that opens in the evening belongs to the next trading day.
    return plat::addDays(date, plat::dayOfWeekPacked(date) == kFridayOfWeek ? 3 : 1);
}

bool CCutStockTrend::IsAfterTradingDay(std::uint16_t market)
{
    if (m_tmDayEnd == 0) {
        PaneHost* view = GetView();
        if (!RequestHasProvider(view ? view->GetViewWnd() : nullptr))
            return false;
        const std::uint16_t word = market ? market : StockMarket();
        const MarketTypeEntry* entry = word ? GetMarketTypeEntry(word) : nullptr;
        int minutes = entry ? entry->minutes : 0;
        if (minutes <= 0)
            return false;
        if (minutes % 10 == 9)
            ++minutes;
        std::int64_t end = 0;
        if (!GetTimeOfMinuteIndex(&end, word, minutes, false))
            return false;
        m_tmDayEnd = end;
    }
    return MarketTimeNow() > m_tmDayEnd;
}

void CCutStockTrend::SetDayHead(const std::uint8_t* block)
{
    if (block) {
        StockHistoryTendHeadEx head;
        ReadDayHeadBlock(head, block);
        // Preparing the day again resets the head of compact pages: the head given here stays.
        ResetForStock(m_pStock.get());
        m_head.date = head.date;
        m_head.prevClose = head.prevClose;
        m_head.quote = head.quote;
        m_head.count = head.count;
        m_strCaption = FormatDayCaption(m_head.date);
        return;
    }
    m_head = StockHistoryTendHeadEx{};
    PaneHost* view = GetView();
    if (m_pStock && RequestHasProvider(view ? view->GetViewWnd() : nullptr))
        if (const CKtBourseInfo* bourse = FindBourseOfMarket(StockMarket()))
            m_head.date = bourse->record().date;
}

void CCutStockTrend::SetHistoryDay(std::int32_t day)
{
    // A figure of one day: the multi-day state gives way.
    m_nDays = 0;
    RemoveStyle(kTrendStyleMultiDay);
    m_arHistory.clear();
    if (day == 0) {
        RemoveStyle(kTrendStyleDated);
        SetDayHead(nullptr);
        return;
    }
    AddStyle(kTrendStyleDated);
    std::uint8_t block[kHeadBlockSize] = {};
    std::memcpy(block, &day, sizeof day);
    SetDayHead(block);
    // A day counted back has its date and caption once its answer came.
    if (day < 0)
        m_strCaption.clear();
}

void CCutStockTrend::ClearMultiDay()
{
    if (m_nDays != 0) {
        m_nDays = 0;
        RemoveStyle(kTrendStyleMultiDay);
    }
    m_arHistory.clear();
}

void CCutStockTrend::AddLeftViewButton()
{
    ObjectBitButtom* button = UpperButtons().AddLabelButton(kLeftViewButton);
    if (!button)
        return;
    auto alternate = std::make_unique<plat::Bitmap>();
    if (LoadButtonPicture(*alternate, "Right.bmp"))
        button->alternate = std::move(alternate);
}

bool CCutStockTrend::IsMarketDayOver() const
{
    PaneHost* view = m_pView;
    if (!m_pStock || !RequestHasProvider(view ? view->GetViewWnd() : nullptr))
        return false;
    const CKtBourseInfo* bourse = FindBourseOfMarket(StockMarket());
    const MarketTypeEntry* entry = GetMarketTypeEntry(StockMarket());
    return bourse && bourse->record().date != 0 && entry && entry->minuteBase >= entry->minutes;
}

void CCutStockTrend::RedrawLinkedPages(int flag)
{
    if (!flag)
        return;
    for (CCutBase* linked : m_linkedPages) {
        auto* page = dynamic_cast<CCutStockTrend*>(linked);
        PaneHost* view = page ? page->GetView() : nullptr;
        if (!view)
            continue;
        if (page->m_pTrend)
            view->InvalidateObject(page->m_pTrend);
        if (page->m_pVolume)
            view->InvalidateObject(page->m_pVolume);
    }
}
