#include "chart/right/DrawRStockTick.h"

#include "chart/right/RightViewLinks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/objects/KtRequest.h"
#include "chart/right/LastAveragePrice.h"
#include "formula/data/FormulaParamInfo.h"
#include "common/DateHelpers.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "common/settings/PublicData.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/HongKongDelay.h"
#include "host/StockProvider.h"
#include "chart/NegativeBlock.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Input.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CDrawRStockTick> g_registration("CDrawRStockTick");

constexpr std::int32_t kPageStyleFrame = 0x2;
constexpr int kTickCountAt = 16;
constexpr int kTicksAt = 20;
constexpr int kTrendTickCountAt = 152;
constexpr int kTrendTicksAt = 156;
constexpr int kTrendRecordAt = 40;
constexpr int kPushItemsAt = 20;
constexpr int kPushCountAt = 8;
constexpr int kPushTicksAt = 12;
constexpr int kQuoteOtherAt = 8;
constexpr int kQuoteRecordAt = 8 + QuoteOtherData::kSize;
constexpr char kExactTimeFlag = 'A';
constexpr std::uint8_t kKindCumulative = 3;

std::uint16_t ReadU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

const ColorProperty* Colour(const char* name)
{
    CPublicData* data = GetPublicData();
    return name && data ? data->FindColorEntry(name) : nullptr;
}

std::uint16_t Category(std::uint16_t market) { return market & 0xF000; }
std::uint16_t ExchangeMarket(std::uint16_t market) { return market & 0xFF00; }
bool IsFromLinePacket(std::uint16_t type) { return type == 0x0B08 || type == 0x0B09; }

// Prices of forex trades compare in hundreds, rounded half up.
std::int32_t Hundreds(std::int32_t price)
{
    std::int32_t q = price / 100;
    if (std::abs(price / 10 % 10) >= 5)
        q += price < 0 ? -1 : 1;
    return q;
}


std::string TickLongText(std::int32_t v, std::int32_t ref, std::int32_t div, int dec, std::uint16_t flags = 0)
{
    std::string out;
    FormatLongValue(v, ref, div, std::int16_t(dec), out, flags);
    return out;
}

std::string DoubleText(double v, std::int32_t ref, std::int32_t div, int dec, std::uint16_t flags = 0)
{
    std::string out;
    FormatDoubleValue(v, ref, div, std::int16_t(dec), out, flags);
    return out;
}

// The marker character of a prefixed value text, written over its first character.
void SetMarker(std::string& text, char mark)
{
    if (text.empty() || text == NoValueText())
        return;
    if (text[0] == '+' || text[0] == '-' || text[0] == ' ')
        text[0] = mark;
    else
        text.insert(text.begin(), mark);
}

// The name of an index line: at most 8 bytes of the name's two-byte form.
std::string IndexLineName(const StockUserInfo& info)
{
    std::string name = info.GetName();
    if (name.empty())
        name = info.key.codeText();
    std::size_t at = 0;
    int width = 0;
    while (at < name.size()) {
        std::size_t next = at + 1;
        while (next < name.size() && (std::uint8_t(name[next]) & 0xC0) == 0x80)
            ++next;
        const int w = std::uint8_t(name[at]) < 0x80 ? 1 : 2;
        if (width + w > 8)
            break;
        width += w;
        at = next;
    }
    return name.substr(0, at);
}

} // namespace

CDrawRStockTick::CDrawRStockTick(const plat::Rect& rect) : CDrawRTable(rect)
{
    AddStyle(kRTableHeaderRow);
    CPublicData* data = GetPublicData();
    if (!data || !data->TestStyleFlag(kPageStyleFrame))
        RemoveStyle(kRTableFrameTop);
    SetHelpID("[商品-右小图明]");
}

CDrawRStockTick::~CDrawRStockTick() = default;

void CDrawRStockTick::Serialize(plat::Archive& ar) { CDrawRTable::Serialize(ar); }

