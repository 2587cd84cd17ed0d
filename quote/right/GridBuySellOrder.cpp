#include "quote/right/GridBuySellOrder.h"

#include "chart/objects/KtRequest.h"
#include "common/DateHelpers.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/HKStaticData.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/instruments/MarketTypes.h"
#include "host/TopWindows.h"
#include "host/CommandIds.h"
#include "host/WorkspaceFrames.h"
#include "quote/AnswerWalk.h"
#include "quote/TradingMinutes.h"
#include "quote/right/DefRightBase.h"
#include "quote/right/MultiLineCell.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint16_t kFirstColumnId = 11082;
constexpr int kLevelColumns = 5;
constexpr std::uint32_t kOrderBookDisplayMode = 0x80002;
constexpr int kPushHeadMinuteAt = 8;
constexpr int kPushHeadVolumeAt = 12;
constexpr int kStockBodyLevels = 112;  // the five-level stock body; the 80-byte index form has none
// Trading hours when the market's are not known yet (the stock market's).
constexpr int kDefaultFirstOpen = 9 * 60 + 30;
constexpr int kDefaultFirstMinutes = 121;
constexpr int kDefaultSecondOpen = 13 * 60;
constexpr const char* kBuySide = "+买";
constexpr const char* kSellSide = "-卖";
constexpr const char* kHelpId = "[商品-右小图盘]";

std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::int32_t I32(const std::uint8_t* p) { return std::int32_t(U32(p)); }
void Put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

std::uint16_t Category(std::uint16_t market) { return std::uint16_t(market & 0xF000); }
bool IsFuturesLayout(std::uint16_t market)
{
    return Category(market) == kCategoryFutures || Category(market) == kCategoryForeign;
}

std::string Price(std::int32_t value, std::int32_t reference, std::int32_t divisor, std::int16_t decimals)
{
    std::string out;
    FormatLongValue(value, reference, divisor, decimals, out, 0);
    return out;
}

// A volume or second counter line: its first character becomes the volume marker.
std::string Volume(std::uint32_t value, std::int32_t divisor)
{
    std::string out;
    FormatUnsignedValue(value, 0, divisor, 0, out, 0);
    if (out.empty()) out = NoValueText();
    out[0] = '?';
    return out;
}

std::string Counter(std::int32_t value)
{
    std::string out;
    FormatLongValue(value, 0, 1, 0, out, 0);
    return out;
}

std::string Empty(bool volumeLine)
{
    std::string out = NoValueText();
    if (volumeLine && !out.empty()) out[0] = '?';
    return out;
}

std::string Lines(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += "\r\n";
        out += part;
    }
    return out;
}

} // namespace

struct CGridBuySellOrder::Format {
    StockUserInfo* stock = nullptr;
    std::int32_t reference = 0;
    std::int32_t divisor = 1;
    std::int16_t decimals = 2;
    std::int32_t lot = 1;
    std::int16_t firstMinutes = kDefaultFirstMinutes;
    std::int16_t firstOpen = kDefaultFirstOpen;
    std::int16_t secondOpen = kDefaultSecondOpen;
};

CGridBuySellOrder::CGridBuySellOrder()
{
    SetHelpID(kHelpId);
}

CGridBuySellOrder::~CGridBuySellOrder()
{
    RemoveTopWindow(this);
    destroy();
}

std::uint32_t CGridBuySellOrder::Create(const plat::Rect& rect, plat::Window* parent, std::uint32_t nID,
                                        std::uint32_t style)
{
    const std::uint32_t made = CGridRightBase::Create(rect, parent, nID, style);
    if (!made) return 0;
    sizes.stdRowHeight = kOrderBookRowHeight;
    SetFixedRowCount(0);
    // Every answer and push of the child frame reaches the grid; it picks out its own.
    AddTopWindow(this, [this](const CommEventRecord& record) { OnCommData2(0, &record); });
    return made;
}

std::uint32_t CGridBuySellOrder::GetDisplayMode() { return kOrderBookDisplayMode; }

