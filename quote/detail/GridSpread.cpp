// The volume-at-price table: levels built from the tick list, kept current by tick and quote
// pushes, the share column and its split bar.
#include "quote/detail/GridSpread.h"

#include "chart/objects/KtRequest.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketCode.h"
#include "common/instruments/MarketRecord.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/grid/TableColume.h"
#include "data/store/PacketBytes.h"
#include "host/WorkspaceFrames.h"
#include "platform/paint/Dc.h"
#include "quote/AnswerWalk.h"
#include "quote/detail/GridTrendDetail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr std::uint32_t kGridRedrawOnFit = 0x100;
constexpr std::uint32_t kGridOwnRows = 0x80000;
constexpr std::uint32_t kGridSkipTickPushes = 0x800000;
constexpr int kDefaultCloseMinutes = 240;
// The futures reference price inside the quote part of the current stock's record.
constexpr std::size_t kFuturesReferenceAt = 40;
// The room the percentage text keeps right of the bar, and the gaps around the bar.
constexpr int kBarTextRoom = 55;
constexpr int kBarPartGap = 2;
constexpr int kBarTextGap = 5;
constexpr int kBarInset = 2;

void SplitVolume(PriceLevel& level, std::int32_t price, std::int32_t bid, std::int32_t ask, std::int64_t v,
                 bool oddToOuter)
{
    const std::int64_t toAsk = std::llabs(std::int64_t(price) - ask);
    const std::int64_t toBid = std::llabs(std::int64_t(price) - bid);
    if (toAsk == toBid) {
        level.inner += static_cast<std::int32_t>(v / 2);
        level.outer += static_cast<std::int32_t>(oddToOuter ? v - v / 2 : v / 2);
    } else if (toAsk < toBid) {
        level.outer += static_cast<std::int32_t>(v);
    } else {
        level.inner += static_cast<std::int32_t>(v);
    }
}
} // namespace

CGridSpread::CGridSpread(CTableBaseWndDetail* host) : CGridTableDetailBase(host) { SetHelpID(kHelpId); }

CGridSpread::~CGridSpread() { ClearLevels(); }

void CGridSpread::ClearLevels()
{
    m_levels.clear();
    m_store.clear();
    m_snapshotVolume = 0;
}

int CGridSpread::OnCreate()
{
    if (CGridTableDetailBase::OnCreate() < 0) return -1;
    displayOptions.SetColumnSets(1);
    SetFlags(kGridRedrawOnFit | kGridOwnRows, false);
    return 0;
}

void CGridSpread::LoadColumns(const std::string& layoutName)
{
    FreeColumns(-1, -1);
    AddColumn(spreadcol::kPrice);
    AddColumn(spreadcol::kVolume);
    AddColumn(spreadcol::kShare);
    if (qzTableColume* share = FindColumnById(spreadcol::kShare, nullptr)) {
        if (std::int32_t* style = share->GetCellMaskPtr()) *style = (*style & ~kShareStyleMask) | kShareSplitBar;
    }
    CKtGridTable::LoadColumns(layoutName);
}

void CGridSpread::RebuildTable()
{
    GridTableInfo info;
    info.flags = kTableOtherRows;
    info.rows = static_cast<int>(m_levels.size());
    SetupTable(&info);
}

std::unique_ptr<std::uint8_t[]> CGridSpread::BuildRequest(std::uint16_t* length, std::uint8_t serial, int,
                                                          std::vector<StockUserInfo*>* outStocks,
                                                          std::vector<std::vector<std::uint8_t>>* packets,
                                                          std::vector<std::uint16_t>* lengths)
{
    auto request = BuildStockRequest(CGridTrendDetail::kTickListRequest, serial, length, outStocks);
    if (!request) return request;
    request[3] &= 0x03;
    // Hong Kong ticks come by subscription as well.
    AppendTickPushSubscription(request.get(), packets, lengths);
    return request;
}

