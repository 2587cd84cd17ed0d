// The order-book history grid: the day's request, the snapshot answer, pushes and the day
// commands.
#include "quote/reports/GridHisBuySellOrder.h"

#include "chart/objects/KtRequest.h"
#include "common/DateParts.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/StockUserInfo.h"
#include "data/comm/RequestHeader.h"
#include "data/store/PacketBytes.h"
#include "host/DialogOpeners.h"
#include "host/CommandIds.h"
#include "host/RequestChannel.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/Time.h"
#include "platform/controls/Dialog.h"
#include "common/settings/PublicData.h"
#include "controls/grid/GridFlags.h"
#include "platform/paint/Dc.h"
#include "quote/AnswerWalk.h"
#include "quote/GridHost.h"
#include "quote/TradingMinutes.h"
#include "quote/right/MultiLineCell.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace hisorder;

namespace {
constexpr int kLevels = 5;
constexpr int kOrderRowHeight = 70;
constexpr int kTextLines = 4;
constexpr const char* kDynamicTextFont = "报表动态文本";

std::int32_t ItemI32(const CGridHisBuySellOrder::Item& item, std::size_t at) { return pkt::I32(item.data(), at); }
std::string Price(std::int32_t value, std::int32_t reference, int unit, std::uint16_t decimals)
{
    std::string text;
    FormatLongValue(value, reference, unit, static_cast<std::int16_t>(decimals), text, 0);
    return text;
}
std::string Volume(std::uint32_t volume, std::uint32_t lot)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "?%u", volume / lot);
    return buffer;
}
// A futures snapshot in the grid's item layout: one level each side, volumes in contracts.
void FuturesItem(const std::uint8_t* from, std::int32_t reference, std::uint8_t* item)
{
    std::memset(item, 0, kItemSize);
    pkt::Put<std::int16_t>(item, kItemMinuteAt, pkt::I16(from, kFuturesMinuteAt));
    pkt::Put<std::uint16_t>(item, kItemLotAt, 1);
    pkt::Put<std::uint32_t>(item, kItemVolumeAt, pkt::Get<std::uint32_t>(from, kFuturesVolumeAt));
    pkt::Put<std::int32_t>(item, kItemLastAt, pkt::I32(from, kFuturesLastAt));
    pkt::Put<std::int32_t>(item, kItemReferenceAt, reference);
    pkt::Put<std::int32_t>(item, kItemBidsAt, pkt::I32(from, kFuturesBidAt));
    pkt::Put<std::uint32_t>(item, kItemBidsAt + 4, pkt::Get<std::uint32_t>(from, kFuturesBidAt + 4));
    pkt::Put<std::int32_t>(item, kItemAsksAt, pkt::I32(from, kFuturesAskAt));
    pkt::Put<std::uint32_t>(item, kItemAsksAt + 4, pkt::Get<std::uint32_t>(from, kFuturesAskAt + 4));
}
} // namespace

CGridHisBuySellOrder::CGridHisBuySellOrder()
{
    SetHelpID(kHelpId);
    // The columns fill the grid's width; two column sets side by side.
    SetFlags(kGridStretch, false);
    SetDefaultColumnSets(2);
}

CGridHisBuySellOrder::~CGridHisBuySellOrder() { ClearItems(); }

void CGridHisBuySellOrder::ClearItems() { m_items.clear(); }

std::int32_t CGridHisBuySellOrder::GetMarketDate() const
{
    const CKtBourseInfo* bourse = m_pCurrentStock ? FindBourseOfMarket(m_pCurrentStock->key.market) : nullptr;
    return bourse ? bourse->record().date : 0;
}

bool CGridHisBuySellOrder::IsShowingToday() const
{
    // Without a market table the shown day is compared with 1, so it is never today.
    const std::int32_t today = GetMarketDate();
    return m_nShownDate == (today != 0 ? today : 1);
}

std::string CGridHisBuySellOrder::GetDayTitle() const
{
    if (IsShowingToday()) return "今日买卖盘明细";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d年%d月%d日买卖盘明细", YearOfDate(m_nShownDate), MonthOfDate(m_nShownDate),
                  DayOfDate(m_nShownDate));
    return buffer;
}