int CDrawRStockTick::BuildCells(PaneHost* view, int mode)
{
    if (mode == m_nMode)
        return 0;
    struct Column {
        const char* title;
        std::uint16_t flags;
        unsigned align;
        const char* value; // null: by the marker
    };
    static const char* const kVolume = "现手;总手;总持";
    static const Column kStock[] = {
        {"   时间", 0x8A00, plat::DT_LEFT, "日期/时间"}, {"价格", 0x0300, plat::DT_RIGHT, nullptr},
        {"    手数", 0x1A00, plat::DT_RIGHT, kVolume}};
    static const Column kShenzhen[] = {{"时间", 0x8A00, plat::DT_LEFT, "日期/时间"},
                                       {"价格", 0x0300, plat::DT_RIGHT, nullptr},
                                       {"    手", 0x1A00, plat::DT_RIGHT, kVolume},
                                       {"   笔", 0x8A00, plat::DT_RIGHT, nullptr}};
    static const Column kFutures[] = {
        {"时间  ", 0x8200, plat::DT_LEFT, "日期/时间"}, {"  价格  ", 0x0200, plat::DT_CENTER, nullptr},
        {"  现手 ", 0x1200, plat::DT_CENTER, nullptr}, {" 仓差 ", 0x8200, plat::DT_CENTER, nullptr},
        {"  开平", 0x8300, plat::DT_RIGHT, nullptr}};
    static const Column kForeign[] = {{"时间", 0x8300, plat::DT_LEFT, "日期/时间"},
                                      {"价格", 0x0A00, plat::DT_CENTER, nullptr},
                                      {"涨跌", 0x1A00, plat::DT_RIGHT, nullptr}};
    static const Column kForex[] = {{"时间", 0x8A00, plat::DT_LEFT, "日期/时间"},
                                    {"价格", 0x0A00, plat::DT_CENTER, nullptr},
                                    {"涨跌", 0x1A00, plat::DT_RIGHT, nullptr}};
    static const Column kIndex[] = {{"  名称", 0x8300, plat::DT_LEFT, "日期/时间"},
                                    {"价格", 0x0A00, plat::DT_CENTER, nullptr},
                                    {"  涨跌", 0x1A00, plat::DT_RIGHT, nullptr}};
    const Column* begin = nullptr;
    int n = 0;
    switch (mode) {
    case kModeStock: begin = kStock; n = 3; break;
    case kModeShenzhen: begin = kShenzhen; n = 4; break;
    case kModeFutures: begin = kFutures; n = 5; break;
    case kModeForeign: begin = kForeign; n = 3; break;
    case kModeForex: begin = kForex; n = 3; break;
    case kModeIndex: begin = kIndex; n = 3; break;
    default: return 0;
    }
    m_nMode = mode;
    const ColorProperty* title = Colour("右小图分笔图字段");
    CGridLineArray columns;
    for (int i = 0; i < n; ++i)
        columns.Add(GridLineInfo(0, begin[i].title, begin[i].flags, begin[i].align, title, Colour(begin[i].value)));
    CGridLineArray rows;
    rows.Add(GridLineInfo(0, "", 0, plat::DT_RIGHT, nullptr, nullptr));
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    FillCells(0, n, 1, 1, font, plat::PS_INSIDEFRAME, 1, 1, Colour("横线"), Colour("竖线"), columns, rows, view);
    return 1;
}

void CDrawRStockTick::ResetTicks()
{
    m_nDataRows = 0;
    m_nLastVolume = 0;
    m_nLastPrice = 0;
    m_nLotSize = 0;
    m_nLastCount = 0;
    m_nBidRef = m_nAskRef = 0;
    m_nLastMinute = 0;
    m_rowMinutes.clear();
    m_nLastTime = 0;
    m_nLastSecond = 0;
}

void CDrawRStockTick::UpdateData(const StockUserInfo* records, int count, PaneHost* view)
{
    CDrawRTable::UpdateData(records, count, view);
    StockUserInfo* stock = GetStock();
    if (!view || !stock)
        return;
    m_nPriceUnit = std::max(1, GetPriceUnit(&stock->key));
    m_nDecimals = std::int16_t(GetPriceDecimals(&stock->key));
    ResetTicks();
}