void CGridBuySellOrder::LoadColumns(const std::string& layoutName)
{
    FreeColumns(-1, -1);
    for (int i = 0; i <= kLevelColumns; ++i) AddColumn(std::uint16_t(kFirstColumnId + i));
    CKtGridTable::LoadColumns(layoutName);
}

std::unique_ptr<std::uint8_t[]> CGridBuySellOrder::BuildRequest(StockUserInfo** stockSlot, int index, std::int16_t* length)
{
    if (length) *length = 0;
    StockUserInfo* stock = stockSlot ? *stockSlot : nullptr;
    if (!stock) return nullptr;
    std::uint16_t type = 0;
    const int market = stock->key.market;
    if (IsMarketCategory(market, kCategoryStock))
        type = kRequestStockOrderBook;
    else if (IsMarketCategory(market, kCategoryForeign) || IsMarketCategory(market, kCategoryFutures))
        type = kRequestFuturesOrderBook;
    else if (IsMarketCategory(market, kCategoryHongKong))
        type = kRequestHKOrderBook;
    else
        return nullptr;
    const bool same = m_requested.key == stock->key && m_requested.name == stock->name &&
                      m_requested.preClose == stock->preClose && m_requested.volumeBase == stock->volumeBase;
    if (GetRowCount() > GetFixedRowCount() && same) {
        bodyScroll.CellIntoView(GetRowCount() - 1, 0);
        InvalidateGrid();
        return nullptr;
    }
    m_requested.CopyFrom(stock);
    DeleteNonFixedRows();
    m_nLastOpenInterest = 0;
    plat::Rect grid;
    GetGridRect(&grid);
    const int rowHeight = std::max(1, GetDefRowHeight(0));
    const int wanted = std::max(kOrderBookMinWanted, grid.height() / rowHeight + 1);

    auto packet = std::make_unique<std::uint8_t[]>(kOrderBookRequestSize);
    std::memset(packet.get(), 0, kOrderBookRequestSize);
    std::uint8_t* p = packet.get();
    Put16(p, type);
    p[2] = std::uint8_t(index & 0xFF);
    requestOwner.StampRequest(p, kOrderBookRequestSize);
    stock->key.toBytes(p + 8);
    Put16(p + 16, 2);
    stock->key.toBytes(p + 20);
    Put16(p + 30, std::uint16_t(wanted));
    if (length) *length = kOrderBookRequestSize;
    return packet;
}

void CGridBuySellOrder::OnAnswerPacket(const CommEventRecord* event)
{
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(event, &length);
    if (!answer || length < std::size_t(kRequestHeaderSize)) return;
    const int len = int(std::min<std::size_t>(length, 0x7FFFFFFF));
    if (!IsCurrentReply(answer, len)) return;
    if (IsReplyType(answer, len, 0)) {
        StockUserInfo* stock = nullptr;
        if (auto* host = dynamic_cast<CDefRightBase*>(parent()))
            stock = host->GetStock();
        else if (!parent())
            stock = GetFocusRowData();
        if (!stock) return;
        const std::uint8_t* record = nullptr;
        if (FindRecordsInPacket(answer, length, &record, stock, nullptr) >= 0 && record)
            OnPushUpdate(answer, record, 1, event);
        return;
    }
    if (!IsOwnPacket(answer, length) || length < std::size_t(kOrderBookItemsAt)) return;
    const std::uint16_t type = U16(answer);
    int itemSize = 0;
    int count = 0;
    switch (type) {
    case kRequestStockOrderBook:
        itemSize = kOrderBookStockItem;
        count = I32(answer + 24);
        break;
    case kRequestHKOrderBook:
        itemSize = kOrderBookHKItem;
        count = std::int16_t(U16(answer + 24));
        break;
    case kRequestFuturesOrderBook:
        itemSize = kOrderBookFuturesItem;
        count = std::int16_t(U16(answer + 24));
        break;
    default:
        return;
    }
    if (count <= 0) return;
    // Only the items that lie whole inside the answer are read.
    count = std::min<int>(count, int((length - kOrderBookItemsAt) / std::size_t(itemSize)));
    if (count <= 0) return;
    const std::uint8_t* items = answer + kOrderBookItemsAt;
    if (type == kRequestStockOrderBook)
        FillStockRows(items, count);
    else if (type == kRequestHKOrderBook)
        FillHKRows(items, count);
    else
        FillFuturesRows(items, count);
}

