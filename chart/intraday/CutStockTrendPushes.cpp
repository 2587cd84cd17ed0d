// The intraday page's pushed updates: minute pushes and real-time quote pushes keep the running
// minute and open the next ones; pushed info data mark the minutes. Every record is read only
// when it lies whole inside the event.
#include "chart/intraday/CutStockTrend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTTotalHolding.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/DrawTVolumeRatio.h"
#include "chart/intraday/IntradayMarkets.h"
#include "chart/objects/KtRequest.h"
#include "chart/right/LastAveragePrice.h"
#include "common/BusyCounterGuard.h"
#include "common/bindings/WicklowBinding.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/HongKongDelay.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "host/RequestChannel.h"
#include "info/InfoIndexSubList.h"
#include "chart/objects/InfoPushDecoder.h"
#include "info/WindowHelpers.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "host/PaneHost.h"

namespace {

// Minute push record: code, count, entries of 24 bytes.
constexpr int kPushCountAt = 8;
constexpr int kPushEntriesAt = 12;
constexpr int kPushEntryMinute = 0;
constexpr int kPushEntryPrice = 4;
constexpr int kPushEntryVolume = 8;
// Real-time push item: code, other block, quote block.
constexpr int kPushOtherAt = 8;
constexpr int kPushQuoteAt = 32;
constexpr int kPushOtherMinute = 0;
constexpr int kPushOtherSecond = 2;
// Quote block fields.
constexpr int kPushQuoteOpen = 0;
constexpr int kPushQuoteHigh = 4;
constexpr int kPushQuoteLow = 8;
constexpr int kPushQuoteLatest = 12;
constexpr int kPushQuoteVolume = 16;
constexpr int kPushQuoteHolding = 20;
constexpr int kPushQuoteBuyPower = 28;
constexpr int kPushQuoteSellPower = 36;
constexpr int kPushQuoteReference = 40;
constexpr int kPushQuoteIndexRatio = 42;
constexpr int kPushQuotePrevClose = 92;
// Markets.
constexpr std::uint16_t kPushHongKong = 0x2000;
constexpr std::uint16_t kPushFutures = 0x4000;
constexpr std::uint16_t kPushForeign = 0x5000;
constexpr std::uint16_t kPushForex = 0x8000;
constexpr std::uint16_t kPushPlainTickBourses[] = {0x5C00, 0x5A00, 0x5600};
constexpr int kPushTickBaseSetting = 9;
constexpr double kPushIndexRatioScale = 10000.0;
// Pushed info data.
constexpr std::uint32_t kInfoPushStyles = 0xE04000;

std::int32_t PushI32(const std::uint8_t* p, int at)
{
    std::int32_t v = 0;
    std::memcpy(&v, p + at, 4);
    return v;
}

std::uint16_t PushU16(const std::uint8_t* p, int at)
{
    std::uint16_t v = 0;
    std::memcpy(&v, p + at, 2);
    return v;
}

std::int32_t PushTrunc(double v)
{
    if (!(v == v))
        return 0;
    return std::int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

} // namespace

std::int32_t CCutStockTrend::TakeCumulativeVolume(double total)
{
    const double d = std::trunc(total - m_dLastTotal);
    if (d < 0)
        return 0;
    m_dLastTotal = total;
    return PushTrunc(d);
}

void CCutStockTrend::FillSkippedMinutes(int m)
{
    const std::size_t mi = std::size_t(m);
    m_pBuyPower[mi] = 0;
    m_pSellPower[mi] = 0;
    while (m_nFilled >= 1 && m_nFilled < m) {
        const std::size_t f = std::size_t(m_nFilled);
        m_pMinutes[f] = m_pMinutes[f - 1];
        m_pVolumes[f] = 0;
        m_pVolRatios[f] = VolumeRatioAt(m_dLastTotal, m_nFilled);
        m_pAvgPrices[f] = m_pAvgPrices[f - 1];
        ++m_nFilled;
    }
}

void CCutStockTrend::OpenMinuteAsCopy(int m)
{
    // A minute without a price opens as a copy of the one before.
    const std::size_t mi = std::size_t(m);
    if (m > 0)
        m_pMinutes[mi] = m_pMinutes[mi - 1];
    m_pVolumes[mi] = 0;
}

void CCutStockTrend::OnMinutePush(const std::uint8_t* p, int length)
{
    if (!m_pStock || m_nFilled < 1 || HasStyle(kTrendStyleDated))
        return;
    const std::uint16_t category = StockMarket() & 0xF000;
    // Delayed Hong Kong quotes would put old trades into the running minute; real-time ones run
    // the day as a share's do.
    if (IsDelayedHongKongMarket(StockMarket()))
        return;
    // Bounded by the finder: the whole record (12 + 24 c bytes) lies inside the length.
    const int offset = FindReplyOffset(p, length, nullptr);
    if (offset < 0)
        return;
    const std::uint8_t* record = p + kRequestCodesAt + offset;
    if (PushI32(record, kPushCountAt) < 1)
        return;
    const std::uint8_t* entry = record + kPushEntriesAt;
    int m = std::int16_t(PushU16(entry, kPushEntryMinute));
    if (m < 0 || m >= m_nMinuteCount || std::size_t(m_nMinuteCount) > m_pMinutes.size())
        return;
    const std::int32_t price = PushI32(entry, kPushEntryPrice);
    const std::uint32_t v = std::uint32_t(PushI32(entry, kPushEntryVolume));
    // A foreign market's minute push and a Hong Kong share's tick push (the same type) carry the
    // day's volume so far, not the minute's.
    const bool cumulative = category == kPushForeign || category == kPushHongKong;
    const int f0 = m_nFilled;
    auto minuteVolume = [&]() -> std::int32_t {
        if (cumulative)
            return v != 0 ? TakeCumulativeVolume(double(v)) : 0;
        m_dLastTotal += v;
        return PushTrunc(double(v));
    };
    if (m < m_nFilled) {
        m = m_nFilled - 1;
        const std::size_t mi = std::size_t(m);
        if (price > 0) {
            m_pMinutes[mi].flags = 0;
            m_pMinutes[mi].price = price;
            const std::int32_t d = minuteVolume();
            m_dAmount += double(price) * d;
            m_pVolumes[mi] += d;
            if (m_dLastTotal > 0)
                m_pAvgPrices[mi] = PushTrunc(m_dAmount / m_dLastTotal + 0.5);
            else if (m > 0)
                m_pAvgPrices[mi] = m_pAvgPrices[mi - 1];
            m_pVolRatios[mi] = VolumeRatioAt(m_dLastTotal, m);
        }
    } else {
        FillSkippedMinutes(m);
        const std::size_t mi = std::size_t(m);
        if (price > 0) {
            m_pMinutes[mi].flags = 0;
            m_pMinutes[mi].price = price;
            const std::int32_t d = minuteVolume();
            m_dAmount += double(price) * d;
            m_pVolumes[mi] = d;
        } else {
            OpenMinuteAsCopy(m);
        }
        m_pAvgPrices[mi] = m_dLastTotal > 0 ? PushTrunc(m_dAmount / m_dLastTotal + 0.5) : m_pStock->preClose;
        m_pVolRatios[mi] = VolumeRatioAt(m_dLastTotal, m);
        m_nFilled = m + 1;
    }
    HandOffAfterPush(std::max(f0 - 1, 0), m, 0, 0, true);
}

void CCutStockTrend::OnRealTimePush(const std::uint8_t* p, int length)
{
    BusyCounterGuard busy;
    busy.Add(1);
    if (!m_pStock || HasStyle(kTrendStyleDated) || m_nFilled < 1 || m_pMinutes.empty() ||
        std::size_t(m_nMinuteCount) > m_pMinutes.size())
        return;
    const std::uint16_t market = StockMarket();
    const std::uint16_t category = market & 0xF000;
    if (IsDelayedHongKongMarket(market))
        return;
    PaneHost* view = GetView();
    if (HasStyle(kTrendStyleCompact)) {
        if (!RequestHasProvider(view ? view->GetViewWnd() : nullptr))
            return;
        if (m_head.date != 0 && m_head.date != GetTradingDate())
            return;
    }
    int dayOffset = 0;
    if (HasStyle(kTrendStyleMultiDay)) {
        const MarketTypeEntry* entry = GetMarketTypeEntry(market);
        const int minutes = entry ? entry->minutes : 0;
        dayOffset = m_nMinuteCount - minutes + (minutes % 10 == 9 ? 1 : 0) - (minutes % 10 == 1 ? 1 : 0);
        dayOffset = std::max(dayOffset, 0);
    }
    // The finder reads only whole items: code, other block and the category's quote block.
    const std::uint8_t* item = nullptr;
    if (FindReplyItem(p, length, &item, nullptr, nullptr) < 0 || !item)
        return;
    const int quoteSize = RealTimeRecordSize(&m_pStock->key);
    if (quoteSize <= 0)
        return;
    const std::uint8_t* quote = item + kPushQuoteAt;
    const std::uint8_t* other = item + kPushOtherAt;
    m_head.quote.fill(0);
    std::memcpy(m_head.quote.data(), quote, std::size_t(std::min<int>(quoteSize, int(m_head.quote.size()))));
    std::memcpy(m_head.other.data(), other, m_head.other.size());
    const bool forex = category == kPushForex;
    const bool powered = category == kPushFutures || category == kPushForeign;
    // A share's block has its third bid at 40 and its fourth ask's volume at 92.
    if (HasReferencePrice(market)) {
        const std::int32_t reference = PushI32(quote, kPushQuoteReference);
        if (m_pReference && *m_pReference != 0 && reference != 0 && reference != *m_pReference) {
            *m_pReference = reference;
            if (m_pTrend)
                m_pTrend->SetReferencePrice(m_pReference.get());
        }
        if (quoteSize >= kPushQuotePrevClose + 4) {
            const std::int32_t close = PushI32(quote, kPushQuotePrevClose);
            if (close != 0 && close != m_pStock->preClose) {
                m_pStock->preClose = close;
                if (m_pTrend)
                    m_pTrend->SetStockInfo(m_pStock.get());
            }
        }
    }
    const int f0 = m_nFilled;
    const std::int32_t latest = PushI32(quote, kPushQuoteLatest);
    const double total = double(std::uint32_t(PushI32(quote, kPushQuoteVolume)));
    const std::int32_t preClose = m_pStock->preClose;
    auto indexRatioAverage = [&]() {
        const std::int16_t ratio = std::int16_t(PushU16(quote, kPushQuoteIndexRatio));
        return PushTrunc((ratio / kPushIndexRatioScale + 1) * preClose);
    };
    int m = 0;
    if (HasStyle(kTrendStyleTick)) {
        if (!RequestHasProvider(view ? view->GetViewWnd() : nullptr))
            return;
        m = m_nFilled - 1;
        const std::int32_t stamp =
            std::int32_t(PushU16(other, kPushOtherMinute)) * 100 + std::int32_t(PushU16(other, kPushOtherSecond));
        const std::size_t mi = std::size_t(m);
        if (m_pMinutes[mi].price == latest && m_pMinutes[mi].stamp == stamp)
            return;
        for (std::size_t j = 0; j < mi; ++j) {
            m_pMinutes[j].price = m_pMinutes[j + 1].price;
            m_pMinutes[j].stamp = m_pMinutes[j + 1].stamp;
            m_pMinutes[j].dayEntry = m_pMinutes[j + 1].dayEntry;
            m_pVolumes[j] = m_pVolumes[j + 1];
            m_pAvgPrices[j] = m_pAvgPrices[j + 1];
        }
        m_pMinutes[mi].price = latest;
        m_pMinutes[mi].flags = 0;
        m_pMinutes[mi].stamp = stamp;
        std::int32_t tickVolume = 0;
        const std::uint16_t bourse = market & 0xFF00;
        const bool plain = forex || std::find(std::begin(kPushPlainTickBourses), std::end(kPushPlainTickBourses),
                                              bourse) != std::end(kPushPlainTickBourses);
        if (!plain && total != 0 && std::trunc(total - m_dLastTotal) >= 1) {
            tickVolume = PushTrunc(total - m_dLastTotal);
            m_dLastTotal = total;
        }
        m_pVolumes[mi] = plain ? m_pVolumes[mi] : tickVolume;
        m_dAmount += double(latest) * tickVolume;
        if (m_dLastTotal > 0)
            m_pAvgPrices[mi] = PushTrunc(m_dAmount / m_dLastTotal + 0.5);
    } else {
        m = int(PushU16(other, kPushOtherMinute)) + dayOffset;
        if (m_nLastSumIndex == 0)
            m_nLastSumIndex = m_nFilled - 1;
        if (m < 0 || m >= m_nMinuteCount)
            return;
        if (m < m_nFilled) {
            OnMinuteGap(item, m, m_nFilled);
            m = m_nFilled - 1;
            const std::size_t mi = std::size_t(m);
            if (latest > 0) {
                m_pMinutes[mi].flags = 0;
                m_pMinutes[mi].price = latest;
                if (forex) {
                    m_dLastTotal = 0;
                } else {
                    if (HasStyle(kTrendStyleMultiDay) && m_dLastTotal == 0 && total != 0) {
                        // The current day's volumes so far.
                        double sum = 0;
                        for (int k = dayOffset; k < m; ++k)
                            sum += m_pVolumes[std::size_t(k)];
                        m_dLastTotal = sum;
                    }
                    const std::int32_t d = TakeCumulativeVolume(total);
                    m_dAmount += double(latest) * d;
                    m_pVolumes[mi] += d;
                }
                if (m_bIndexRatio)
                    m_pAvgPrices[mi] = indexRatioAverage();
                else if (m_dLastTotal > 0)
                    m_pAvgPrices[mi] = forex ? preClose : PushTrunc(m_dAmount / m_dLastTotal + 0.5);
                m_pBuyPower[mi] = powered ? PushI32(quote, kPushQuoteBuyPower) : 0;
                m_pSellPower[mi] = powered ? PushI32(quote, kPushQuoteSellPower) : 0;
            }
        } else {
            OnMinuteGap(item, m, m_nFilled);
            if (m_nFilled == 1) {
                if (m_pMinutes[0].price == 0) {
                    const std::int32_t open = PushI32(quote, kPushQuoteOpen);
                    m_pMinutes[0].price = open != 0 ? open : preClose;
                }
                if (m_pAvgPrices[0] == 0)
                    m_pAvgPrices[0] = m_pMinutes[0].price;
                if (m_nPriceSum == 0)
                    m_nPriceSum = m_pAvgPrices[0];
            }
            FillSkippedMinutes(m);
            const std::size_t mi = std::size_t(m);
            if (latest > 0) {
                m_pMinutes[mi].flags = 0;
                m_pMinutes[mi].price = latest;
                if (forex) {
                    m_dLastTotal = 0;
                    m_pVolumes[mi] = 1;
                } else {
                    const std::int32_t d = TakeCumulativeVolume(total);
                    m_dAmount += double(latest) * d;
                    m_pVolumes[mi] = d;
                }
            } else {
                OpenMinuteAsCopy(m);
            }
            std::int32_t& average = m_pAvgPrices[mi];
            const std::int32_t before = m > 0 ? m_pAvgPrices[mi - 1] : average;
            if (m_bIndexRatio) {
                average = indexRatioAverage();
            } else if (m_dLastTotal != 0) {
                if (m_dLastTotal > 0 && !forex) {
                    average = PushTrunc(m_dAmount / m_dLastTotal + 0.5);
                    LastAveragePrice() = float(average);
                } else {
                    average = preClose;
                }
            } else if (m_nHistPriceSum != 0 || m_nAltPriceSum != 0) {
                average = before;
            } else {
                const int skipped = m - m_nLastSumIndex;
                const std::int32_t step = m_pMinutes[mi].price < 1 || skipped > 2 ? before : m_pMinutes[mi].price;
                m_nPriceSum += std::int64_t(skipped) * step;
                average = std::int32_t(m_nPriceSum / (m + 1));
                LastAveragePrice() = float(average);
                m_nLastSumIndex = m;
            }
            m_pBuyPower[mi] = powered ? PushI32(quote, kPushQuoteBuyPower) : 0;
            m_pSellPower[mi] = powered ? PushI32(quote, kPushQuoteSellPower) : 0;
            m_nFilled = m + 1;
        }
        const std::size_t mi = std::size_t(m);
        m_pVolRatios[mi] = VolumeRatioAt(m_dLastTotal, m);
        if (powered) {
            const std::int32_t holding = PushI32(quote, kPushQuoteHolding);
            m_pHoldings[mi] = holding == 0 && m > 0 ? m_pHoldings[mi - 1] : holding;
        }
        RebuildFormulaBars(m_nFilled, std::max(f0 - 1, 0));
    }
    const bool tick = HasStyle(kTrendStyleTick);
    HandOffAfterPush(std::max(f0 - 1, 0), m, tick ? 0 : PushI32(quote, kPushQuoteHigh),
                     tick ? 0 : PushI32(quote, kPushQuoteLow), false);
    busy.Release();
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
}

void CCutStockTrend::HandOffAfterPush(int first, int minute, std::int32_t highest, std::int32_t lowest,
                                      bool reReadBase)
{
    if (reReadBase || m_pMinutes.empty() || m_pMinutes[0].price == 0 || m_nTickCount == kPushTickBaseSetting)
        ReadBasePrice();
    HandToTrend(m_nBasePrice, highest, lowest, 2, first);
    HandToVolume(first);
    if (m_pHolding) {
        TrendDataRecord r;
        r.count = std::uint32_t(std::max(m_nFilled, 0));
        r.first = first;
        r.arrays = 1;
        r.pArrays[0] = m_pHoldings.data();
        m_pHolding->UpdateData(r, GetView());
    }
    HandToVolRatio(first);
    HandToBuySell(first);
    if (m_pBuySell && m_nSubKind == kTrendSubBuySell)
        m_pBuySell->SetCursorIndex(m_nCrossBarIndex, GetView(), nullptr);
    RecomputeFormulas(first, false);
    if (minute == m_nCrossBarIndex)
        UpdateCursorDataWindow(GetView(), nullptr);
}

void CCutStockTrend::OnDataNotify(const CommEventRecord* record, PaneHost* view)
{
    if (!record || record->word4 != 4 || !record->data)
        return;
    const int length = std::max(0, std::min(record->total, record->received));
    const std::uint8_t* p = record->data;
    if (!m_infoRequests.Answers(p, std::size_t(length)))
        return;
    PaneHost* owner = view ? view : GetView();
    if (!owner || owner->IsSpecialState() || HasStyle(kInfoPushStyles))
        return;
    const std::uint16_t type = PushU16(p, 0);
    if ((type & 0xF) != 3 || (type & 0xF00) != 0x100)
        return;
    auto list = std::make_unique<InfoIndexSubList>();
    if (!DecodeInfoPush(p, length, list.get()))
        return;
    m_pInfoList = std::move(list);
    ApplyInfoMines(m_pMinutes.data(), m_nFilled);
}