double CGridHisBuySellOrder::GetItemValue(const Item& item, unsigned columnId)
{
    if (columnId == kTradeColumn) return pkt::I16(item.data(), kItemMinuteAt);
    if (columnId >= kFirstLevelColumn && columnId <= kLastLevelColumn)
        return ItemI32(item, kItemAsksAt + 8 * (columnId - kFirstLevelColumn));
    return 0;
}

void CGridHisBuySellOrder::SetRequestInfo(const RequestInfo* record)
{
    CGridTrendDetail::SetRequestInfo(record);
    if (m_pCurrentStock) m_nShownDate = GetMarketDate();
}

void CGridHisBuySellOrder::LoadColumns(const std::string& layoutName)
{
    FreeColumns(-1, -1);
    for (std::uint16_t id = kTradeColumn; id <= kLastLevelColumn; ++id) AddColumn(id);
    CKtGridTable::LoadColumns(layoutName);
}

void CGridHisBuySellOrder::RebuildTable()
{
    GridTableInfo info;
    info.flags = kTableTickRows;
    info.rows = static_cast<int>(m_items.size());
    SetupTable(&info);
}

std::unique_ptr<std::uint8_t[]> CGridHisBuySellOrder::BuildRequest(std::uint16_t* length, std::uint8_t serial, int,
                                                                   std::vector<StockUserInfo*>* outStocks,
                                                                   std::vector<std::vector<std::uint8_t>>*,
                                                                   std::vector<std::uint16_t>*)
{
    if (length) *length = 0;
    std::uint16_t type = 0;
    switch (CurrentCategory()) {
    case kCategoryStock:
    case kCategoryHongKong: type = kStockRequest; break;
    case kCategoryForeign:
    case kCategoryFutures: type = kFuturesRequest; break;
    default: return nullptr;
    }
    auto request = BuildStockRequest(type, serial, length, outStocks, kRequestSize);
    if (!request) return request;
    static_assert(kRequestDateAt + 4 == kRequestSize);
    pkt::Put<std::uint16_t>(request.get(), RequestPacket::kCountAt, 0xFFF0);
    pkt::Put<std::int16_t>(request.get(), kRequestStartAt, -1);
    pkt::Put<std::int16_t>(request.get(), kRequestWantedAt, 0);
    pkt::Put<std::int32_t>(request.get(), kRequestDateAt, IsShowingToday() ? 0 : m_nShownDate);
    return request;
}

void CGridHisBuySellOrder::RequestRowData()
{
    if (!m_pCurrentStock) return;
    bool reuse = false;
    if (m_savedRequest.size() >= kRequestSize) {
        const CodeInfo saved = CodeInfo::fromBytes(m_savedRequest.data() + RequestPacket::kCodeAt);
        const std::int32_t date = pkt::I32(m_savedRequest.data(), kRequestDateAt);
        reuse = saved == m_pCurrentStock->key &&
                (date == m_nShownDate || (date == 0 && GetMarketDate() != 0 && m_nShownDate == GetMarketDate()));
    }
    if (!reuse) {
        ClearItems();
        RebuildTable();
        std::uint16_t length = 0;
        auto request = BuildRequest(&length, NextRequestSerial(1), 0);
        if (request && length > 0) {
            m_savedRequest.assign(request.get(), request.get() + length);
            // The owner word stays this grid's handle in the saved copy.
            RequestPost(m_savedRequest.data(), int(m_savedRequest.size()), 2, 0);
        }
    }
    if (GridHost* host = GetGridHost()) host->SetPageStockTitle(hostLink.page, GetDayTitle(), m_pCurrentStock->key.codeText());
}

bool CGridHisBuySellOrder::TakesAnswer(const CommEventRecord* event)
{
    if (!event || event->word4 != 4) return false;
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(event, &length);
    if (!answer || length < RequestPacket::kSize || !m_pCurrentStock) return false;
    const int len = static_cast<int>(std::min<std::size_t>(length, 0x7FFFFFFF));
    return IsReplyType(answer, len, kReplyQuotePush) || IsCurrentReply(answer, len) ||
           IsPacketForCurrentStock(answer, length, nullptr);
}

