#include "chart/right/DrawRFuturesForm.h"

#include "chart/right/RightViewLinks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "chart/NegativeBlock.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtRequest.h"
#include "chart/right/LastAveragePrice.h"
#include "chart/right/RightTableText.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "host/StockProvider.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/PaintConstants.h"
#include "host/PaneHost.h"

using righttext::Colour;
using righttext::CountText;
using righttext::VolumeText;
using righttext::DoubleText;
using righttext::LongText;
using righttext::ReadI32;
using righttext::ReadU16;

namespace {

using namespace quote_answer;

plat::ClassRegistration<CKtBase, CDrawRFuturesForm> g_registration("CDrawRFuturesForm");

constexpr std::int32_t kPageStyleFrame = 0x2;
constexpr const char* kVolumeColour = "现手;总手;总持";

// Offsets of the answers the form reads.
constexpr int kBookItemSize = 8 + DepthBookRecord::kSize;
constexpr int kBookItemsAt = 20;
constexpr int kBookAnswerAt = 28;

// The cells the values go to; the rows of the built layout, -1 where it has none.
enum Field {
    kAsk, kBid, kLast, kChange, kChangePct, kCurrent, kTotal, kInterest, kRatio, kOutside,
    kAskVolume, kBidVolume, kOpen, kHigh, kLow, kPreClose, kAverage, kInterestDiff, kDiff, kInside,
    kDepthAsk, kDepthBid = kDepthAsk + 5, kDepthAskVolume = kDepthBid + 5, kDepthBidVolume = kDepthAskVolume + 5,
    kFieldCount = kDepthBidVolume + 5
};

} // namespace

CDrawRFuturesForm::CDrawRFuturesForm(const plat::Rect& rect) : CDrawRTable(rect)
{
    AddStyle(kRTableRowTitles | kRTableExplicitRows);
    RemoveStyle(kRTableFrameLeft | kRTableFrameRight);
    CPublicData* data = GetPublicData();
    if (data && data->TestStyleFlag(kPageStyleFrame))
        AddStyle(kRTableFrameBottom | kRTableFrameTop);
    SetHelpID("[期货-右小图基本信息]");
    m_fieldRows.assign(std::size_t(kFieldCount), -1);
}

CDrawRFuturesForm::~CDrawRFuturesForm() = default;

void CDrawRFuturesForm::Serialize(plat::Archive& ar) { CDrawRTable::Serialize(ar); }

bool CDrawRFuturesForm::IsDepthMarket(std::uint16_t market)
{
    const std::uint16_t bourse = market & 0xFFF0;
    return bourse == 0x4400 || bourse == 0x4900 || bourse == 0x5900;
}

bool CDrawRFuturesForm::IsThreeLevelMarket(std::uint16_t market) { return (market & 0xFFF0) == 0x4900; }

bool CDrawRFuturesForm::IsReducedMarket(std::uint16_t market) { return (market & 0xFF00) == 0x5100; }

bool CDrawRFuturesForm::IsSettlementPriced(std::uint16_t market)
{
    return (market & 0xF000) == 0x4000 || IsSettlementMarket(market);
}

int CDrawRFuturesForm::RowOf(const std::string& title) const
{
    for (int i = 0; i < m_rows.GetSize(); ++i)
        if (m_rows.GetAt(i)->title == title)
            return i;
    return -1;
}