void CGridSpread::OnAnswerPacket(const CommEventRecord* event)
{
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(event, &length);
    if (!answer || length < kRequestHeaderSize || !m_pCurrentStock) return;
    const int len = static_cast<int>(std::min<std::size_t>(length, 0x7FFFFFFF));
    if (!IsCurrentReply(answer, len)) return;
    const std::uint16_t market = m_pCurrentStock->key.market;
    const std::uint16_t category = CurrentCategory();
    if (category == kCategoryForex || (market & 0xFF00) == 0x5100) return;
    if (IsReplyType(answer, len, kReplyQuotePush)) {
        if (category == kCategoryHongKong) return;
        int body = 0;
        const std::uint8_t* record = FindPushedRecord(answer, length, &body);
        if (!record) return;
        // Futures prices are coloured against a price of the instrument's own pushed record.
        if (category == kCategoryFutures && std::size_t(body) >= kFuturesReferenceAt + 4)
            m_nFuturesReference = pkt::I32(record + kRealTimeHeadSize, kFuturesReferenceAt);
        OnPushRecord(record, body, 1);
        InvalidateGrid();
        return;
    }
    if (!IsPacketForCurrentStock(answer, length, nullptr) || !IsOwnPacket(answer, length)) return;
    const std::uint16_t type = pkt::U16(answer, kRequestTypeAt);
    if (IsInitReply(answer, len)) {
        if (TestFlags(kGridSkipTickPushes)) return;
        const int offset = FindCodeInPacket(answer, length, nullptr);
        if (offset < 0) return;
        const std::uint8_t* entry = answer + kRequestCodesAt + offset;
        const std::int32_t count = pkt::I32(entry, detailwire::kTickEntryCountAt);
        if (count >= 1) AccumulateTicks(entry + detailwire::kTickEntryItemsAt, count);
    } else if (type == CGridTrendDetail::kTickListRequest) {
        ClearLevels();
        std::int32_t count = pkt::I32(answer, kRequestCountAt);
        // Only whole ticks are read; a negative count gives nothing.
        const std::int64_t whole = std::int64_t(length - kRequestHeaderSize) / StockTick::kSize;
        count = static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, whole));
        AccumulateTicks(answer + kRequestHeaderSize, count);
        FitShareColumn();
    } else {
        return;
    }
    InvalidateGrid();
}

PriceLevel* CGridSpread::FindLevel(std::int32_t price, int* position) const
{
    // Descending prices.
    auto it = std::lower_bound(m_store.begin(), m_store.end(), price,
                               [](const std::unique_ptr<PriceLevel>& level, std::int32_t p) { return level->price > p; });
    if (position) *position = static_cast<int>(it - m_store.begin());
    return it != m_store.end() && (*it)->price == price ? it->get() : nullptr;
}

void CGridSpread::InsertLevel(std::unique_ptr<PriceLevel> level, int position)
{
    m_store.insert(m_store.begin() + position, std::move(level));
    ApplyDisplayOrder();
}

void CGridSpread::ApplyDisplayOrder()
{
    m_levels.clear();
    for (const auto& level : m_store) m_levels.push_back(level.get());
    // A header sort orders the display sequence only.
    const int column = SortColumnId();
    if (column >= 0)
        SortListByKey(m_levels, [&](PriceLevel* level) { return GetLevelValue(*level, unsigned(column)); });
}

void CGridSpread::ClassifyTickVolume(PriceLevel& level, const StockTick& tick)
{
    const std::int64_t v = std::max<std::int64_t>(0, std::int64_t(tick.volume) - m_lastTick.volume);
    SplitVolume(level, tick.price, tick.bid, tick.ask, v, false);
    m_lastTick = tick;
    m_snapshotVolume = tick.volume;
}

void CGridSpread::ClassifyPushVolume(PriceLevel& level, std::uint32_t cumulative, std::int32_t bid, std::int32_t ask)
{
    if (!m_pCurrentStock || IsStockMarketCode(m_pCurrentStock->key.market)) return;
    const std::int64_t v = std::int64_t(cumulative) - m_snapshotVolume;
    SplitVolume(level, level.price, bid, ask, v, true);
    m_snapshotVolume = cumulative;
}

