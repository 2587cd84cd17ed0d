// The tick detail: its request, the list answer, tick and quote pushes, and the row filler.
#include "quote/detail/GridTrendDetail.h"

#include "chart/objects/KtRequest.h"
#include "common/DateHelpers.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "data/store/PacketBytes.h"
#include "quote/AnswerWalk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// The Hong Kong trade-type letter of the ordinary case.
constexpr std::uint32_t kHongKongOrdinaryTrade = 0x41;
// The Hong Kong class whose zero-volume ticks are kept.
constexpr std::uint16_t kHongKongKeepsZeroClass = 0x2300;

bool ReadTickAt(const std::uint8_t* bytes, std::size_t length, std::size_t at, StockTick& out)
{
    if (at > length || length - at < std::size_t(StockTick::kSize)) return false;
    return ReadStockTick(bytes, static_cast<int>(std::min<std::size_t>(length, 0x7FFFFFFF)), static_cast<int>(at),
                         out);
}
} // namespace

CGridTrendDetail::CGridTrendDetail(CTableBaseWndDetail* host) : CGridTableDetailBase(host) { SetHelpID(kHelpId); }

CGridTrendDetail::~CGridTrendDetail() { ClearTicks(); }

void CGridTrendDetail::ClearTicks()
{
    while (!m_ticks.empty()) m_ticks.pop_back();
}

double CGridTrendDetail::GetTickValue(const StockTick* tick, const StockTick*, unsigned columnId)
{
    if (!tick) return 0;
    switch (columnId) {
    case tickcol::kTime: return tick->minuteIndex;
    case tickcol::kPrice: return tick->price;
    case tickcol::kChange: return double(tick->price) - (m_pCurrentStock ? m_pCurrentStock->preClose : 0);
    case tickcol::kBid: return tick->bid;
    case tickcol::kAsk: return tick->ask;
    case tickcol::kVolume: return tick->volume;
    case tickcol::kOpenInterest: return tick->count;
    default: return 0;
    }
}

void CGridTrendDetail::LoadColumns(const std::string& layoutName)
{
    FreeColumns(-1, -1);
    AddColumn(tickcol::kTime);
    AddColumn(tickcol::kPrice);
    AddColumn(tickcol::kChange);
    const std::uint16_t category = CurrentCategory();
    if (m_pCurrentStock && category != kCategoryForex) {
        AddColumn(tickcol::kBid);
        AddColumn(tickcol::kAsk);
        AddColumn(tickcol::kVolume);
        if (category == kCategoryFutures) AddColumn(tickcol::kNature);
    }
    // Forex shows three narrow column sets side by side.
    if (m_pCurrentStock && category == kCategoryForex) displayOptions.SetColumnSets(3);
    CKtGridTable::LoadColumns(layoutName);
}

void CGridTrendDetail::RebuildTable()
{
    GridTableInfo info;
    info.flags = kTableTickRows;
    info.rows = static_cast<int>(m_ticks.size());
    SetupTable(&info);
}

std::unique_ptr<std::uint8_t[]> CGridTrendDetail::BuildRequest(std::uint16_t* length, std::uint8_t serial, int,
                                                               std::vector<StockUserInfo*>* outStocks,
                                                               std::vector<std::vector<std::uint8_t>>* packets,
                                                               std::vector<std::uint16_t>* lengths)
{
    auto request = BuildStockRequest(kTickListRequest, serial, length, outStocks);
    if (!request) return request;
    // Hong Kong ticks come by subscription as well.
    AppendTickPushSubscription(request.get(), packets, lengths);
    return request;
}

std::uint32_t CGridTrendDetail::RowRequestFlags()
{
    // The day's list is the server's while one carries the request: the store's copy (empty
    // before its first answer was kept, else that older list) came first and rebuilt the table
    // once more. Without a server the store still answers.
    return CGridTableDetailBase::RowRequestFlags() & ~kRowsAlsoFromStore;
}

void CGridTrendDetail::SetRequestInfo(const RequestInfo* record)
{
    CGridTableDetailBase::SetRequestInfo(record);
    if (m_pCurrentStock) m_nHandUnit = std::max(1, GetHandUnitOfCode(&m_pCurrentStock->key, 0));
}