void CDrawRFuturesForm::BuildCells(PaneHost* view, const StockUserInfo* stock)
{
    const std::uint16_t market = stock ? stock->key.market : 0;
    const bool depth = IsDepthMarket(market);
    const bool five = depth && !IsThreeLevelMarket(market);
    const bool reduced = IsReducedMarket(market);
    const ColorProperty* fixed = Colour("固定文本");
    const ColorProperty* across = Colour("横线");
    const ColorProperty* down = Colour("竖线");
    m_fieldRows.assign(std::size_t(kFieldCount), -1);
    CGridLineArray rows;
    auto add = [&](const char* title, std::uint16_t flags, int field, bool sep = false,
                   std::uint16_t format = plat::DT_RIGHT, const char* colour = nullptr) {
        GridLineInfo row(0, title, flags, format, fixed, Colour(colour));
        if (sep)
            row.SetSeparatorPen(across, down);
        if (field >= 0)
            m_fieldRows[std::size_t(field)] = rows.GetSize();
        rows.Add(row);
    };
    // A line under the last row so far.
    auto separate = [&]() {
        if (rows.IsEmpty())
            return;
        rows.GetAt(rows.GetSize() - 1)->SetSeparatorPen(across, down);
    };
    if (!depth && !reduced) {
        add("卖出", 0x0A00, kAsk);
        add("买入", 0x0A00, kBid, true);
    }
    add("最新", 0x0A00, kLast);
    add("涨跌", 0x2A00, kChange);
    add("涨幅", 0x2A00, kChangePct);
    add("现手", 0x0A20, kCurrent);
    add("总手", 0x0A20, kTotal);
    if (!reduced) {
        add("总持", 0x0A20, kInterest);
        add("委比", 0x0A00, kRatio);
        add("外盘", 0x0A40, kOutside);
    }
    static const char* const kAskTitles[5] = {"卖①", "卖②", "卖③", "卖④", "卖⑤"};
    static const char* const kBidTitles[5] = {"买①", "买②", "买③", "买④", "买⑤"};
    const int levels = five ? 5 : 3;
    if (depth) {
        separate();
        for (int level = levels; level >= 1; --level)
            add(kAskTitles[level - 1], level == 1 ? 0x0A00 : 0x0A10, kDepthAsk + level - 1, level == 1);
        for (int level = 1; level <= levels; ++level)
            add(kBidTitles[level - 1], level == 5 ? 0x0A00 : 0x0A10, kDepthBid + level - 1);
    }
    if (!depth && !reduced) {
        add("", 0x0A00, kAskVolume, false, plat::DT_CENTER);
        add("", 0x0A00, kBidVolume, true, plat::DT_CENTER);
    }
    add(" 开盘", 0x0A00, kOpen);
    add(" 最高", 0x0A00, kHigh);
    add(" 最低", 0x0A00, kLow);
    add(" 昨收", 0x0A00, kPreClose);
    add(" 均价", 0x0A00, kAverage);
    if (!reduced) {
        add(" 持仓差", 0x0A20, kInterestDiff);
        add(" 委差", 0x8A00, kDiff);
        add(" 内盘", 0x0A80, kInside);
    }
    if (depth) {
        separate();
        // The volumes beside the levels, in the order of the levels on the left.
        for (int level = levels; level >= 1; --level)
            add("", 0x0A00, kDepthAskVolume + level - 1, level == 1, plat::DT_RIGHT, kVolumeColour);
        for (int level = 1; level <= levels; ++level)
            add("", 0x0A00, kDepthBidVolume + level - 1, false, plat::DT_RIGHT, kVolumeColour);
    }
    separate();

    CGridLineArray columns;
    columns.Add(GridLineInfo(0, "1234.7890", 0x0300, plat::DT_CENTER, fixed, nullptr));
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    const int count = rows.GetSize();
    m_nDataRows = count;
    FillCells(0, 1, count / 2, 2, font, plat::PS_INSIDEFRAME, 1, 1, across, down, columns, rows, view);
    m_nDataRows = count;
    m_wBuiltMarket = market;
}

std::uint8_t* CDrawRFuturesForm::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength,
                                                int type, int reserved, std::vector<std::uint8_t*>* buffers,
                                                std::vector<std::uint16_t>* lengths)
{
    std::uint8_t* packet = CDrawRTable::GetRequestData(stock, serial, outLength, type, reserved, buffers, lengths);
    StockUserInfo* own = GetStock();
    if (!packet || !own || !IsDepthMarket(own->key.market) || !buffers || !lengths)
        return packet;
    // The book of a depth market goes with it, as a request of its own.
    m_depthRequest.assign(packet, packet + kRequestSize);
    m_depthRequest[kRequestTypeAt] = std::uint8_t(kDepthRequestType);
    m_depthRequest[kRequestTypeAt + 1] = std::uint8_t(kDepthRequestType >> 8);
    buffers->push_back(m_depthRequest.data());
    lengths->push_back(std::uint16_t(m_depthRequest.size()));
    return packet;
}