bool CDrawRStockTick::SetRect(const plat::Rect* rect, PaneHost* view)
{
    const bool done = CDrawRTable::SetRect(rect, view);
    ScrollToNewest(0);
    return done;
}

void CDrawRStockTick::ScrollToNewest(int extra)
{
    m_nFirstRow = std::clamp(m_nDataRows - m_nRowsPerBlock + extra, 0, std::max(0, m_nDataRows));
}

void CDrawRStockTick::Repaint(PaneCanvas* view)
{
    if (!view || !IsVisible())
        return;
    m_rectSaved = m_rect;
    view->InvalidateObject(this);
}

bool CDrawRStockTick::OnMouseWheel(std::uint32_t, short delta, int x, int y) { return WheelToKeys(delta, x, y); }

int CDrawRStockTick::OnToolKey(std::uint32_t key, std::uint32_t, std::uint32_t, PaneHost* view)
{
    if (m_cells.empty() || m_nDataRows <= 0)
        return 0;
    const int per = std::max(1, m_nRowsPerBlock);
    int row = m_nFirstRow;
    switch (key) {
    case plat::VK_UP:
        if (row > 0)
            --row;
        break;
    case plat::VK_DOWN:
        if (m_nDataRows >= row + per + 1)
            ++row;
        break;
    case plat::VK_LEFT:
        if (m_nBlocks >= 2)
            row = std::max(0, row - per);
        break;
    case plat::VK_RIGHT:
        if (m_nBlocks >= 2 && row + per < m_nDataRows)
            row += per;
        break;
    default:
        break;
    }
    if (row == m_nFirstRow)
        return 0;
    if (view)
        view->OnPaneEvent(m_rectSaved.left, m_rectSaved.top, m_rectSaved.right, m_rectSaved.bottom);
    SetFirstVisible(view, m_nFirstColumn, row);
    if (view)
        view->InvalidateObject(this);
    return 1;
}

std::uint8_t* CDrawRStockTick::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int,
                                              int, std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    // Outside index mode the list lives on the answers that the pane and the quote form cause.
    if (outLength)
        *outLength = 0;
    StockUserInfo* own = GetStock();
    PaneHost* view = GetView();
    if (!own || !IsStockMarketWord(own->key.market) || !view)
        return nullptr;
    CKtBaseMainFrame* provider = FrameOfView(view);
    if (!provider)
        return nullptr;
    // The codes of the index's market group.
    FormulaParamInfo query;
    query.second = std::int32_t(kCodeListMarket);
    query.market = own->key.market;
    std::memcpy(query.code, own->key.code, sizeof query.code);
    std::vector<StockUserInfo*> listed;
    int count = 0;
    ProviderEnumerateCodes(provider, &query, &count, &listed, nullptr);
    if (listed.empty())
        return nullptr;
    // Entry 0 is never asked; a Shenzhen index leaves the slots of entries 6-18 empty; at most
    // twenty codes, so the packet has no slot past the last one that can be filled.
    const bool shenzhen = (own->key.market & 0xFFF0) == 0x1200;
    const int codeSlots = std::min<int>(int(listed.size()), kIndexRequestCodes);
    m_request.assign(std::size_t(kRequestHeaderSize + 8 * codeSlots), 0);
    std::uint8_t* p = m_request.data();
    auto put16 = [](std::uint8_t* at, std::uint16_t v) {
        at[0] = std::uint8_t(v);
        at[1] = std::uint8_t(v >> 8);
    };
    put16(p + kRequestTypeAt, kIndexRequestType);
    p[kRequestSerialAt] = serial;
    const std::uint32_t owner = GetHandle();
    for (int i = 0; i < 4; ++i)
        p[kRequestOwnerAt + i] = std::uint8_t(owner >> (8 * i));
    own->key.toBytes(p + kRequestCodeAt);
    put16(p + kRequestCountAt, std::uint16_t(codeSlots));
    for (int j = 1; j < int(listed.size()) && j <= kIndexRequestCodes; ++j) {
        if (shenzhen && j >= 6 && j <= 18)
            continue;
        if (listed[std::size_t(j)])
            listed[std::size_t(j)]->key.toBytes(p + kRequestCodesAt + 8 * (j - 1));
    }
    if (stock)
        *stock = own;
    if (outLength)
        *outLength = int(m_request.size());
    return m_request.data();
}