void CGridTrendDetail::OnAnswerPacket(const CommEventRecord* event)
{
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(event, &length);
    if (!answer || length < kRequestHeaderSize || !m_pCurrentStock) return;
    const int len = static_cast<int>(std::min<std::size_t>(length, 0x7FFFFFFF));
    if (!IsCurrentReply(answer, len)) return;
    const std::uint16_t category = CurrentCategory();
    if (IsReplyType(answer, len, kReplyQuotePush)) {
        if (category == kCategoryHongKong) return;
        int body = 0;
        if (const std::uint8_t* record = FindPushedRecord(answer, length, &body)) TakePushedQuote(record, body);
        return;
    }
    if (IsInitReply(answer, len)) {
        const int offset = FindCodeInPacket(answer, length, nullptr);
        if (offset < 0) return;
        // The entry lies whole inside the packet (the search checks its item count).
        const std::uint8_t* entry = answer + kRequestCodesAt + offset;
        const std::int32_t count = pkt::I32(entry, detailwire::kTickEntryCountAt);
        if (count < 1) return;
        m_nHandUnit = std::max(1, GetHandUnitOfCode(&m_pCurrentStock->key, 0));
        AppendPushedTicks(entry + detailwire::kTickEntryItemsAt, count);
        return;
    }
    if (!IsPacketForCurrentStock(answer, length, nullptr) || !IsOwnPacket(answer, length)) return;
    if (pkt::U16(answer, kRequestTypeAt) != kTickListRequest) return;
    TakeAnswerTicks(answer, length);
}

void CGridTrendDetail::TakeAnswerTicks(const std::uint8_t* answer, std::size_t length)
{
    const std::int32_t count = pkt::I32(answer, kRequestCountAt);
    if (count < 1) return;
    ClearTicks();
    const bool hongKong = CurrentCategory() == kCategoryHongKong;
    const bool keepsZero = (m_pCurrentStock->key.market & 0xFFF0) == kHongKongKeepsZeroClass;
    StockTick previous;
    bool hasPrevious = false;
    StockTick last;
    bool any = false;
    for (std::int32_t i = 0; i < count; ++i) {
        StockTick tick;
        // Only whole items are read.
        if (!ReadTickAt(answer, length, kRequestHeaderSize + std::size_t(i) * StockTick::kSize, tick)) break;
        last = tick;
        any = true;
        if (hongKong) {
            if (tick.volume != 0 || keepsZero) m_ticks.push_back(std::make_unique<StockTick>(tick));
            continue;
        }
        // A rise of less than one hand, or any fall, is dropped; the next trade is counted
        // from it.
        const bool dropped = hasPrevious && tick.volume != previous.volume &&
                             std::int64_t(tick.volume) - std::int64_t(previous.volume) < m_nHandUnit;
        if (!dropped) {
            auto copy = std::make_unique<StockTick>(tick);
            if (hasPrevious) copy->volume = tick.volume - previous.volume;
            m_ticks.push_back(std::move(copy));
        }
        previous = tick;
        hasPrevious = true;
    }
    m_nLastCumVolume = hongKong || !any ? 0 : static_cast<int>(last.volume);
    // The rows follow the list, hosted or not: a push taken before the answer left one row.
    RebuildTable();
}

void CGridTrendDetail::AppendPushedTicks(const std::uint8_t* items, int count)
{
    for (int i = 0; i < count; ++i) {
        StockTick tick;
        std::memcpy(&tick, items + std::size_t(i) * StockTick::kSize, sizeof tick);
        if (!m_ticks.empty()) {
            const StockTick& lastTick = *m_ticks.back();
            if (tick.minuteIndex < lastTick.minuteIndex || tick.price == lastTick.price) return;
        }
        m_ticks.push_back(std::make_unique<StockTick>(tick));
        if (AppendDetailRow(static_cast<int>(m_ticks.size()))) return;
    }
}

void CGridTrendDetail::TakePushedQuote(const std::uint8_t* record, int bodySize)
{
    if (!m_pCurrentStock) return;
    const std::uint16_t market = m_pCurrentStock->key.market;
    const std::uint16_t category = CurrentCategory();
    const std::uint8_t* body = record + kRealTimeHeadSize;
    auto field = [&](std::size_t at) -> std::int32_t {
        return at + 4 <= std::size_t(bodySize) ? pkt::I32(body, at) : 0;
    };
    const BestQuoteFields best = BestQuoteFieldsOf(market);
    const std::int32_t cumulative = field(kBodyTotalVolume);
    const bool futuresLike = category == kCategoryFutures || category == kCategoryForeign;
    if (category != kCategoryForex) {
        if (cumulative == m_nLastCumVolume || cumulative == 0) return;
        if (futuresLike && m_nLastCumVolume <= 0) {
            // The first push only primes the counter.
            m_nLastCumVolume = cumulative;
            return;
        }
    }
    auto tick = std::make_unique<StockTick>();
    tick->minuteIndex = pkt::I16(record, detailwire::kRecordMinuteAt);
    tick->second = static_cast<std::int8_t>(record[detailwire::kRecordSecondAt]);
    tick->price = field(kBodyLast);
    tick->volume = static_cast<std::uint32_t>(cumulative - m_nLastCumVolume);
    tick->bid = field(best.bidPrice);
    tick->ask = field(best.askPrice);
    if (futuresLike) tick->count = static_cast<std::uint32_t>(field(kBodyOpenInterest));
    // A push carries no trade kind: a contract's nature reads its side from the price as the
    // server's ticks name it, or every pushed buy would read as a sell.
    if (category == kCategoryFutures) tick->kind = IsActiveBuyDeal(tick->price, tick->bid) ? 1 : 0;
    m_nLastCumVolume = cumulative;
    m_ticks.push_back(std::move(tick));
    if (AppendDetailRow(static_cast<int>(m_ticks.size()))) return;
    GrowScrollRangeIfNeeded();
}