void CDrawRFuturesForm::ApplyQuote(FuturesRealTimeRecord& rec, const QuoteOtherData& other, plat::Dc* dc,
                                   std::int32_t reference)
{
    PaneHost* view = GetView();
    StockUserInfo* stock = GetStock();
    if (!view || !view->GetStockManager() || !stock)
        return;
    const CodeInfo& code = stock->key;
    const std::uint16_t market = code.market;
    const int P = GetPriceUnit(&code);
    const int D = GetPriceDecimals(&code);
    const int H = std::max(1, GetHandUnitOfCode(&code, rec.lotSize));
    const bool settlement = IsSettlementPriced(market);
    std::int32_t R = reference != 0 ? reference : stock->preClose;
    if (reference == 0 && settlement && rec.preSettlement > 0)
        R = rec.preSettlement;
    const bool negative = IsInNegativeBlock(market);
    const std::string none = NoValueText();
    auto put = [&](int field, const std::string& text) {
        const int row = m_fieldRows[std::size_t(field)];
        if (row >= 0)
            SetCellText(0, row, text, dc);
    };
    auto price = [&](std::int32_t v) { return LongText(v, R, P, D); };

    put(kAsk, price(rec.askPrice));
    put(kBid, price(rec.bidPrice));
    put(kLast, price(rec.last));
    const bool withChange = (rec.last > 0 && rec.preSettlement > 0) || (negative && rec.last != 0 && rec.preSettlement != 0);
    put(kChange, withChange ? LongText(std::int32_t(std::int64_t(rec.last) - rec.preSettlement), 0, P, D) : none);
    const bool withPercent = R != 0 && (rec.last > 0 || (negative && rec.last != 0));
    put(kChangePct, withPercent ? DoubleText((double(rec.last) - R) * 100.0 / std::fabs(double(R)), 0, 1, 2, kFmtPercent)
                                : none);
    put(kCurrent, VolumeText(other.currentVolume, H));
    put(kTotal, VolumeText(std::uint32_t(rec.totalVolume), H));
    put(kInterest, CountText(rec.openInterest, H));
    const std::int64_t B = rec.bidVolume;
    const std::int64_t A = rec.askVolume;
    put(kRatio, B != A && B + A != 0 ? LongText(std::int32_t((B - A) * 10000 / (B + A)), 0, 100, 2, kFmtPercent) : none);
    put(kOutside, VolumeText(other.outsideVolume, H));
    put(kAskVolume, CountText(rec.askVolume, H));
    put(kBidVolume, CountText(rec.bidVolume, H));
    put(kOpen, price(rec.open));
    put(kHigh, price(rec.high));
    put(kLow, price(rec.low));
    if (settlement && rec.preSettlement != 0)
        put(kPreClose, price(rec.preSettlement));
    else
        put(kPreClose, LongText(stock->preClose, stock->preClose, P, D));
    // Without an average of its own the record takes the intraday page's.
    if (rec.averagePrice == 0)
        rec.averagePrice = std::int32_t(LastAveragePrice());
    put(kAverage, price(rec.averagePrice));
    put(kInterestDiff, LongText(std::int32_t(std::int64_t(rec.openInterest) - rec.preOpenInterest), 0, 1, 0));
    put(kDiff, CountText(std::int32_t(B - A), H));
    put(kInside, VolumeText(other.insideVolume, H));
    // Level 1 of a depth market comes with the quote.
    put(kDepthAsk, price(rec.askPrice));
    put(kDepthBid, price(rec.bidPrice));
    put(kDepthAskVolume, CountText(rec.askVolume, H));
    put(kDepthBidVolume, CountText(rec.bidVolume, H));
}

void CDrawRFuturesForm::ApplyDepth(const DepthBookRecord& book, plat::Dc* dc)
{
    StockUserInfo* stock = GetStock();
    if (!stock || !IsDepthMarket(stock->key.market) || !GetView() || !GetView()->GetStockManager())
        return;
    const CodeInfo& code = stock->key;
    const int P = GetPriceUnit(&code);
    const int D = GetPriceDecimals(&code);
    const int H = std::max(1, GetHandUnitOfCode(&code, 0));
    const int levels = IsThreeLevelMarket(code.market) ? 3 : 5;
    for (int level = 2; level <= levels; ++level) {
        const int i = level - 1;
        auto put = [&](int field, const std::string& text) {
            const int row = m_fieldRows[std::size_t(field + i)];
            if (row >= 0)
                SetCellText(0, row, text, dc);
        };
        put(kDepthAsk, LongText(book.ask[i].price, stock->preClose, P, D));
        put(kDepthBid, LongText(book.bid[i].price, stock->preClose, P, D));
        put(kDepthAskVolume, VolumeText(book.ask[i].volume, H));
        put(kDepthBidVolume, VolumeText(book.bid[i].volume, H));
    }
}