void CGridHisBuySellOrder::OnAnswerPacket(const CommEventRecord* event)
{
    if (!event || event->word4 != 4) return;
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(event, &length);
    if (!answer || length < RequestPacket::kSize || !m_pCurrentStock) return;
    const int len = static_cast<int>(std::min<std::size_t>(length, 0x7FFFFFFF));
    if (IsReplyType(answer, len, kReplyQuotePush)) {
        int body = 0;
        if (const std::uint8_t* record = FindPushedRecord(answer, length, &body)) OnPushRecord(record, body, 1);
        return;
    }
    if (!IsCurrentReply(answer, len) && !IsPacketForCurrentStock(answer, length, nullptr)) return;
    // The day of a stock (0x0602) or of futures (0x0608, asked for futures and foreign indices).
    // Hong Kong days are asked as stock days: a Hong Kong snapshot answer (0x0607) is the
    // order-book panel's latest moments, not this grid's day.
    const std::uint16_t type = pkt::U16(answer, RequestPacket::kTypeAt);
    if ((type != kStockRequest && type != kFuturesRequest) || length < kAnswerItemsAt) return;
    const bool futures = type == kFuturesRequest;
    const std::int32_t count = futures ? pkt::I16(answer, kAnswerCountAt) : pkt::I32(answer, kAnswerCountAt);
    if (count <= 0) return;
    ClearItems();
    if (const std::int32_t date = pkt::I32(answer, kAnswerDateAt); date != 0) m_nShownDate = date;
    // Only whole items inside the packet are taken.
    const std::size_t size = futures ? kFuturesItemSize : kItemSize;
    const std::size_t whole = (length - kAnswerItemsAt) / size;
    const std::size_t taken = std::min<std::size_t>(whole, std::size_t(count));
    for (std::size_t i = 0; i < taken; ++i) {
        auto item = std::make_unique<Item>();
        const std::uint8_t* from = answer + kAnswerItemsAt + i * size;
        if (futures)
            FuturesItem(from, m_pCurrentStock->preClose, item->data());
        else
            std::memcpy(item->data(), from, kItemSize);
        m_items.push_back(std::move(item));
    }
    // A row per item whether a page hosts the grid or not: no host rebuilds it after the answer,
    // and its day would stay the one pushed row.
    RebuildTable();
}

void CGridHisBuySellOrder::OnPushRecord(const std::uint8_t* record, int bodySize, int count)
{
    if (!record || !m_pCurrentStock || count < 1) return;
    if (pkt::I32(record, kHeadCurrentVolumeAt) == 0 || !IsShowingToday()) return;
    if (m_items.empty()) m_nLastCumVolume = pkt::I32(record, kHeadCurrentVolumeAt);
    auto item = std::make_unique<Item>();
    if (!MakeItemFromRealTime(record, bodySize, item->data())) return;
    if (!m_items.empty() && *m_items.back() == *item) return;
    m_items.push_back(std::move(item));
    AppendDetailRow(static_cast<int>(m_items.size()));
}

bool CGridHisBuySellOrder::FillDetailRow(int row, int index, int priceUnit, std::uint16_t decimals, int)
{
    const int d = index - m_nFixedRowCount;
    if (!m_pCurrentStock || d < 0 || d >= static_cast<int>(m_items.size())) return false;
    if (!WorkspaceHasFrame()) return false;
    const Item& item = *m_items[std::size_t(d)];
    const Item* previous = d > 0 ? m_items[std::size_t(d - 1)].get() : nullptr;
    const std::uint16_t lotWord = pkt::U16(item.data(), kItemLotAt);
    const std::uint32_t lot = lotWord != 0 ? lotWord : 100;
    const std::int32_t reference = ItemI32(item, kItemReferenceAt);
    auto set = [&](std::uint16_t id, const std::string& text) {
        if (GetColumnIndexById(id) >= 0) SetCellMarkupText(row, id, text, kDetailCellFlags, nullptr);
    };

    std::string time;
    std::int16_t minutes = 0, start = 0, secondStart = 0;
    if (GetTradingSegments(m_pCurrentStock.get(), &minutes, &start, &secondStart, nullptr, nullptr))
        FormatMinuteTime(time, pkt::I16(item.data(), kItemMinuteAt), minutes, secondStart, start);
    const std::uint32_t cumulative = pkt::Get<std::uint32_t>(item.data(), kItemVolumeAt);
    const std::uint32_t before = previous ? pkt::Get<std::uint32_t>(previous->data(), kItemVolumeAt) : 0;
    const std::uint32_t traded = previous && before < cumulative ? cumulative - before : cumulative;
    const std::int32_t last = ItemI32(item, kItemLastAt);
    const char* side = last == ItemI32(item, kItemBidsAt) ? "-卖" : "+买";
    set(kTradeColumn,
        time + "\r\n" + Price(last, reference, priceUnit, decimals) + "\r\n" + Volume(traded, lot) + "\r\n" + side);

    for (int n = 0; n < kLevels; ++n) {
        const std::size_t ask = kItemAsksAt + 8 * std::size_t(n);
        const std::size_t bid = kItemBidsAt + 8 * std::size_t(n);
        set(std::uint16_t(kFirstLevelColumn + n),
            Price(ItemI32(item, ask), reference, priceUnit, decimals) + "\r\n" +
                Volume(pkt::Get<std::uint32_t>(item.data(), ask + 4), lot) + "\r\n" +
                Price(ItemI32(item, bid), reference, priceUnit, decimals) + "\r\n" +
                Volume(pkt::Get<std::uint32_t>(item.data(), bid + 4), lot));
    }
    return true;
}