void CGridTrendDetail::GrowScrollRangeIfNeeded()
{
    GridScrollState scroll;
    const PAGEINFO* page = pageTable.Current();
    if (!page || !scrollBars.VertInfo(&scroll)) return;
    const int unit = std::max(1, sizes.stdRowHeight);
    bool rebuild = false;
    if (scrollBars.thumbZoomOn && scrollBars.thumbZoom > 0)
        rebuild = scroll.nMax - scroll.nPage <= page->last * unit / scrollBars.thumbZoom;
    else
        rebuild = page->last * unit >= scroll.nMax;
    if (rebuild) RebuildTable();
}

bool CGridTrendDetail::FillDetailRow(int row, int item, int priceUnit, std::uint16_t decimals, int preClose)
{
    const int d = item - m_nFixedRowCount;
    if (!m_pCurrentStock || d < 0 || d >= static_cast<int>(m_ticks.size())) return false;
    StockTick& tick = *m_ticks[std::size_t(d)];
    const StockTick* previous = d > 0 ? m_ticks[std::size_t(d - 1)].get() : nullptr;
    const std::uint16_t market = m_pCurrentStock->key.market;
    const std::uint16_t category = CurrentCategory();
    const std::int16_t places = static_cast<std::int16_t>(decimals);
    auto set = [&](std::uint16_t id, const std::string& text) {
        if (GetColumnIndexById(id) >= 0) SetCellMarkupText(row, id, text, kDetailCellFlags, nullptr);
    };
    char buffer[32];
    if (category == kCategoryHongKong && tick.count != kHongKongOrdinaryTrade) {
        const int minute = OffsetToMarketMinute(market, tick.minuteIndex, nullptr);
        std::snprintf(buffer, sizeof buffer, "%02d:%02d%c", minute / 60 % 100, minute % 60, char(tick.count & 0xFF));
    } else {
        std::int64_t time = 0;
        if (!GetTimeOfMinuteIndex(&time, market, tick.minuteIndex, false)) return false;
        // Later trades of a minute show only their second, judged by the trade on the row
        // above: rows are filled in any order (a repaint, a push), so nothing kept from the
        // row filled last may decide it. The top row of a column has nothing above it.
        const bool topOfColumn = pageTable.pageRows > 0 && (row - m_nFixedRowCount) % pageTable.pageRows == 0;
        if (previous && !topOfColumn && previous->minuteIndex == tick.minuteIndex && tick.second != 0) {
            std::snprintf(buffer, sizeof buffer, "%3s.%02d", "", int(tick.second));
        } else {
            const MarketDateTime parts = MarketTimeToParts(time);
            std::snprintf(buffer, sizeof buffer, "%02d:%02d", parts.hour, parts.minute);
        }
    }
    set(tickcol::kTime, buffer);
    if (tick.price == 0) tick.price = previous ? previous->price : preClose;
    std::string text;
    FormatLongValue(tick.price, preClose, priceUnit, places, text, 0);
    set(tickcol::kPrice, text);
    FormatLongValue(tick.price ? tick.price - preClose : 0, 0, priceUnit, places, text, 0);
    set(tickcol::kChange, text);
    FormatLongValue(tick.bid, preClose, priceUnit, places, text, 0);
    set(tickcol::kBid, text);
    FormatLongValue(tick.ask, preClose, priceUnit, places, text, 0);
    set(tickcol::kAsk, text);
    FormatDoubleValue(double(tick.volume), 0, m_nHandUnit, 0, text, 0);
    char marker = ' ';
    if (previous) {
        if (tick.price <= previous->bid)
            marker = '-';
        else if (tick.price >= previous->ask)
            marker = '+';
    }
    if (tick.volume == 0 || text.empty())
        text = std::string(1, marker);
    else
        text[0] = marker;
    set(tickcol::kVolume, text);
    if (category == kCategoryFutures) {
        const int change = previous ? int(tick.count) - int(previous->count) : 0;
        if (previous) {
            FormatDoubleValue(change, 0, 1, 0, text, 0);
            set(tickcol::kOpenInterest, text);
            set(tickcol::kNature, " " + GetTradeNatureText(int(tick.volume), change, tick.kind != 0));
        } else {
            set(tickcol::kOpenInterest, " ");
            set(tickcol::kNature, " ");
        }
    }
    return true;
}

void CGridTrendDetail::RefreshRows(int sortColumnId)
{
    SortListByKey(m_ticks, [&](const std::unique_ptr<StockTick>& tick) {
        return GetTickValue(tick.get(), nullptr, static_cast<unsigned>(sortColumnId));
    });
    CGridTableDetailBase::RefreshRows(sortColumnId);
}