void CGridSpread::AccumulateTicks(const std::uint8_t* ticks, int count)
{
    m_nLastCumVolume = 0;
    if (count <= 0 || !m_pCurrentStock) return;
    m_lastTick = StockTick{};
    const MarketTypeEntry* type = GetMarketTypeEntry(m_pCurrentStock->key.market);
    const int closeMinute = type ? type->minutes : kDefaultCloseMinutes;
    const std::uint16_t category = CurrentCategory();
    const bool ownVolumes = category == kCategoryHongKong || category == kCategoryForeign;
    for (int i = 0; i < count; ++i) {
        StockTick tick;
        std::memcpy(&tick, ticks + std::size_t(i) * StockTick::kSize, sizeof tick);
        if (tick.price == 0) continue;
        if (ownVolumes) {
            m_lastTick.volume = 0;
            m_nLastCumVolume = 0;
        }
        if (tick.volume == m_lastTick.volume && !(tick.minuteIndex >= closeMinute && tick.price != m_lastTick.price))
            continue;
        int position = 0;
        const std::int32_t added = static_cast<std::int32_t>(std::int64_t(tick.volume) - m_nLastCumVolume);
        if (PriceLevel* level = FindLevel(tick.price, &position)) {
            level->volume += added;
            level->ticks += 1;
            level->average = level->volume / level->ticks;
            ClassifyTickVolume(*level, tick);
        } else {
            auto fresh = std::make_unique<PriceLevel>();
            fresh->price = tick.price;
            fresh->volume = added;
            fresh->ticks = 1;
            fresh->average = float(added);
            ClassifyTickVolume(*fresh, tick);
            InsertLevel(std::move(fresh), position);
        }
        m_nTotalVolume = m_nLastCumVolume = static_cast<int>(tick.volume);
    }
    RebuildTable();
}

void CGridSpread::OnPushRecord(const std::uint8_t* record, int bodySize, int count)
{
    if (count <= 0 || !record || !m_pCurrentStock) return;
    const std::uint8_t* body = record + kRealTimeHeadSize;
    auto field = [&](std::size_t at) -> std::int32_t {
        return at + 4 <= std::size_t(bodySize) ? pkt::I32(body, at) : 0;
    };
    const BestQuoteFields best = BestQuoteFieldsOf(m_pCurrentStock->key.market);
    const std::int32_t price = field(kBodyLast);
    const std::uint32_t cumulative = static_cast<std::uint32_t>(field(kBodyTotalVolume));
    const std::int32_t bid = field(best.bidPrice);
    const std::int32_t ask = field(best.askPrice);
    const std::int32_t added = static_cast<std::int32_t>(std::int64_t(cumulative) - m_nLastCumVolume);
    int position = 0;
    bool inserted = false;
    if (PriceLevel* level = FindLevel(price, &position)) {
        level->volume += added;
        level->ticks += 1;
        level->average = level->volume / level->ticks;
        ClassifyPushVolume(*level, cumulative, bid, ask);
        ApplyDisplayOrder();
    } else {
        // A new level without volume changes nothing.
        if (added <= 0) return;
        auto fresh = std::make_unique<PriceLevel>();
        fresh->price = price;
        fresh->volume = added;
        fresh->ticks = 1;
        fresh->average = float(added);
        ClassifyPushVolume(*fresh, cumulative, bid, ask);
        InsertLevel(std::move(fresh), position);
        inserted = true;
    }
    m_nLastCumVolume = m_nTotalVolume = static_cast<int>(cumulative);
    if (inserted && pageTable.AddRows(1)) return;
    SetDataRange(pageTable.Current());
}

double CGridSpread::GetLevelValue(const PriceLevel& level, unsigned columnId) const
{
    switch (columnId) {
    case spreadcol::kPrice: return level.price;
    case spreadcol::kVolume: return level.volume;
    case spreadcol::kInner: return level.inner;
    case spreadcol::kShare: return m_nTotalVolume ? level.volume * 100.0 / m_nTotalVolume : 0.0;
    case spreadcol::kOuter: return level.outer;
    default: return 0;
    }
}