bool CDrawRStockTick::AddTick(const StockTick& tick, int line, plat::Dc* dc, std::int32_t reference,
                              std::uint16_t packetType)
{
    StockUserInfo* stock = GetStock();
    if (!stock)
        return false;
    const CodeInfo& code = stock->key;
    const std::uint16_t market = code.market;
    const std::uint16_t category = Category(market);
    const bool hongKong = category == 0x2000;
    const bool linePacket = IsFromLinePacket(packetType);
    const char timeFlag = char(tick.count & 0xFF);

    if (linePacket && m_cVariant != 2)
        return false;
    if ((m_cVariant == 1 && tick.kind == kKindCumulative) || (m_cVariant == 2 && tick.kind == 0))
        return false;
    if (tick.price == 0)
        return false;
    if ((m_nMode == kModeStock || m_nMode == kModeShenzhen) && category != 0x5000 &&
        ExchangeMarket(market) != 0x2300 && tick.volume == 0)
        return false;

    std::int64_t when = 0;
    int seconds = 0;
    MarketDateTime parts;
    if (GetTimeOfMinuteIndex(&when, market, tick.minuteIndex, false)) {
        parts = MarketTimeToParts(when);
        seconds = parts.hour * 3600 + parts.minute * 60;
    } else {
        seconds = tick.minuteIndex * 60;
    }
    seconds += tick.second;
    const bool samePrice = m_nMode == kModeForex ? Hundreds(tick.price) == Hundreds(m_nLastPrice)
                                                 : tick.price == m_nLastPrice;
    if (seconds == m_nLastTime && samePrice)
        return false;
    m_nLastTime = seconds;
    m_nLastPrice = tick.price;

    if (!linePacket && !(hongKong && timeFlag != kExactTimeFlag)) {
        if (tick.minuteIndex == m_nLastMinute) {
            if (tick.second < m_nLastSecond)
                return false;
            m_nLastSecond = tick.second;
        } else if (tick.minuteIndex < m_nLastMinute) {
            return false;
        } else {
            m_nLastSecond = 0;
        }
    }
    m_nLotSize = GetHandUnitOfCode(&code, 0);
    if (m_nLotSize < 1)
        m_nLotSize = 1;

    if (m_nMode != kModeForex && category != 0x2000 && category != 0x5000 && !linePacket) {
        if (tick.volume == m_nLastVolume)
            return false;
        if (category == 0x1000 && tick.volume > m_nLastVolume &&
            tick.volume - m_nLastVolume < std::uint32_t(m_nLotSize))
            return false;
        if (tick.volume < m_nLastVolume) {
            m_nLastVolume = tick.volume;
            m_nLastCount = std::int32_t(tick.count);
            m_nBidRef = tick.bid;
            m_nAskRef = tick.ask;
            m_nLastPrice = tick.price;
            return false;
        }
    }

    const int row = line >= 0 ? line : m_nDataRows;
    const int held = m_nColumns > 0 ? int(m_cells.size()) / m_nColumns : 0;
    if (row >= held)
        AddRows(row - held + 1);
    if (line < 0)
        ++m_nDataRows;
    if (category == 0x5000 && packetType != 0 && m_nLastVolume == 0)
        m_nLastVolume = tick.volume;

    PaneHost* view = GetView();
    if (view && view->GetStockManager()) {
        const std::int32_t ref = reference != 0 ? reference : stock->preClose;
        char buffer[48];
        // Time.
        if (linePacket) {
            std::snprintf(buffer, sizeof buffer, " %02d", row + 1);
        } else if (!hongKong || timeFlag == kExactTimeFlag) {
            // Judged by the line above, not by the trade taken last: a line may be written in
            // place, and a line-number row above names no minute.
            const bool sameMinuteAbove = row > 0 && std::size_t(row - 1) < m_rowMinutes.size() &&
                                         m_rowMinutes[std::size_t(row - 1)] == tick.minuteIndex;
            if (sameMinuteAbove)
                std::snprintf(buffer, sizeof buffer, "%-3s.%02d", "", int(tick.second));
            else
                std::snprintf(buffer, sizeof buffer, "%02d:%02d", parts.hour, parts.minute);
        } else {
            const int minute = OffsetToMarketMinute(market, tick.minuteIndex, nullptr);
            // The flag is a letter; any other byte (a count where a flag belongs) would cut the
            // text's characters apart, so it shows as a blank.
            const bool printable = timeFlag > ' ' && timeFlag < 0x7F;
            std::snprintf(buffer, sizeof buffer, "%02d:%02d%c", minute / 60 % 24, minute % 60,
                          printable ? timeFlag : ' ');
        }
        SetCellText(0, row, buffer, dc);
        if (m_rowMinutes.size() <= std::size_t(row))
            m_rowMinutes.resize(std::size_t(row) + 1, kNoMinute);
        // A line-number line names no minute for the line below it.
        m_rowMinutes[std::size_t(row)] = linePacket ? kNoMinute : tick.minuteIndex;
        SetCellText(1, row, TickLongText(tick.price, ref, m_nPriceUnit, m_nDecimals), dc);
        if (m_nMode == kModeForeign || m_nMode == kModeForex) {
            const bool tooLow = IsInNegativeBlock(market) ? tick.price == 0 : tick.price < 1;
            std::string change = TickLongText(tick.price - ref, 0, m_nPriceUnit, m_nDecimals);
            const double magnitude = std::fabs(std::atof(change.c_str() + (change.empty() ? 0 : 1)));
            if (tooLow || magnitude < 0.0001)
                change = NoValueText();
            SetCellText(2, row, change, dc);
        } else {
            const std::uint32_t growth = tick.volume > m_nLastVolume ? tick.volume - m_nLastVolume : 0;
            std::string lots;
            if (hongKong || category == 0x5000 || linePacket) {
                if (growth <= 10000)
                    std::snprintf(buffer, sizeof buffer, " %u", growth);
                else
                    std::snprintf(buffer, sizeof buffer, " %.2f万", double(growth) / 10000.0);
                lots = buffer;
            } else if (category == 0x4000 && m_nLastVolume == 0) {
                lots = NoValueText();
            } else {
                lots = DoubleText(double(growth), 0, m_nLotSize, 0);
            }
            if (m_nBidRef == 0)
                m_nBidRef = tick.bid;
            if (m_nAskRef == 0)
                m_nAskRef = tick.ask;
            const char mark = tick.price <= m_nBidRef ? '-' : tick.price >= m_nAskRef ? '+' : ' ';
            SetMarker(lots, mark);
            SetCellText(2, row, lots, dc);
            if (m_nMode == kModeShenzhen) {
                std::string trades;
                if (m_cVariant == 2) {
                    trades = "　";
                } else {
                    const double n = tick.kind == kKindCumulative ? double(tick.count)
                                     : std::int64_t(tick.count) > m_nLastCount
                                         ? double(std::int64_t(tick.count) - m_nLastCount)
                                         : 0.0;
                    trades = DoubleText(n, 0, 1, 0);
                    SetMarker(trades, ' ');
                }
                SetCellText(3, row, trades, dc);
            } else if (m_nMode == kModeFutures) {
                const std::int64_t change = m_nLastCount == 0 ? 0 : std::int64_t(tick.count) - m_nLastCount;
                SetCellText(3, row, DoubleText(double(change), 0, 1, 0), dc);
                // The nature's flag is the active buy: a deal that did not take the bid (one at
                // the bid is a sell, and a buy that opens reads 多开仓, not 空开仓).
                const std::string nature =
                    GetTradeNatureText(int(growth), int(change), IsActiveBuyDeal(tick.price, tick.bid));
                SetCellText(4, row, " " + nature, dc);
            }
        }
    }
    m_nLastCount = std::int32_t(tick.count);
    m_nLastVolume = tick.volume;
    m_nBidRef = tick.bid;
    m_nAskRef = tick.ask;
    m_nLastPrice = tick.price;
    m_nLastMinute = tick.minuteIndex;
    return true;
}