void CGridHisBuySellOrder::RefreshRows(int sortColumnId)
{
    SortListByKey(m_items, [&](const std::unique_ptr<Item>& item) {
        return GetItemValue(*item, static_cast<unsigned>(sortColumnId));
    });
    CGridTableDetailBase::RefreshRows(sortColumnId);
}

bool CGridHisBuySellOrder::OnPageCommand(std::uint32_t id)
{
    if (id != kChooseDate && id != kPreviousDay && id != kNextDay) return false;
    int year = 0, month = 0, day = 0;
    if (!plat::unpackDate(m_nShownDate, year, month, day)) return false;
    std::int32_t chosen = m_nShownDate;
    if (id == kChooseDate) {
        std::string answer;
        if (OpenDialog("CDlgHisBuySellSetDate " + std::to_string(m_nShownDate), this, true, &answer) != plat::IDOK)
            return false;
        chosen = std::atoi(answer.c_str());
        if (!plat::unpackDate(chosen, year, month, day)) return false;
    } else {
        // Calendar days: weekends and holidays are not skipped.
        chosen = plat::addDays(m_nShownDate, id == kPreviousDay ? -1 : 1);
    }
    if (chosen > GetMarketDate()) return false;
    m_nShownDate = chosen;
    RequestRowData();
    return true;
}

int CGridHisBuySellOrder::OnCreate()
{
    if (CGridTableDetailBase::OnCreate() < 0) return -1;
    // Four text lines per row.
    sizes.stdRowHeight = kOrderRowHeight;
    if (auto dc = GetGridDC()) {
        plat::Dc& d = dc->dc();
        CPublicData* data = GetPublicData();
        FontProperty* entry = data ? data->FindFontEntry(kDynamicTextFont) : nullptr;
        plat::Font old;
        if (entry && entry->pFont) old = d.selectFont(*entry->pFont);
        sizes.stdRowHeight = kTextLines * d.getTextExtent("A").cy + 4;
        if (entry && entry->pFont) d.selectFont(old);
    }
    return 0;
}

void CGridHisBuySellOrder::OnLButtonDblClk(std::uint32_t, int, int) { ClearSortColumn(); }

bool CGridHisBuySellOrder::DrawCellText(GridDrawRequest& request, GridItemInfo& item)
{
    return DrawMultiLineCellFittingItsRow(*this, request, item);
}

bool CGridHisBuySellOrder::DrawFixedCell(plat::Dc* dc, int row, int col, plat::Rect rect, bool erase, int mode,
                                         qzTableColume* column, std::int32_t* format, const plat::Font* font,
                                         const plat::Font* linkFont)
{
    if (row < m_nFixedRowCount || IsFixedLayout())
        return CGridTrendDetail::DrawFixedCell(dc, row, col, rect, erase, mode, column, format, font, linkFont);
    return DrawCell(dc, row, col, rect, 0.0f, 0.0f, erase, mode, column, format, font, linkFont, nullptr);
}