bool CGridBuySellOrder::Prepare(Format* format)
{
    auto* host = dynamic_cast<CDefRightBase*>(parent());
    format->stock = host ? host->GetStock() : nullptr;
    if (!format->stock || !WorkspaceHasFrame()) return false;
    const CodeInfo& key = format->stock->key;
    format->reference = format->stock->preClose;
    format->divisor = GetPriceUnit(&key);
    if (format->divisor <= 0) format->divisor = 1;
    format->decimals = std::int16_t(GetPriceDecimals(&key));
    std::int16_t minutes = 0, start = 0, second = 0;
    if (GetTradingSegments(format->stock, &minutes, &start, &second, nullptr, nullptr)) {
        format->firstMinutes = minutes;
        format->firstOpen = start;
        format->secondOpen = second;
    }
    return true;
}

std::string CGridBuySellOrder::TradeCell(const Format& format, const Snapshot& shot) const
{
    std::string time;
    FormatMinuteTime(time, shot.minute, format.firstMinutes, format.secondOpen, format.firstOpen);
    const bool sell = shot.levels && shot.last == shot.bidPrice[0];
    return Lines({time, Price(shot.last, format.reference, format.divisor, format.decimals),
                  Volume(shot.volume, format.lot), sell ? kSellSide : kBuySide});
}

void CGridBuySellOrder::WriteRow(const Format& format, const Snapshot& shot)
{
    // Rows are only ever appended: fillers empty the grid first, pushes add below.
    const int row = AddRowAt(TradeCell(format, shot), -1);
    if (row < 0) return;
    const std::uint16_t market = format.stock->key.market;
    for (int n = 0; n < kLevelColumns; ++n) {
        std::string cell;
        if (IsFuturesLayout(market)) {
            switch (n) {
            case 0:
                cell = Lines({Price(shot.askPrice[0], format.reference, format.divisor, format.decimals),
                              Volume(shot.askVolume[0], 1),
                              Price(shot.bidPrice[0], format.reference, format.divisor, format.decimals),
                              Volume(shot.bidVolume[0], 1)});
                break;
            case 1: {
                std::string change = shot.openInterestChange > 0 ? Counter(shot.openInterestChange) : Empty(false);
                change[0] = '?';
                cell = Lines({Counter(shot.openInterest), change, Empty(false), Empty(true)});
                break;
            }
            case 2: {
                std::string second = Counter(shot.counters[1]);
                std::string fourth = Counter(shot.counters[3]);
                second[0] = '?';
                fourth[0] = '?';
                cell = Lines({Counter(shot.counters[0]), second, Counter(shot.counters[2]), fourth});
                break;
            }
            default:
                cell = Lines({Empty(false), Empty(true), Empty(false), Empty(true)});
                break;
            }
        } else if (shot.levels) {
            cell = Lines({Price(shot.askPrice[n], format.reference, format.divisor, format.decimals),
                          Volume(shot.askVolume[n], format.lot),
                          Price(shot.bidPrice[n], format.reference, format.divisor, format.decimals),
                          Volume(shot.bidVolume[n], format.lot)});
        }
        SetCellMarkupText(row, n + 1, cell, kCellByIndex, nullptr);
    }
}

void CGridBuySellOrder::FinishFill(int lastRow)
{
    if (lastRow >= 0) bodyScroll.CellIntoView(lastRow, 0);
    InvalidateGrid();
}