bool CDrawRStockTick::UpdateIndexRow(const StockUserInfo* info, const IndexRealTimeRecord& rec, int line,
                                     plat::Dc* dc)
{
    if (!info || m_nColumns < 3)
        return false;
    const std::string name = IndexLineName(*info);
    int row = line;
    if (row < 0) {
        for (int i = 0; i < m_nDataRows; ++i) {
            std::string held;
            GetCellText(0, i, held);
            if (held == name) {
                row = i;
                break;
            }
        }
    }
    if (row < 0) {
        row = m_nDataRows;
        const int held = int(m_cells.size()) / m_nColumns;
        if (row >= held)
            AddRows(row - held + 1);
        ++m_nDataRows;
    }
    SetCellText(0, row, name, dc);
    SetCellText(1, row, TickLongText(rec.last, info->preClose, m_nPriceUnit, m_nDecimals), dc);
    const int unit = std::max(1, GetPriceUnit(&info->key));
    const int decimals = GetPriceDecimals(&info->key);
    std::string change = TickLongText(rec.last - info->preClose, 0, unit, decimals);
    const double magnitude = std::fabs(std::atof(change.c_str() + (change.empty() ? 0 : 1)));
    if (rec.last <= 0 || magnitude < 0.001)
        change = NoValueText();
    SetCellText(2, row, change, dc);
    if (m_nMode == kModeShenzhen)
        SetCellText(3, row, " ", dc);
    return true;
}

