// The intraday page's answers: the trend of the day, its companions, the history day, ticks and
// the day's minutes, turned into the minute arrays and handed to the figures. Every count is
// checked against the bytes the event holds; a short answer is cut to its whole items.
#include "chart/intraday/CutStockTrend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/intraday/DrawNewsInfo.h"
#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTTotalHolding.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/DrawTVolumeRatio.h"
#include "chart/intraday/IntradayMarkets.h"
#include "chart/objects/KtRequest.h"
#include "chart/right/LastAveragePrice.h"
#include "common/InfoIndexReply.h"
#include "common/RunLog.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/DateHelpers.h"
#include "common/instruments/BourseLoader.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/SessionState.h"
#include "info/InfoIndexSubList.h"
#include "host/PaneHost.h"

namespace {

// Answer layouts.
constexpr int kTrendCountAt = 16;
constexpr int kTrendOtherAt = 20;
constexpr int kTrendQuoteAt = 44;
constexpr int kTrendItemsAt = 156;
constexpr int kTrendItemSize = 8;
constexpr int kPowerItemsAt = 20;
constexpr int kPowerItemSize = 8;
constexpr int kHoldingItemsAt = 20;
constexpr int kHoldingItemSize = 4;
constexpr int kHistoryDateAt = 16;
constexpr int kHistoryPrevCloseAt = 20;
constexpr int kHistoryQuoteAt = 24;
constexpr int kHistoryCountAt = 136;
constexpr int kHistoryItemsAt = 140;
constexpr int kHistoryItemSize = 20;
constexpr int kTickQuoteAt = 40;
constexpr int kTickCountAt = 152;
constexpr int kTickItemsAt = 156;
constexpr int kTickItemSize = 24;
constexpr int kDayMinutesPrevCloseAt = 16;
constexpr int kDayMinutesCountAt = 96;
constexpr int kDayMinutesItemsAt = 100;
constexpr int kDayMinutesItemSize = 8;
// Quote block fields.
constexpr int kQuoteOpen = 0;
constexpr int kQuoteHigh = 4;
constexpr int kQuoteLow = 8;
constexpr int kQuoteLatest = 12;
constexpr int kQuoteVolume = 16;
constexpr int kQuoteReference = 40;
constexpr int kOtherPrevClose = 16;
constexpr int kQuoteBlockSize = StockHistoryTendHeadEx::kQuoteBlockSize;
constexpr int kOtherBlockSize = StockHistoryTendHeadEx::kOtherBlockSize;
// Markets.
constexpr std::uint16_t kAnsStock = 0x1000;
constexpr std::uint16_t kAnsHongKong = 0x2000;
constexpr std::uint16_t kAnsFutures = 0x4000;
constexpr std::uint16_t kAnsForex = 0x8000;
constexpr std::uint16_t kServerOptionPrevClose = 0x4000;
constexpr std::int32_t kLatestTradingDate = 30000000;
constexpr int kTickDefaultCount = 350;
constexpr int kTickThousands = 1000;
constexpr int kTickReserve = 50;
constexpr int kTickMaxSetting = 9;
constexpr std::int32_t kTickFuturesMargin = 1000;
constexpr std::uint16_t kTickPlainMarkets[] = {0x5C00, 0x5A00, 0x5600};
constexpr std::uint32_t kTrendPageStyles0703 = 0x284000;
constexpr std::uint16_t kTrendFormulaDataAnswer = 0x0509;
constexpr std::uint16_t kTrendFormulaDataAnswerEx = 0x0B0A;

std::int32_t AnsI32(const std::uint8_t* p, int at)
{
    std::int32_t v = 0;
    std::memcpy(&v, p + at, 4);
    return v;
}

std::uint32_t AnsU32(const std::uint8_t* p, int at) { return std::uint32_t(AnsI32(p, at)); }

std::int16_t AnsI16(const std::uint8_t* p, int at)
{
    std::int16_t v = 0;
    std::memcpy(&v, p + at, 2);
    return v;
}

std::uint16_t AnsType(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

int ShortAnswers(int add)
{
    static int count = 0;
    count += add;
    return count;
}

// The whole items of a count against the bytes present from `at`; a cut is logged once per type.
int WholeItems(const std::uint8_t* p, int length, int at, int count, int itemSize)
{
    const int present = length > at ? (length - at) / itemSize : 0;
    const int n = std::max(count, 0);
    if (n <= present)
        return n;
    static std::uint16_t logged[16] = {};
    const std::uint16_t type = AnsType(p);
    bool seen = false;
    for (std::uint16_t& t : logged) {
        if (t == type) {
            seen = true;
            break;
        }
        if (t == 0) {
            t = type;
            break;
        }
    }
    if (!seen)
    {
        char text[96];
        std::snprintf(text, sizeof text, "intraday answer 0x%04X: %d items claimed, %d present; the rest is dropped",
                      unsigned(type), n, present);
        WriteRunLog(text);
    }
    ShortAnswers(1);
    return present;
}

// The items of a trend answer: the last n 8-byte records when surplus bytes in whole items lie
// in front of them, else from 156.
int TrendItemsAt(int length, int n)
{
    const int surplus = length - kTrendItemsAt - n * kTrendItemSize;
    return surplus > 0 && surplus % kTrendItemSize == 0 ? length - n * kTrendItemSize : kTrendItemsAt;
}

std::int32_t TruncToInt(double v)
{
    if (!(v == v))
        return 0;
    return std::int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

} // namespace

int CCutStockTrend::ShortAnswerCount() { return ShortAnswers(0); }

bool CCutStockTrend::IsOwned(const std::uint8_t* p, int length)
{
    return IsOwnReply(p, length) && IsReplyForStock(p, length, nullptr);
}

bool CCutStockTrend::IsOwnedOrLinked(const std::uint8_t* p, int length)
{
    if (IsOwned(p, length))
        return true;
    PaneHost* view = GetView();
    if (!view || !(view->TestState(2) || view->IsViewActive()))
        return false;
    PaneHost* outer = view->GetOuterView();
    const CKtDrawObj* second = outer ? outer->GetSubFigure() : nullptr;
    return second && second != this && AnsU32(p, kRequestOwnerAt) == second->GetHandle();
}

void CCutStockTrend::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    if (!record || record->word4 != 4 || !record->data)
        return;
    const int length = std::max(0, std::min(record->total, record->received));
    const std::uint8_t* p = record->data;
    if (length < kRequestHeaderSize - 4)
        return;
    // The info index answers the page's own info request, whatever serials others drew since.
    if (m_infoRequests.Answers(p, std::size_t(length)) && IsReplyForStock(p, length, nullptr)) {
        auto list = std::make_unique<InfoIndexSubList>();
        if (ParseInfoIndexReply(p, length, kTrendInfoPathKind, list.get())) {
            m_bInfoLoaded = m_bInfoShown = 1;
            m_pInfoList = std::move(list);
            ApplyInfoMines(m_pMinutes.data(), m_nFilled);
            return;
        }
    }
    if (!IsCurrentReply(p, length))
        return;
    if (OnOverlayAnswer(record, view))
        return;
    const std::uint16_t type = AnsType(p);
    if (IsInitReply(p, length)) {
        OnMinutePush(p, length);
        return;
    }
    if (IsReplyType(p, length, 0)) {
        OnRealTimePush(p, length);
        return;
    }
    if (IsPushReply(p, length))
        return;
    switch (type) {
    case kTrendRequest:
    case kTrendRequestEx:
        if (IsOwnedOrLinked(p, length)) {
            OnTrendAnswer(p, length);
            RecomputeFormulas(0, true);
        }
        break;
    case kTrendOverlayRequest:
        if (IsOwnedOrLinked(p, length))
            OnOverlayTrendAnswer(p, length);
        break;
    case kTrendBuySellRequest:
        if (IsOwned(p, length))
            OnBuySellAnswer(p, length);
        break;
    case kTrendHoldingRequest:
        if (IsOwned(p, length))
            OnHoldingAnswer(p, length);
        break;
    case kTrendHistoryRequest:
    case kTrendIndexHistoryRequest:
        if (IsOwnedOrLinked(p, length) && HasStyle(kTrendStyleCompact | kTrendStyleMultiDay | kTrendStyleDated)) {
            OnHistoryAnswer(p, length);
            RecomputeFormulas(0, true);
        }
        break;
    case kTrendTickRequest:
        if (IsOwnedOrLinked(p, length) && HasStyle(kTrendStyleTick)) {
            OnTickAnswer(p, length);
            RecomputeFormulas(0, true);
        }
        break;
    case kTrendDayMinutesAnswer:
        if (IsReplyForStock(p, length, nullptr) && HasStyle(kTrendPageStyles0703)) {
            OnDayMinutesAnswer(p, length);
            RecomputeFormulas(0, true);
        }
        break;
    case kTrendLineSetRequest:
        if (IsOwned(p, length))
            OnLineSetAnswer(p, length);
        break;
    case kTrendLineSetRequestEx:
        if (IsOwned(p, length))
            OnLineSetAnswerEx(p, length);
        break;
    case kTrendFormulaDataAnswer:
    case kTrendFormulaDataAnswerEx:
        OnFormulaDataAnswer(record);
        break;
    default:
        break;
    }
}

void CCutStockTrend::TakeHandUnit(const std::uint8_t* quote)
{
    m_nHandUnit = GetHandUnitOfQuote(&m_pStock->key, quote, kQuoteBlockSize);
    for (CDrawTechKLine* figure : {static_cast<CDrawTechKLine*>(m_pVolume), static_cast<CDrawTechKLine*>(m_pBuySell)})
        if (figure)
            figure->SetValueUnit(m_nHandUnit, 0, false);
}

std::int32_t CCutStockTrend::VolumeRatioAt(double total, int i) const
{
    // 64 bits: L x 100 x (N - 1) passes 32 bits within a trading day.
    const std::uint32_t divisor = m_pStock ? m_pStock->volumeBase : 0;
    if (divisor == 0)
        return 0;
    return std::int32_t(std::int64_t(total) * 100 * (std::int64_t(m_nMinuteCount) - 1) /
                        (std::int64_t(divisor) * (i + 1)));
}

void CCutStockTrend::ApplyServerPrevClose(const std::uint8_t* other)
{
    if (!m_pStock || !(GetServerOptionWord() & kServerOptionPrevClose))
        return;
    const std::int32_t close = AnsI32(other, kOtherPrevClose);
    if (close != 0 && close != m_pStock->preClose)
        m_pStock->preClose = close;
}

void CCutStockTrend::ApplyReferencePrice(std::uint32_t reference)
{
    if (!m_pReference)
        m_pReference = std::make_unique<std::int32_t>(0);
    *m_pReference = std::int32_t(reference);
    if (m_pTrend)
        m_pTrend->SetReferencePrice(m_pReference.get());
}

void CCutStockTrend::ReadBasePrice()
{
    if (m_pReference && *m_pReference != 0)
        m_nBasePrice = *m_pReference;
    else if (m_pStock)
        m_nBasePrice = m_pStock->preClose;
}


std::pair<std::int32_t, std::int32_t> CCutStockTrend::HeldPriceRange(int count) const
{
    std::int32_t lowest = 0, highest = 0;
    for (int i = 0; i < count && std::size_t(i) < m_pMinutes.size(); ++i)
        if (const std::int32_t price = m_pMinutes[std::size_t(i)].price; price > 0) {
            lowest = lowest > 0 ? std::min(lowest, price) : price;
            highest = std::max(highest, price);
        }
    return {lowest, highest};
}

void CCutStockTrend::HandToTrend(std::int32_t base, std::int32_t highest, std::int32_t lowest, int trendArrays, int first)
{
    if (!m_pTrend)
        return;
    const std::uint16_t market = StockMarket();
    const bool noAverage = IsPriceOnlyMarket(market) || (market & 0xF000) == kAnsForex;
    TrendDataRecord r;
    r.count = std::uint32_t(std::max(m_nFilled, 0));
    r.first = first;
    if (IsMultiDay()) {
        // The scale spans every day shown, not today's quote and its latest minutes: a push whose
        // high equals its low measured the new minute alone, and the earlier days ran off the pane.
        r.first = 0;
        const auto [low, high] = HeldPriceRange(m_nFilled);
        if (high > 0) {
            highest = highest > 0 ? std::max(highest, high) : high;
            lowest = lowest > 0 ? std::min(lowest, low) : low;
        }
    }
    r.base = base;
    r.highest = highest;
    r.lowest = lowest;
    r.arrays = 3;
    r.pArrays[0] = m_pMinutes.data();
    r.pArrays[1] = noAverage || trendArrays < 2 ? nullptr : m_pAvgPrices.data();
    r.pArrays[2] = &m_lineMain;
    m_pTrend->SetTrendData(r, &m_dTrendRange, GetView(), 0);
}

void CCutStockTrend::HandToVolume(int first)
{
    if (!m_pVolume)
        return;
    TrendDataRecord r;
    r.count = std::uint32_t(std::max(m_nFilled, 0));
    r.first = first;
    r.arrays = 2;
    r.pArrays[0] = m_pVolumes.data();
    r.pArrays[1] = m_pMinutes.data();
    m_pVolume->UpdateData(r, GetView());
}

void CCutStockTrend::HandToVolRatio(int first)
{
    if (!m_pVolRatio)
        return;
    TrendDataRecord r;
    r.count = std::uint32_t(std::max(m_nFilled, 0));
    r.first = first;
    r.arrays = 1;
    r.pArrays[0] = m_pVolRatios.data();
    m_pVolRatio->UpdateData(r, GetView());
    if (m_nSubKind == kTrendSubVolumeRatio)
        m_pVolRatio->SetCursorIndex(m_nCrossBarIndex, GetView(), nullptr);
}

void CCutStockTrend::HandToBuySell(int first)
{
    if (!m_pBuySell)
        return;
    TrendDataRecord r;
    r.count = std::uint32_t(std::max(m_nFilled, 0));
    r.first = first;
    r.arrays = 2;
    r.pArrays[0] = m_pBuyPower.data();
    r.pArrays[1] = m_pSellPower.data();
    m_pBuySell->UpdateData(r, GetView());
}

void CCutStockTrend::OnTrendAnswer(const std::uint8_t* p, int length)
{
    if (!m_pStock || length < kTrendItemsAt)
        return;
    const std::uint16_t market = StockMarket();
    if (HasStyle(kTrendStyleCompact | kTrendStyleMultiDay) && IsUnitVolumeMarket(market))
        return;
    // A multi-day page asks its days, today's among them, as history answers: a one-day answer
    // here was asked before the page took more days, and would lay it out as one day again.
    if (IsMultiDay())
        return;
    SetMinuteCount(m_nDayMinutes);
    if (CodeInfo::fromBytes(p + kRequestCodeAt).codeText() != m_pStock->key.codeText())
        return;
    const int n = WholeItems(p, length, kTrendItemsAt, AnsI16(p, kTrendCountAt), kTrendItemSize);
    const int itemsAt = TrendItemsAt(length, n);
    const std::uint8_t* quote = p + kTrendQuoteAt;
    const std::uint8_t* other = p + kTrendOtherAt;
    const std::int32_t open = AnsI32(quote, kQuoteOpen);
    const std::int32_t firstPrice = n > 0 ? AnsI32(p, itemsAt) : 0;
    const std::uint32_t firstVolume = n > 0 ? AnsU32(p, itemsAt + 4) : 0;
    if (open == 0 && AnsI32(quote, kQuoteLatest) == 0 && firstPrice == 0 && firstVolume == 0)
        return;
    const std::uint16_t category = market & 0xF000;
    const bool forex = category == kAnsForex;
    const bool stock = category == kAnsStock;
    const bool hongKong = category == kAnsHongKong;
    const std::uint32_t reference = AnsU32(quote, kQuoteReference);
    if (!HasReferencePrice(market) || reference == 0)
        ApplyServerPrevClose(other);
    else
        ApplyReferencePrice(reference);
    std::memcpy(m_head.quote.data(), quote, kQuoteBlockSize);
    std::memcpy(m_head.other.data(), other, kOtherBlockSize);
    CKtBourseInfo* bourse = FindBourseOfMarket(market);
    if (!bourse)
        return;
    const std::int32_t date = AnsI32(other, 0);
    if (date > bourse->record().date && date < kLatestTradingDate) {
        // A later trading day: the page has the market data initialised again.
        if (PaneHost* view = GetView())
            view->CheckTradingDayEnd();
        return;
    }
    m_nRollDate = 0;
    m_nFilled = std::min({n, m_nDayMinutes, m_nMinuteCount});
    TakeHandUnit(quote);
    m_dAmount = m_dLastTotal = 0.0;
    m_nPriceSum = m_nHistPriceSum = m_nAltPriceSum = 0;
    bool traded = false;
    double last = 0.0;
    for (int i = 0; i < m_nFilled; ++i) {
        const std::uint8_t* item = p + itemsAt + i * kTrendItemSize;
        const std::int32_t itemPrice = AnsI32(item, 0);
        const std::uint32_t v = AnsU32(item, 4);
        TrendMinute& minute = m_pMinutes[std::size_t(i)];
        minute.flags = 0;
        std::int32_t volume = 0;
        if (v != 0 && (stock || hongKong || forex || double(v) - last > 0)) {
            if (forex) {
                volume = std::int32_t(v);
            } else if (hongKong) {
                volume = std::int32_t(v);
                last += v;
            } else {
                const double d = std::trunc(double(v) - last);
                if (d < 0) {
                    volume = 0;
                } else {
                    volume = TruncToInt(d);
                    last = v;
                }
            }
        }
        m_pVolumes[std::size_t(i)] = volume;
        if ((volume > 0 && !forex) || itemPrice > 0) {
            minute.price = itemPrice;
            if (m_pStock->preClose == 0)
                m_pStock->preClose = itemPrice;
        } else if (i > 0) {
            if (itemPrice < 0)
                minute.price = itemPrice;
            else
                minute = m_pMinutes[std::size_t(i - 1)];
        } else {
            minute.price = open != 0 ? open : m_pStock->preClose;
        }
        m_dAmount += double(minute.price) * volume;
        if (!traded && stock && itemPrice > 0 && open > 0)
            minute.price = open;
        std::int32_t average = 0;
        if (last != 0) {
            if (last > 0 && !forex) {
                average = TruncToInt(m_dAmount / last + 0.5);
                traded = true;
                LastAveragePrice() = float(average);
            } else {
                average = open != 0 ? open : m_pStock->preClose;
            }
        } else {
            m_nPriceSum += minute.price;
            average = std::int32_t(m_nPriceSum / (i + 1));
            LastAveragePrice() = float(average);
        }
        if (last == 0 && stock && itemPrice > 0)
            average = minute.price;
        m_pAvgPrices[std::size_t(i)] = average;
        m_pVolRatios[std::size_t(i)] = VolumeRatioAt(last, i);
    }
    m_dLastTotal = last;
    m_nLastSumIndex = m_nFilled - 1;
    ReadBasePrice();
    HandToTrend(m_nBasePrice, AnsI32(quote, kQuoteHigh), AnsI32(quote, kQuoteLow), 2);
    HandToVolume();
    HandToVolRatio();
    ResetVisibleRange();
}

void CCutStockTrend::OnOverlayTrendAnswer(const std::uint8_t* p, int length)
{
    if (!m_pStock || length < kTrendItemsAt)
        return;
    const int n = WholeItems(p, length, kTrendItemsAt, AnsI16(p, kTrendCountAt), kTrendItemSize);
    const int itemsAt = TrendItemsAt(length, n);
    const std::uint8_t* quote = p + kTrendQuoteAt;
    m_nFilled = std::min(m_nMinuteCount, n);
    TakeHandUnit(quote);
    std::memcpy(m_head.quote.data(), quote, kQuoteBlockSize);
    std::memcpy(m_head.other.data(), p + kTrendOtherAt, kOtherBlockSize);
    const std::int32_t open = AnsI32(quote, kQuoteOpen);
    if (AnsI32(quote, kQuoteLatest) == 0 && open == 0)
        return;
    m_dAmount = m_dLastTotal = 0.0;
    m_nAltPriceSum = 0;
    const bool forex = (StockMarket() & 0xF000) == kAnsForex;
    const std::uint32_t reference = AnsU32(quote, kQuoteReference);
    if (HasReferencePrice(StockMarket()) && reference != 0)
        ApplyReferencePrice(reference);
    double last = 0.0;
    for (int i = 0; i < m_nFilled; ++i) {
        const std::uint8_t* item = p + itemsAt + i * kTrendItemSize;
        const std::int32_t itemPrice = AnsI32(item, 0);
        const std::uint32_t v = AnsU32(item, 4);
        TrendMinute& minute = m_pMinutes[std::size_t(i)];
        std::int32_t volume = 0;
        if (v != 0 && double(v) - last > 0) {
            volume = TruncToInt(double(v) - last);
            last = v;
        }
        m_pVolumes[std::size_t(i)] = volume;
        bool priced = true;
        if (volume > 0 || itemPrice > 0) {
            minute.price = itemPrice;
            minute.flags = 0;
        } else if (i > 0) {
            minute = m_pMinutes[std::size_t(i - 1)];
            priced = false;
        } else {
            minute.price = open >= 1 ? open : m_pStock->preClose;
            minute.flags = 0;
        }
        m_dAmount += double(minute.price) * volume;
        if (last > 0 && !forex) {
            m_pAvgPrices[std::size_t(i)] = TruncToInt(m_dAmount / last + 0.5);
        } else if (last < 0 || forex) {
            m_pAvgPrices[std::size_t(i)] = open >= 1 ? open : m_pStock->preClose;
        } else if (priced && minute.price > 0) {
            m_nAltPriceSum += minute.price;
            m_pAvgPrices[std::size_t(i)] = std::int32_t(m_nAltPriceSum / (i + 1));
        }
        m_pVolRatios[std::size_t(i)] = VolumeRatioAt(last, i);
    }
    m_dLastTotal = last;
    ReadBasePrice();
    HandToTrend(m_nBasePrice, AnsI32(quote, kQuoteHigh), AnsI32(quote, kQuoteLow), 2);
    HandToVolume();
    HandToVolRatio();
    ResetVisibleRange();
}

void CCutStockTrend::OnBuySellAnswer(const std::uint8_t* p, int length)
{
    SetMinuteCount(m_nDayMinutes);
    const int n = WholeItems(p, length, kPowerItemsAt, AnsI16(p, kTrendCountAt), kPowerItemSize);
    m_nFilled = std::min({m_nDayMinutes, n, m_nMinuteCount});
    for (int i = 0; i < m_nFilled; ++i) {
        m_pBuyPower[std::size_t(i)] = AnsI32(p, kPowerItemsAt + i * kPowerItemSize);
        m_pSellPower[std::size_t(i)] = AnsI32(p, kPowerItemsAt + i * kPowerItemSize + 4);
    }
    HandToBuySell();
    if (m_nSubKind == kTrendSubBuySell && m_pBuySell)
        m_pBuySell->SetCursorIndex(m_nCrossBarIndex, GetView(), nullptr);
}

void CCutStockTrend::OnHoldingAnswer(const std::uint8_t* p, int length)
{
    SetMinuteCount(m_nDayMinutes);
    const int n = WholeItems(p, length, kHoldingItemsAt, AnsI16(p, kTrendCountAt), kHoldingItemSize);
    m_nFilled = std::min({m_nDayMinutes, n, m_nMinuteCount});
    if (m_pHolding)
        m_pHolding->SetHoldingStock(m_pStock.get());
    for (int i = 0; i < m_nFilled; ++i) {
        const std::int32_t value = AnsI32(p, kHoldingItemsAt + i * kHoldingItemSize);
        m_pHoldings[std::size_t(i)] = value == 0 && i > 0 ? m_pHoldings[std::size_t(i - 1)] : value;
    }
    if (m_pHolding) {
        TrendDataRecord r;
        r.count = std::uint32_t(m_nFilled);
        r.arrays = 1;
        r.pArrays[0] = m_pHoldings.data();
        m_pHolding->UpdateData(r, GetView());
        if (m_nSubKind == kTrendSubHolding)
            m_pHolding->SetCursorIndex(m_nCrossBarIndex, GetView(), nullptr);
    }
}

void CCutStockTrend::OnHistoryAnswer(const std::uint8_t* p, int length)
{
    if (!m_pStock || length < kHistoryItemsAt)
        return;
    m_head.date = AnsI32(p, kHistoryDateAt);
    const CodeInfo code = CodeInfo::fromBytes(p + kRequestCodeAt);
    const StockUserInfo* known = FindStockInfo(&code);
    const StockUserInfo* instrument = known ? known : m_pStock.get();
    const std::uint16_t market = instrument->key.market;
    CKtBourseInfo* bourse = FindBourseOfMarket(market);
    std::int32_t marketDate = bourse ? bourse->record().date : 0;
    const std::uint8_t* quote = p + kHistoryQuoteAt;
    const int claimed = WholeItems(p, length, kHistoryItemsAt, AnsI16(p, kHistoryCountAt), kHistoryItemSize);
    if (bourse && ((market & 0xF000) == kAnsFutures || (market & 0xFFF0) == 0x5900)) {
        const std::int32_t trading = GetTradingDate();
        if (trading != marketDate) {
            const bool wasBourseDate = m_head.date == marketDate;
            marketDate = trading;
            if (wasBourseDate && claimed < m_nDayMinutes)
                m_head.date = trading;
        }
    }
    // Day roll-over: a day at or after the market's, once the grace span after the day's start
    // has passed, becomes the trading day.
    if (bourse && m_tmDayStart != 0 && m_head.date >= marketDate) {
        const MarketDateTime start = MarketTimeToParts(m_tmDayStart);
        const bool friday = start.weekday == 5;
        const int span = IsLongBreakMarket(market) || (friday && IsWeekendMarket(market)) ? 3 : 1;
        if (MarketTimeNow() > m_tmDayStart + std::int64_t(span) * 86400) {
            m_nRollDate = m_head.date;
            const std::int32_t from = bourse->record().date;
            const auto days = [](std::int32_t d) {
                return MarketTimeFromParts(d / 10000, std::clamp(d / 100 % 100, 1, 12), d % 100, 0, 0, 0) / 86400;
            };
            const std::int64_t shift = (days(m_head.date) - days(from)) * 86400;
            m_tmDayStart += shift;
            m_tmDayEnd += shift;
            bourse->record().date = m_head.date;
            SaveBourseInitFile(bourse);
            marketDate = bourse->record().date;
        }
    }
    const bool forex = (StockMarket() & 0xF000) == kAnsForex;
    if (m_head.date == marketDate) {
        if (!forex && m_dLastTotal == 0)
            m_dLastTotal = AnsU32(quote, kQuoteVolume);
        if (m_nFilled > 0 && !m_arHistory.empty()) {
            FreeHistory();
            m_nFilled = 0;
        }
    }
    const int n = claimed;
    m_head.count = std::int16_t(n);
    std::int32_t prevClose = m_pStock->preClose;
    if (m_head.date != 0 && m_head.date != marketDate)
        prevClose = AnsI32(p, kHistoryPrevCloseAt);
    if (HasStyle(kTrendStyleMultiDay)) {
        const std::int32_t date = m_head.date;
        MergeHistoryDay(p, length);
        // The current day carries on with the pushes: its amount is the sum the pushes' average
        // price grows from (left at 0 the average fell to the foot of the scale at the first
        // push), and its quote gives the volume unit (a page opened straight into several days
        // has had no other answer to take it from: its volumes read in shares, not lots). An
        // older day's amount is of no use to the pushes.
        if (date < 1 || date == GetTradingDate() || date == marketDate) {
            // Without the day's volume (m_dLastTotal 0: nothing traded yet) the merge summed
            // averages, not money: divided by the pushes' lots it put the average far above the
            // price. The pushes' amount then starts from their own trades.
            if (m_dLastTotal == 0)
                m_dAmount = 0.0;
            else if (m_nHistAmount > 0)
                m_dAmount = double(m_nHistAmount);
            TakeHandUnit(quote);
        }
        return;
    }
    m_nFilled = std::min(n, m_nMinuteCount);
    m_strCaption = FormatDayCaption(m_head.date);
    m_dAmount = m_dLastTotal = 0.0;
    TakeHandUnit(quote);
    std::fill(m_pMinutes.begin(), m_pMinutes.end(), TrendMinute{});
    std::fill(m_pVolumes.begin(), m_pVolumes.end(), 0);
    std::fill(m_pAvgPrices.begin(), m_pAvgPrices.end(), 0);
    m_nPriceSum = 0;
    const std::uint16_t category = StockMarket() & 0xF000;
    const bool hongKong = category == kAnsHongKong;
    const std::int32_t open = AnsI32(quote, kQuoteOpen);
    double last = 0.0;
    for (int i = 0; i < m_nFilled; ++i) {
        const std::uint8_t* item = p + kHistoryItemsAt + i * kHistoryItemSize;
        const std::int32_t itemPrice = AnsI32(item, 0);
        const std::uint32_t v = AnsU32(item, 4);
        float ratio = 0.0f;
        std::memcpy(&ratio, item + 8, 4);
        TrendMinute& minute = m_pMinutes[std::size_t(i)];
        std::int32_t volume = 0;
        if (v != 0 && (hongKong || forex || double(v) - last > 0)) {
            if (forex) {
                volume = std::int32_t(v);
            } else if (hongKong) {
                volume = std::int32_t(v);
                last += v;
            } else {
                volume = TruncToInt(double(v) - last);
                last = v;
            }
        }
        m_pVolumes[std::size_t(i)] = volume;
        if ((volume > 0 && !forex) || itemPrice > 0)
            minute.price = itemPrice;
        else if (i > 0)
            minute = itemPrice < 0 ? TrendMinute{itemPrice} : m_pMinutes[std::size_t(i - 1)];
        else
            minute.price = open >= 1 ? open : prevClose;
        m_dAmount += double(minute.price) * volume;
        std::int32_t& average = m_pAvgPrices[std::size_t(i)];
        if (m_bIndexRatio)
            average = TruncToInt((double(ratio) / 10000.0 + 1.0) * prevClose);
        else if (last > 0 && !forex)
            average = TruncToInt(m_dAmount / last + 0.5);
        else if (last < 0 || forex)
            average = open >= 1 ? open : prevClose;
        else if (minute.price > 0) {
            m_nPriceSum += minute.price;
            average = std::int32_t(m_nPriceSum / (i + 1));
        }
    }
    m_dLastTotal = last;
    const std::int32_t base = prevClose < 1 ? m_pStock->preClose : prevClose;
    m_nBasePrice = base;
    HandToTrend(base, 0, 0, 2);
    HandToVolume();
    HandToVolRatio();
    HandToBuySell();
    ResetVisibleRange();
    m_rectSaved = m_rect;
    if (PaneHost* view = GetView())
        view->InvalidateObject(this);
}

void CCutStockTrend::OnTickAnswer(const std::uint8_t* p, int length)
{
    if (!m_pStock || length < kTickItemsAt)
        return;
    if (CodeInfo::fromBytes(p + kRequestCodeAt).codeText() != m_pStock->key.codeText())
        return;
    const int n = WholeItems(p, length, kTickItemsAt, AnsI32(p, kTickCountAt), kTickItemSize);
    if (n < 1)
        return;
    const int setting = m_nTickCount;
    const int limit = setting >= 1 && setting <= kTickMaxSetting ? setting * kTickThousands : kTickDefaultCount;
    // The newest ticks fill the slots but the last 50, kept for the pushed ones. A short answer
    // (early in the session) gets room for all its ticks: cut by the reserve it showed nothing.
    const int k = std::min(limit, n + kTickReserve);
    SetMinuteCount(k);
    m_nFilled = k - kTickReserve;
    const int first = n - m_nFilled;
    const std::uint8_t* quote = p + kTickQuoteAt;
    TakeHandUnit(quote);
    m_dAmount = m_dLastTotal = 0.0;
    const std::uint16_t market = StockMarket();
    const bool plain = (market & 0xF000) == kAnsForex ||
                       std::find(std::begin(kTickPlainMarkets), std::end(kTickPlainMarkets),
                                 std::uint16_t(market & 0xFFF0)) != std::end(kTickPlainMarkets);
    std::vector<std::int32_t> tickVolumes, tickAverages;
    if (!plain) {
        tickVolumes.assign(std::size_t(n), 0);
        tickAverages.assign(std::size_t(n), 0);
        double last = 0.0;
        for (int t = 0; t < n; ++t) {
            const std::uint8_t* item = p + kTickItemsAt + t * kTickItemSize;
            const std::uint32_t v = AnsU32(item, 8);
            std::int32_t volume = 0;
            if (v != 0 && double(v) - last > 0) {
                volume = TruncToInt(double(v) - last);
                last = v;
            }
            tickVolumes[std::size_t(t)] = volume;
            m_dAmount += double(AnsI32(item, 4)) * volume;
            if (last > 0)
                tickAverages[std::size_t(t)] = TruncToInt(m_dAmount / last + 0.5);
        }
        m_dLastTotal = last;
    }
    std::int32_t highest = 0, lowest = 0;
    for (int slot = 0; slot < m_nFilled && slot + first < n; ++slot) {
        const std::uint8_t* item = p + kTickItemsAt + (slot + first) * kTickItemSize;
        TrendMinute& minute = m_pMinutes[std::size_t(slot)];
        minute.price = AnsI32(item, 4);
        minute.flags = 0;
        minute.stamp = AnsI16(item, 0) * 100 + item[3];
        highest = slot == 0 ? minute.price : std::max(highest, minute.price);
        lowest = slot == 0 ? minute.price : std::min(lowest, minute.price);
        if (!plain) {
            m_pVolumes[std::size_t(slot)] = tickVolumes[std::size_t(slot + first)];
            m_pAvgPrices[std::size_t(slot)] = tickAverages[std::size_t(slot + first)];
        }
    }
    const std::int32_t firstPrice = m_nFilled > 0 ? m_pMinutes[0].price : 0;
    if (firstPrice == 0 || m_nTickCount == kTickMaxSetting)
        ReadBasePrice();
    else
        m_nBasePrice = firstPrice;
    const bool futures = (market & 0xF000) == kAnsFutures;
    const int arrays = !plain && !IsPriceOnlyMarket(market) ? 2 : 1;
    HandToTrend(m_nBasePrice, futures ? highest + kTickFuturesMargin : 0, futures ? lowest - kTickFuturesMargin : 0,
                arrays);
    HandToVolume();
    HandToVolRatio();
    ResetVisibleRange();
}

void CCutStockTrend::OnDayMinutesAnswer(const std::uint8_t* p, int length)
{
    if (!m_pStock || length < kDayMinutesItemsAt)
        return;
    const int n = WholeItems(p, length, kDayMinutesItemsAt, AnsI16(p, kDayMinutesCountAt), kDayMinutesItemSize);
    m_nFilled = std::min(m_nMinuteCount, n);
    m_dAmount = m_dLastTotal = 0.0;
    std::fill(m_pMinutes.begin(), m_pMinutes.end(), TrendMinute{});
    std::fill(m_pVolumes.begin(), m_pVolumes.end(), 0);
    std::fill(m_pAvgPrices.begin(), m_pAvgPrices.end(), 0);
    const std::int32_t q = AnsI32(p, kDayMinutesPrevCloseAt);
    const std::int32_t close = q < 1 ? m_pStock->preClose : q;
    const bool forex = (StockMarket() & 0xF000) == kAnsForex;
    double last = 0.0;
    for (int i = 0; i < m_nFilled; ++i) {
        const std::uint8_t* item = p + kDayMinutesItemsAt + i * kDayMinutesItemSize;
        const std::int32_t itemPrice = AnsI32(item, 0);
        const std::uint32_t v = AnsU32(item, 4);
        std::int32_t volume = 0;
        if (v != 0 && (forex || double(v) - last > 0)) {
            if (forex) {
                volume = std::int32_t(v);
            } else {
                volume = TruncToInt(double(v) - last);
                last = v;
            }
        }
        m_pVolumes[std::size_t(i)] = volume;
        TrendMinute& minute = m_pMinutes[std::size_t(i)];
        if ((volume > 0 && !forex) || itemPrice > 0)
            minute.price = itemPrice;
        else if (i > 0)
            minute = m_pMinutes[std::size_t(i - 1)];
        else
            minute.price = close;
        m_dAmount += double(minute.price) * volume;
        if (last > 0 && !forex)
            m_pAvgPrices[std::size_t(i)] = TruncToInt(m_dAmount / last + 0.5);
        else if (last < 0 || forex)
            m_pAvgPrices[std::size_t(i)] = close;
        else if (minute.price > 0) {
            m_nPriceSum += minute.price;
            m_pAvgPrices[std::size_t(i)] = std::int32_t(m_nPriceSum / (i + 1));
        }
    }
    m_dLastTotal = last;
    m_nBasePrice = m_pStock->preClose;
    HandToTrend(m_nBasePrice, 0, 0, 1);
    HandToVolume();
}