void CGridSpread::RefreshRows(int sortColumnId)
{
    ApplyDisplayOrder();
    CGridTableDetailBase::RefreshRows(sortColumnId);
}

bool CGridSpread::FillDetailRow(int row, int item, int priceUnit, std::uint16_t decimals, int preClose)
{
    const int d = item - m_nFixedRowCount;
    if (!m_pCurrentStock || d < 0 || d >= static_cast<int>(m_levels.size())) return false;
    const PriceLevel& level = *m_levels[std::size_t(d)];
    const std::uint16_t market = m_pCurrentStock->key.market;
    const int volumeUnit = GetDefaultHandUnit(market, 0);
    const std::int32_t reference = (market & 0xF000) == kCategoryFutures ? m_nFuturesReference : preClose;
    std::string text;
    FormatLongValue(level.price, reference, priceUnit, static_cast<std::int16_t>(decimals), text, 0);
    SetCellMarkupText(row, spreadcol::kPrice, text, kCellById | kCellRedraw, nullptr);
    FormatLongValue(level.volume, 0, volumeUnit, 0, text, 0);
    SetCellMarkupText(row, spreadcol::kVolume, text, kCellById | kCellRedraw, nullptr);
    if (row >= 0) {
        if (m_rowInner.size() <= std::size_t(row)) {
            m_rowInner.resize(std::size_t(row) + 1, 0);
            m_rowOuter.resize(std::size_t(row) + 1, 0);
        }
        m_rowInner[std::size_t(row)] = level.inner;
        m_rowOuter[std::size_t(row)] = level.outer;
    }
    double sum = 0;
    for (const PriceLevel* other : m_levels) sum += other->volume;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%4.2f  ", sum > 0 ? level.volume * 100.0 / sum : 0.0);
    SetCellMarkupText(row, spreadcol::kShare, buffer, kCellById | kCellRedraw, nullptr);
    return true;
}

int CGridSpread::SetCellMarkupText(int row, int col, std::string text, std::uint16_t flags, const PushHighlight*)
{
    const int index = ResolveColumn(col, flags);
    if (index < 0 || row < 0 || row >= m_nRowCount) return 0;
    SetItemText(row, index, text, 0);
    if (flags & kCellRedraw) RedrawCell(row, index);
    return 1;
}

bool CGridSpread::CanSelectCell(int, int col)
{
    const qzTableColume* column = GetColumn(col);
    return !(column && column->columnId >= spreadcol::kPrice && column->columnId <= spreadcol::kOuter);
}

void CGridSpread::FitShareColumn()
{
    if (columns.empty() || m_nColCount == 0) return;
    const int share = GetColumnIndexById(spreadcol::kShare);
    if (share < 0) return;
    int others = 0;
    for (int col = 0; col < m_nColCount; ++col)
        if (col != share) others += sizes.GetColumnWidth(col);
    plat::Rect rect;
    GetGridRect(&rect);
    sizes.SetColWidth(share, std::max(0, rect.width() - 2 - others));
    if (TestFlags(kGridRedrawOnFit)) InvalidateGrid();
    ResetScrollBars();
}

void CGridSpread::onSize(std::uint32_t type, int cx, int cy)
{
    CKtGridTable::onSize(type, cx, cy);
    if (pageTable.paged && GetWorkspaceFrames().IsCurrentFrame(ancestors.Page()) && UpdateGridRect()) {
        pageTable.Layout(pageTable.dataRows, pageTable.TopDataRow(), 0);
        OnRefreshDisplay(0, 0);
    }
    FitShareColumn();
}

bool CGridSpread::GetVolumeRange(std::int32_t* smallest, std::int32_t* largest) const
{
    if (m_store.empty()) return false;
    std::int32_t lo = m_store.front()->volume, hi = lo;
    for (const auto& level : m_store) {
        lo = std::min(lo, level->volume);
        hi = std::max(hi, level->volume);
    }
    if (smallest) *smallest = lo;
    if (largest) *largest = hi;
    return true;
}