int CDrawRStockTick::TakeIndexItems(const std::uint8_t* p, int length, bool push)
{
    StockUserInfo* stock = GetStock();
    if (length < kRequestHeaderSize)
        return 0;
    const int count = std::int16_t(ReadU16(p + kRequestCountAt));
    const std::uint8_t* item = p + kRequestCodesAt;
    const std::uint8_t* end = p + length;
    int written = 0;
    for (int i = 0; i < count && end - item >= CodeInfo::kImageSize; ++i) {
        const CodeInfo code = CodeInfo::fromBytes(item);
        int size = 0;
        const std::uint8_t* next = NextRealTimeRecord(item, &code, &size, nullptr, 0);
        if (size <= 0 || end - item < size)
            break;
        IndexRealTimeRecord rec;
        const StockUserInfo* info = FindStockByCodeInfo(&code, false);
        const bool index = info && IsStockMarketWord(code.market) && !info->GetName().empty();
        const bool sameExchange = ExchangeMarket(code.market) == ExchangeMarket(stock->key.market);
        if (index && (!push || sameExchange) &&
            ReadIndexRealTime(p, length, int(item - p) + kQuoteRecordAt, rec) && (push || rec.last >= 1) &&
            UpdateIndexRow(info, rec, -1, nullptr))
            ++written;
        item = next;
    }
    return written;
}

void CDrawRStockTick::TakePushedQuote(const std::uint8_t* p, int length, PaneHost* view)
{
    StockUserInfo* stock = GetStock();
    const std::uint16_t category = Category(stock->key.market);
    const std::uint8_t* item = nullptr;
    if (FindReplyItem(p, length, &item, stock, nullptr) < 0 || !item)
        return;
    const int at = int(item - p);
    QuoteOtherData other;
    if (!ReadQuoteOtherData(p, length, at + kQuoteOtherAt, other))
        return;
    StockTick tick;
    tick.minuteIndex = std::int16_t(other.minuteIndex);
    tick.second = other.second;
    if (category == 0x1000) {
        StockRealTimeRecord rec;
        if (!ReadStockRealTime(p, length, at + kQuoteRecordAt, rec))
            return;
        tick.price = rec.last;
        tick.volume = rec.totalVolume;
        tick.bid = rec.bid[0].price;
        tick.ask = rec.ask[0].price;
        tick.count = other.tradeCount;
    } else if (category == 0x4000 || category == 0x5000) {
        FuturesRealTimeRecord rec;
        if (!ReadFuturesRealTime(p, length, at + kQuoteRecordAt, rec))
            return;
        tick.price = rec.last;
        tick.volume = std::uint32_t(rec.totalVolume);
        tick.bid = rec.bidPrice;
        tick.ask = rec.askPrice;
        tick.count = std::uint32_t(rec.openInterest);
    } else if (category == 0x8000) {
        ForexRealTimeRecord rec;
        if (!ReadForexRealTime(p, length, at + kQuoteRecordAt, rec))
            return;
        tick.price = rec.last;
        tick.bid = rec.buy;
        tick.ask = rec.sell;
    } else {
        return;
    }
    // Into a list that holds no trade yet the push brings its own deal, not the day's volume.
    if (m_nDataRows == 0 && m_nLastVolume == 0 && other.currentVolume != 0 && tick.volume > other.currentVolume)
        m_nLastVolume = tick.volume - other.currentVolume;
    if (m_nLastVolume < tick.volume || tick.volume == 0) {
        AddTick(tick, -1, nullptr, 0, kReplyQuotePush);
        m_nLastPrice = tick.price;
        if (view)
            view->RestartPageTimer(0);
    }
    ScrollToNewest(0);
    Repaint(view);
}