void CGridBuySellOrder::LevelsFromHK(const Format& format, std::int32_t bestBid, std::int32_t bestAsk, Snapshot* shot) const
{
    const int market = format.stock->key.market;
    auto step = [&](std::int32_t best) {
        const double tick = GetPriceTick(float(double(best) / format.divisor), market);
        return std::int32_t(std::lround(tick * format.divisor));
    };
    const std::int32_t askStep = step(bestAsk);
    const std::int32_t bidStep = step(bestBid);
    for (int n = 0; n < kLevelColumns; ++n) {
        shot->askPrice[n] = bestAsk + n * askStep;
        shot->bidPrice[n] = bestBid - n * bidStep;
    }
}

void CGridBuySellOrder::FillStockRows(const std::uint8_t* items, int count)
{
    Format format;
    if (!items || count <= 0 || !Prepare(&format)) return;
    DeleteNonFixedRows();
    format.lot = GetHandUnitOfCode(&format.stock->key, U16(items + 2));
    if (format.lot <= 0) format.lot = 1;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* item = items + std::ptrdiff_t(i) * kOrderBookStockItem;
        Snapshot shot;
        shot.minute = std::int16_t(U16(item));
        const std::uint32_t cumulative = U32(item + 4);
        const std::uint32_t before = i > 0 ? U32(item - kOrderBookStockItem + 4) : 0;
        shot.volume = i > 0 && before < cumulative ? cumulative - before : cumulative;
        shot.last = I32(item + 8);
        for (int n = 0; n < kLevelColumns; ++n) {
            shot.bidPrice[n] = I32(item + 16 + 8 * n);
            shot.bidVolume[n] = U32(item + 20 + 8 * n);
            shot.askPrice[n] = I32(item + 56 + 8 * n);
            shot.askVolume[n] = U32(item + 60 + 8 * n);
        }
        WriteRow(format, shot);
    }
    FinishFill(GetRowCount() - 1);
}

void CGridBuySellOrder::FillHKRows(const std::uint8_t* items, int count)
{
    Format format;
    if (!items || count <= 0 || !Prepare(&format)) return;
    DeleteNonFixedRows();
    format.lot = GetHandUnitOfCode(&format.stock->key, U16(items + 2));
    if (format.lot <= 0) format.lot = 1;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* item = items + std::ptrdiff_t(i) * kOrderBookHKItem;
        Snapshot shot;
        shot.minute = std::int16_t(U16(item));
        const std::uint32_t cumulative = U32(item + 4);
        const std::uint32_t before = i > 0 ? U32(item - kOrderBookHKItem + 4) : 0;
        shot.volume = i > 0 && before < cumulative ? cumulative - before : cumulative;
        shot.last = I32(item + 8);
        LevelsFromHK(format, I32(item + 16), I32(item + 20), &shot);
        for (int n = 0; n < kLevelColumns; ++n) {
            shot.bidVolume[n] = U32(item + 24 + 4 * n);
            shot.askVolume[n] = U32(item + 44 + 4 * n);
        }
        WriteRow(format, shot);
    }
    FinishFill(GetRowCount() - 1);
}

void CGridBuySellOrder::FillFuturesRows(const std::uint8_t* items, int count)
{
    Format format;
    if (!items || count <= 0 || !Prepare(&format)) return;
    DeleteNonFixedRows();
    format.lot = 1;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* item = items + std::ptrdiff_t(i) * kOrderBookFuturesItem;
        Snapshot shot;
        shot.minute = std::int16_t(U16(item));
        const std::uint32_t cumulative = U32(item + 2);
        const std::uint32_t before = i > 0 ? U32(item - kOrderBookFuturesItem + 2) : 0;
        shot.volume = i > 0 && before < cumulative ? cumulative - before : cumulative;
        shot.last = I32(item + 6);
        shot.openInterest = I32(item + 18);
        shot.bidPrice[0] = I32(item + 22);
        shot.bidVolume[0] = U32(item + 26);
        shot.askPrice[0] = I32(item + 30);
        shot.askVolume[0] = U32(item + 34);
        const std::int32_t previous = i > 0 ? I32(item - kOrderBookFuturesItem + 18) : 0;
        if (i > 0 && previous < shot.openInterest) {
            shot.openInterestChange = shot.openInterest - previous;
            m_nLastOpenInterest = shot.openInterest;
        } else {
            shot.openInterestChange = shot.openInterest - I32(item + 38);
        }
        for (int k = 0; k < 4; ++k) shot.counters[k] = I32(item + 42 + 4 * k);
        WriteRow(format, shot);
    }
    FinishFill(GetRowCount() - 1);
}