SplitBarGeometry CGridSpread::GetSplitBarGeometry(int cellWidth, double inner, double outer, double smallest,
                                                  double largest)
{
    SplitBarGeometry g;
    const double r = (inner + outer - smallest) / (largest - smallest);
    const double length = (cellWidth - kBarTextRoom) * r;
    auto part = [](double value) { return std::isfinite(value) && value > 0 ? static_cast<int>(value) : 0; };
    g.innerLength = part(length * inner / (inner + outer));
    g.outerLength = part(length * outer / (inner + outer));
    g.outerStart = g.innerLength > 0 ? g.innerLength + kBarPartGap : 0;
    g.textStart = g.outerStart + g.outerLength + kBarTextGap;
    return g;
}

bool CGridSpread::DrawCell(plat::Dc* dc, int row, int col, plat::Rect rect, float scaleMax, float scaleMin, bool erase,
                           int mode, qzTableColume* column, std::int32_t* format, const plat::Font* font,
                           const plat::Font* linkFont, const GridFrameColours* frame)
{
    if (!TestFlags(kGridRedrawOnFit)) return false;
    if (row < m_nFixedRowCount && IsFixedLayout()) return false;
    qzTableColume* record = column ? column : GetColumn(col);
    const std::int32_t* style = record ? record->GetCellMaskPtr() : nullptr;
    if (!dc || row < m_nFixedRowCount || !record || record->columnId != spreadcol::kShare || !style ||
        !(*style & kShareStyleMask))
        return CKtGridTable::DrawCell(dc, row, col, rect, scaleMax, scaleMin, erase, mode, column, format, font,
                                      linkFont, frame);
    std::int32_t smallest = 0, largest = 0;
    bool anySplit = false;
    for (const auto& level : m_store) anySplit |= level->inner != 0 || level->outer != 0;
    if (!anySplit || !GetVolumeRange(&smallest, &largest)) return false;
    const double unit = std::max(1, GetDefaultHandUnit(m_pCurrentStock ? m_pCurrentStock->key.market : 0, 0));
    const double inner = row < int(m_rowInner.size()) ? m_rowInner[std::size_t(row)] / unit : 0;
    const double outer = row < int(m_rowOuter.size()) ? m_rowOuter[std::size_t(row)] / unit : 0;
    dc->fillSolidRect(rect, cellPainter.GetGridBackColour());
    const std::string text = GetItemText(row, col);
    const SplitBarGeometry g = GetSplitBarGeometry(rect.width(), inner, outer, smallest / unit, largest / unit);
    plat::Rect bar{rect.left, rect.top + kBarInset, rect.left, rect.bottom - kBarInset};
    if (text != NoValueText()) {
        const plat::Color fall = gridpaint::NamedColour(gridpaint::kFall, gridpaint::kFallDefault);
        const plat::Color rise = gridpaint::NamedColour(gridpaint::kRise, gridpaint::kRiseDefault);
        if (g.innerLength > 0) {
            bar.right = bar.left + g.innerLength;
            dc->gradientFillRect(bar, fall, fall, false);
        }
        if (g.outerLength > 0) {
            bar.left = rect.left + g.outerStart;
            bar.right = bar.left + g.outerLength;
            dc->gradientFillRect(bar, rise, rise, false);
        }
    }
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    dc->setTextColor(gridpaint::NamedColour(spreadpaint::kTextColour, gridpaint::kTextDefault));
    plat::Rect textRect{rect.left + g.textStart, rect.top, rect.right, rect.bottom};
    dc->drawText(text, textRect, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
    dc->setBkMode(oldMode);
    return true;
}

bool CGridSpread::DrawCellText(GridDrawRequest& request, GridItemInfo& item)
{
    const qzTableColume* column = request.column ? request.column : GetColumn(request.col);
    plat::Color colour = 0;
    if (column && request.row >= m_nFixedRowCount &&
        (column->columnId == spreadcol::kVolume || column->columnId == spreadcol::kShare)) {
        colour = gridpaint::NamedColour(spreadpaint::kTextColour, gridpaint::kTextDefault);
        item.textColor = &colour;
    }
    return CKtGridTable::DrawCellText(request, item);
}