void CDrawRStockTick::TakePushedTicks(const std::uint8_t* p, int length)
{
    StockUserInfo* stock = GetStock();
    const std::uint16_t market = stock->key.market;
    const std::uint16_t category = Category(market);
    const int offset = FindReplyOffset(p, length, stock);
    if (offset < 0)
        return;
    const int at = kPushItemsAt + offset;
    const int count = WholeTickCount(p, length, at + kPushCountAt, at + kPushTicksAt);
    if (count < 1)
        return;
    const std::uint16_t type = ReadU16(p);
    m_nLotSize = std::max(1, GetHandUnitOfCode(&stock->key, 0));
    StockTick tick;
    ReadStockTick(p, length, at + kPushTicksAt, tick);
    m_nBidRef = tick.bid;
    m_nAskRef = tick.ask;
    const bool everyTick = category == 0x8000 || category == 0x5000 || category == 0x2000 ||
                           ExchangeMarket(market) == 0x2300;
    for (int i = 0; i < count; ++i) {
        if (!ReadStockTick(p, length, at + kPushTicksAt + i * StockTick::kSize, tick))
            break;
        if (everyTick ||
            (tick.volume != 0 && (tick.kind != kKindCumulative || std::int64_t(tick.count) > m_nLastCount)))
            AddTick(tick, -1, nullptr, 0, type);
    }
    if (!everyTick && m_cVariant == 2)
        m_nLastCount = std::int32_t(tick.count);
}

void CDrawRStockTick::TakeTickList(const std::uint8_t* p, int length, std::uint16_t type)
{
    StockUserInfo* stock = GetStock();
    const std::uint16_t market = stock->key.market;
    const std::uint16_t category = Category(market);
    const bool trend = type == 0x0305;
    const int itemsAt = trend ? kTrendTicksAt : kTicksAt;
    int count = WholeTickCount(p, length, trend ? kTrendTickCountAt : kTickCountAt, itemsAt);
    int first = 0;
    if (trend && count > kTrendTicks) {
        first = count - kTrendTicks;
    }
    if (trend && length >= kTrendRecordAt + StockRealTimeRecord::kSize)
        m_nLotSize = GetHandUnitOfQuote(&stock->key, p + kTrendRecordAt, StockRealTimeRecord::kSize);
    else
        m_nLotSize = GetHandUnitOfCode(&stock->key, 0);
    m_nLastVolume = 0;
    m_nLastCount = 0;
    m_nLastPrice = 0;
    m_nDataRows = 0;
    m_nLastMinute = -1;
    m_rowMinutes.clear();
    StockTick tick;
    // A list cut to its newest ticks counts its first row from the trade before it, not from
    // the day's start.
    if (first > 0 && ReadStockTick(p, length, itemsAt + (first - 1) * StockTick::kSize, tick)) {
        m_nLastVolume = tick.volume;
        m_nLastCount = std::int32_t(tick.count);
    }
    if (count > 0 && ReadStockTick(p, length, itemsAt + first * StockTick::kSize, tick)) {
        m_nBidRef = tick.bid;
        m_nAskRef = tick.ask;
    }
    const bool zeroTaken = category == 0x8000 || category == 0x5000 || ExchangeMarket(market) == 0x2300;
    for (int i = first; i < count; ++i) {
        if (!ReadStockTick(p, length, itemsAt + i * StockTick::kSize, tick))
            break;
        if (tick.volume == 0 && !zeroTaken)
            continue;
        AddTick(tick, -1, nullptr, 0, type);
    }
    ScrollToNewest(1);
}