void CDrawRFuturesForm::Repaint(PaneCanvas* view)
{
    if (!view)
        return;
    m_rectSaved = m_rect;
    view->InvalidateObject(this);
}

bool ReadFuturesQuoteAnswer(CDrawRTable& table, const std::uint8_t* p, int length, PaneHost* view,
                            FuturesRealTimeRecord& rec, QuoteOtherData& other, std::int32_t* historyPreClose)
{
    if (historyPreClose)
        *historyPreClose = 0;
    StockUserInfo* stock = table.GetStock();
    if (!p || !stock || length < kRequestHeaderSize)
        return false;
    const std::uint16_t type = ReadU16(p);
    const bool historyAnswer = type == 0x0304 || type == 0x0309;
    // A table in history style takes only the history answers, a live one never them.
    if ((table.HasStyle(kRTableHistory) != 0) != historyAnswer)
        return false;
    if (IsReplyType(p, length, 0)) {
        const std::uint8_t* item = nullptr;
        if (table.FindReplyItem(p, length, &item, stock, nullptr) < 0 || !item)
            return false;
        const int at = int(item - p);
        return ReadQuoteOtherData(p, length, at + kItemOtherAt, other) &&
               ReadFuturesRealTime(p, length, at + kItemRecordAt, rec);
    }
    if (!table.IsReplyForStock(p, length, stock))
        return false;
    switch (type) {
    case 0x0201: {
        if (ReadU16(p + 16) < 1 || length < kListItemAt + 8)
            return false;
        const CodeInfo code = CodeInfo::fromBytes(p + kListItemAt);
        if (RealTimeRecordSize(&code) != FuturesRealTimeRecord::kSize)
            return false;
        return ReadQuoteOtherData(p, length, kListItemAt + kItemOtherAt, other) &&
               ReadFuturesRealTime(p, length, kListItemAt + kItemRecordAt, rec);
    }
    case 0x0301:
    case 0x0E06:
        return ReadTrendOtherData(p, length, other) && ReadFuturesRealTime(p, length, kTrendRecordAt, rec);
    case 0x0305:
        return ReadQuoteOtherData(p, length, kTickOtherAt, other) && ReadFuturesRealTime(p, length, kTickRecordAt, rec);
    case 0x0304:
    case 0x0309: {
        if (length < kHistoryMinuteAt + 2)
            return false;
        // The day must be the one the intraday page beside shows.
        const std::int32_t date = ReadI32(p + kHistoryDateAt);
        if (!IsShownHistoryDay(view, date))
            return false;
        if (!ReadFuturesRealTime(p, length, kHistoryRecordAt, rec))
            return false;
        other = QuoteOtherData{};
        other.minuteIndex = LastCountedMinute(ReadU16(p + kHistoryMinuteAt));
        const std::int32_t preClose = ReadI32(p + kHistoryPreCloseAt);
        HistoryPreClose() = preClose;
        if (historyPreClose)
            *historyPreClose = preClose;
        return true;
    }
    default:
        return false;
    }
}

void CDrawRFuturesForm::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    StockUserInfo* stock = GetStock();
    if (!p || !stock || length < kRequestHeaderSize || !IsCurrentReply(p, length))
        return;
    const std::uint16_t type = ReadU16(p);
    const bool history = HasStyle(kRTableHistory) != 0;
    if (type == 0x0A0A) {
        if (history)
            return;
        // Whole items only: the count is checked against the bytes there.
        const int count = ReadU16(p + 16);
        for (int i = 0; i < count; ++i) {
            const int at = kBookItemsAt + i * kBookItemSize;
            if (at + kBookItemSize > length)
                break;
            if (CodeInfo::fromBytes(p + at) != stock->key)
                continue;
            DepthBookRecord book;
            if (ReadDepthBook(p, length, at + 8, book))
                ApplyDepth(book, nullptr);
            break;
        }
    } else if (type == kDepthRequestType) {
        DepthBookRecord book;
        if (history || !IsReplyForStock(p, length, stock) || ReadU16(p + 16) < 1 ||
            !ReadDepthBook(p, length, kBookAnswerAt, book))
            return;
        ApplyDepth(book, nullptr);
    } else {
        FuturesRealTimeRecord rec;
        QuoteOtherData other;
        if (!ReadFuturesQuoteAnswer(*this, p, length, view, rec, other, nullptr))
            return;
        ApplyQuote(rec, other, nullptr);
    }
    Repaint(view);
}