void CGridBuySellOrder::OnPushUpdate(const std::uint8_t* answer, const std::uint8_t* record, int count,
                                     const CommEventRecord* event)
{
    if (!record || count < 1) return;
    const std::uint8_t* end = AnswerEnd(answer, event);
    const int bodySize = WholeRecordBody(record, end, 0, nullptr);
    if (bodySize <= 0) return;
    const std::uint32_t current = U32(record + kPushHeadVolumeAt);
    if (current == 0) return;
    Format format;
    if (!Prepare(&format)) return;
    const std::uint8_t* body = record + kRealTimeHeadSize;
    const std::uint16_t market = format.stock->key.market;
    // A field past the body reads as 0.
    auto at = [&](int offset) -> std::int32_t { return offset + 4 <= bodySize ? I32(body + offset) : 0; };
    Snapshot shot;
    shot.minute = std::int16_t(U16(record + kPushHeadMinuteAt));
    shot.volume = current;
    shot.last = at(12);
    format.lot = 1;
    if (Category(market) == kCategoryHongKong) {
        LevelsFromHK(format, at(24), at(28), &shot);
        for (int n = 0; n < kLevelColumns; ++n) {
            shot.bidVolume[n] = std::uint32_t(at(36 + 4 * n));
            shot.askVolume[n] = std::uint32_t(at(56 + 4 * n));
        }
        SetHKStaticEntry(&format.stock->key, at(104));
    } else if (IsFuturesLayout(market)) {
        shot.openInterest = at(20);
        shot.bidPrice[0] = at(24);
        shot.bidVolume[0] = std::uint32_t(at(28));
        shot.askPrice[0] = at(32);
        shot.askVolume[0] = std::uint32_t(at(36));
        shot.openInterestChange = shot.openInterest > m_nLastOpenInterest ? shot.openInterest - m_nLastOpenInterest : 0;
        m_nLastOpenInterest = shot.openInterest;
        for (int k = 0; k < 4; ++k) shot.counters[k] = at(76 + 4 * k);
    } else {
        format.lot = GetHandUnitOfQuote(&format.stock->key, body, std::size_t(bodySize));
        if (format.lot <= 0) format.lot = 1;
        shot.levels = bodySize >= kStockBodyLevels;
        if (shot.levels) {
            for (int n = 0; n < kLevelColumns; ++n) {
                shot.bidPrice[n] = at(24 + 8 * n);
                shot.bidVolume[n] = std::uint32_t(at(28 + 8 * n));
                shot.askPrice[n] = at(64 + 8 * n);
                shot.askVolume[n] = std::uint32_t(at(68 + 8 * n));
            }
        }
    }
    const std::string trade = TradeCell(format, shot);
    if (GetRowCount() > GetFixedRowCount() && GetItemText(GetRowCount() - 1, 0) == trade) return;
    WriteRow(format, shot);
    FinishFill(GetRowCount() - 1);
}

void CGridBuySellOrder::OnLButtonDblClk(std::uint32_t, int, int)
{
    WorkspaceRunCommand(kCmdOrderBookHistory);
}

bool CGridBuySellOrder::DrawFixedCell(plat::Dc* dc, int row, int col, plat::Rect rect, bool erase, int mode,
                                      qzTableColume* column, std::int32_t* format, const plat::Font* font,
                                      const plat::Font* linkFont)
{
    return DrawCell(dc, row, col, rect, 1.0f, 1.0f, erase, mode, column, format, font, linkFont);
}

bool CGridBuySellOrder::DrawCellText(GridDrawRequest& request, GridItemInfo& item)
{
    return DrawMultiLineCellFittingItsRow(*this, request, item);
}