void CDrawRStockTick::TakeHistoryTicks(const std::uint8_t* p, int length)
{
    StockUserInfo* stock = GetStock();
    const std::uint16_t category = Category(stock->key.market);
    const int count = WholeTickCount(p, length, kTickCountAt, kTicksAt);
    m_nDataRows = 0;
    m_nLastMinute = -1;
    m_rowMinutes.clear();
    m_nLastTime = -1;
    m_nLastSecond = 0;
    m_nLastPrice = 0;
    if (count < 1) {
        m_nLastVolume = 0;
        return;
    }
    StockTick firstTick;
    StockTick lastTick;
    ReadStockTick(p, length, kTicksAt, firstTick);
    ReadStockTick(p, length, kTicksAt + (count - 1) * StockTick::kSize, lastTick);
    m_nLastVolume = lastTick.volume != 0 ? firstTick.volume : 0;
    m_nBidRef = firstTick.bid;
    m_nAskRef = firstTick.ask;
    m_nLastCount = std::int32_t(firstTick.count);
    const std::int32_t reference = HistoryPreClose();
    StockTick tick;
    for (int i = 0; i < count; ++i) {
        if (!ReadStockTick(p, length, kTicksAt + i * StockTick::kSize, tick))
            break;
        if (category == 0x8000 || tick.volume != 0)
            AddTick(tick, -1, nullptr, reference, 0x0604);
    }
}

void CDrawRStockTick::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    StockUserInfo* stock = GetStock();
    if (!p || !stock || length < kRequestHeaderSize || !IsCurrentReply(p, length))
        return;
    const bool history = HasStyle(kRTableHistory) != 0;
    const std::uint16_t category = Category(stock->key.market);
    const bool delayedHongKong = IsDelayedHongKongMarket(stock->key.market);
    if (IsReplyType(p, length, 0)) {
        if (history || category == 0x2000)
            return;
        if (IsStockMarketWord(stock->key.market)) {
            if (TakeIndexItems(p, length, true) > 0)
                Repaint(view);
            return;
        }
        TakePushedQuote(p, length, view);
        return;
    }
    if (IsInitReply(p, length)) {
        if (history || delayedHongKong || (category == 0x1000 && m_cVariant != 2))
            return;
        TakePushedTicks(p, length);
        ScrollToNewest(0);
        Repaint(view);
        return;
    }
    if (!IsOwnReply(p, length) || !IsReplyForStock(p, length, stock))
        return;
    const std::uint16_t type = ReadU16(p);
    switch (type) {
    case 0x0201: {
        if (history || !IsStockMarketWord(stock->key.market))
            return;
        // The lines are counted afresh for the pass and kept when none resulted.
        const int kept = m_nDataRows;
        m_nDataRows = 0;
        if (TakeIndexItems(p, length, false) == 0)
            m_nDataRows = kept;
        break;
    }
    case 0x0601:
    case 0x0603:
    case 0x0B08:
    case 0x0305:
        if (history || delayedHongKong)
            return;
        TakeTickList(p, length, type);
        break;
    case 0x0604:
        if (!history)
            return;
        TakeHistoryTicks(p, length);
        break;
    default:
        return;
    }
    if (m_nDataRows - m_nFirstRow > m_nRowsPerBlock) {
        m_nFirstRow = std::max(0, m_nDataRows - m_nRowsPerBlock);
        m_nCurRow = m_nFirstRow;
        m_nCurColumn = 0;
    }
    Repaint(view);
}
