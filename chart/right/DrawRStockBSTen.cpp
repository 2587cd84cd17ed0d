#include "chart/right/DrawRStockBSTen.h"

#include "chart/right/RightViewLinks.h"

#include <string>

#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtRequest.h"
#include "chart/right/LastAveragePrice.h"
#include "chart/right/DrawRStockForm.h"
#include "chart/right/RightTableText.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "host/StockProvider.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/PaintConstants.h"
#include "host/PaneHost.h"

namespace {

using namespace quote_answer;

plat::ClassRegistration<CKtBase, CDrawRStockBSTen> g_bookRegistration("CDrawRStockBSTen");

constexpr std::int32_t kBookStyleNoSeparators = 0x10;
constexpr int kBookItemsAt = 20;
constexpr int kBookDeepAt = 8;  // the deep levels after the item's code

} // namespace

CDrawRStockBSTen::CDrawRStockBSTen(const plat::Rect& rect, int kind) : CDrawRTable(rect), m_nKind(kind)
{
    CDrawRStockForm::ApplyFormStyle(*this);
    SetHelpID("[商品-右小图基本信息]");
}

CDrawRStockBSTen::~CDrawRStockBSTen() = default;

void CDrawRStockBSTen::Serialize(plat::Archive& ar) { CDrawRTable::Serialize(ar); }

void CDrawRStockBSTen::BuildCells(PaneHost* view)
{
    static const char* const kNumerals[10] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    const ColorProperty* fixed = righttext::Colour("固定文本");
    const ColorProperty* across = righttext::Colour("横线");
    const ColorProperty* down = righttext::Colour("竖线");
    CPublicData* data = GetPublicData();
    const bool separators = !(data && data->TestStyleFlag(kBookStyleNoSeparators));
    CGridLineArray columns;
    columns.Add(GridLineInfo(40, "价格", 0x8800, plat::DT_CENTER, fixed, nullptr));
    columns.Add(GridLineInfo(0, "涨跌", 0x8A00, plat::DT_CENTER, fixed, nullptr));
    CGridLineArray rows;
    auto add = [&](const char* side, int level) {
        GridLineInfo row(0, std::string(side) + kNumerals[level - 1], 0x4A00, plat::DT_RIGHT, fixed, nullptr);
        // Lines under 卖一 and under 买十.
        const bool under = (std::string(side) == "卖" && level == 1) || (std::string(side) == "买" && level == 10);
        if (separators && under)
            row.SetSeparatorPen(across, down);
        rows.Add(row);
    };
    for (int level = 10; level >= 1; --level)
        add("卖", level);
    for (int level = 1; level <= 10; ++level)
        add("买", level);
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    m_nDataRows = kLines;
    FillCells(0, 2, kLines, 1, font, plat::PS_INSIDEFRAME, 1, 1, across, down, columns, rows, view);
    m_nDataRows = kLines;
}

void CDrawRStockBSTen::HandleMainStock(const std::uint8_t* p, int length, plat::Dc* dc)
{
    StockUserInfo* stock = GetStock();
    PaneHost* view = GetView();
    if (!p || !stock || !view || !view->GetStockManager() || length < kBookItemsAt)
        return;
    const std::int32_t R = stock->preClose;
    const int P = GetPriceUnit(&stock->key);
    const int D = GetPriceDecimals(&stock->key);
    const std::int32_t count = righttext::ReadI32(p + 16);
    for (std::int32_t i = 0; i < count; ++i) {
        const int at = kBookItemsAt + i * kItemSize;
        // Only whole items inside the packet.
        if (at + kItemSize > length)
            break;
        if (CodeInfo::fromBytes(p + at) != stock->key)
            continue;
        const std::uint8_t* deep = p + at + kBookDeepAt;
        for (int level = 0; level < 5; ++level) {
            const std::int32_t bidPrice = righttext::ReadI32(deep + 8 * level);
            const std::uint32_t bidVolume = std::uint32_t(righttext::ReadI32(deep + 8 * level + 4));
            const std::int32_t askPrice = righttext::ReadI32(deep + 40 + 8 * level);
            const std::uint32_t askVolume = std::uint32_t(righttext::ReadI32(deep + 40 + 8 * level + 4));
            // Ask 6..10 on lines 4..0, bid 6..10 on lines 15..19; deep volumes in hundreds.
            SetCellText(0, 4 - level, righttext::LongText(askPrice, R, P, D), dc);
            SetCellText(1, 4 - level, righttext::DoubleText(double(askVolume), 0, 100, 0), dc);
            SetCellText(0, 15 + level, righttext::LongText(bidPrice, R, P, D), dc);
            SetCellText(1, 15 + level, righttext::DoubleText(double(bidVolume), 0, 100, 0), dc);
        }
    }
}

void CDrawRStockBSTen::HandleMainStockBase(const StockRealTimeRecord& rec, const QuoteOtherData&, plat::Dc* dc,
                                           std::int32_t reference)
{
    StockUserInfo* stock = GetStock();
    PaneHost* view = GetView();
    if (!stock || !view || !view->GetStockManager())
        return;
    const std::int32_t R = reference > 0 ? reference : stock->preClose;
    const int P = GetPriceUnit(&stock->key);
    const int D = GetPriceDecimals(&stock->key);
    int H = GetHandUnitOfCode(&stock->key, rec.lot);
    if (H < 1)
        H = 100;
    for (int level = 0; level < 5; ++level) {
        // Ask 5..1 on lines 5..9, bid 1..5 on lines 10..14.
        SetCellText(0, 9 - level, righttext::LongText(rec.ask[level].price, R, P, D), dc);
        SetCellText(1, 9 - level, righttext::DoubleText(double(rec.ask[level].volume), 0, H, 0), dc);
        SetCellText(0, 10 + level, righttext::LongText(rec.bid[level].price, R, P, D), dc);
        SetCellText(1, 10 + level, righttext::DoubleText(double(rec.bid[level].volume), 0, H, 0), dc);
    }
}

std::uint8_t* CDrawRStockBSTen::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                               int reserved, std::vector<std::uint8_t*>* buffers,
                                               std::vector<std::uint16_t>* lengths)
{
    std::uint8_t* packet = CDrawRTable::GetRequestData(stock, serial, outLength, type, reserved, buffers, lengths);
    if (!packet)
        return nullptr;
    // The answer's request goes on the caller's list; the push registration is returned.
    m_levelRequest.assign(packet, packet + kRequestSize);
    m_levelRequest[kRequestTypeAt] = std::uint8_t(kTenLevelAnswer);
    m_levelRequest[kRequestTypeAt + 1] = std::uint8_t(kTenLevelAnswer >> 8);
    if (buffers && lengths) {
        buffers->push_back(m_levelRequest.data());
        lengths->push_back(std::uint16_t(m_levelRequest.size()));
    }
    packet[kRequestTypeAt] = std::uint8_t(kTenLevelPush);
    packet[kRequestTypeAt + 1] = std::uint8_t(kTenLevelPush >> 8);
    return packet;
}

void CDrawRStockBSTen::Repaint(PaneCanvas* view)
{
    if (!view)
        return;
    m_rectSaved = m_rect;
    view->InvalidateObject(this);
}

bool ReadStockQuoteAnswer(CDrawRTable& table, const std::uint8_t* p, int length, PaneHost* view,
                          StockRealTimeRecord& rec, QuoteOtherData& other, std::int32_t* reference)
{
    *reference = 0;
    StockUserInfo* stock = table.GetStock();
    if (!p || !stock || length < kRequestHeaderSize)
        return false;
    const bool history = table.HasStyle(kRTableHistory) != 0;
    const std::uint16_t type = righttext::ReadU16(p);
    if (IsReplyType(p, length, 0)) {
        const std::uint8_t* item = nullptr;
        if (history || table.FindReplyItem(p, length, &item, stock, nullptr) < 0 || !item)
            return false;
        const int at = int(item - p);
        return ReadQuoteOtherData(p, length, at + kItemOtherAt, other) &&
               ReadStockRealTime(p, length, at + kItemRecordAt, rec);
    }
    if (!table.IsReplyForStock(p, length, stock))
        return false;
    switch (type) {
    case 0x0201:
        return !history && std::int16_t(righttext::ReadU16(p + 16)) >= 1 &&
               ReadQuoteOtherData(p, length, kListItemAt + kItemOtherAt, other) &&
               ReadStockRealTime(p, length, kListItemAt + kItemRecordAt, rec);
    case 0x0301:
    case 0x0E06:
        return !history && ReadTrendOtherData(p, length, other) && ReadStockRealTime(p, length, kTrendRecordAt, rec);
    case 0x0305:
        return !history && ReadQuoteOtherData(p, length, kTickOtherAt, other) &&
               ReadStockRealTime(p, length, kTickRecordAt, rec);
    case 0x0304:
    case 0x0309: {
        if (!history || length < kHistoryMinuteAt + 2)
            return false;
        const std::int32_t date = righttext::ReadI32(p + kHistoryDateAt);
        if (!IsShownHistoryDay(view, date))
            return false;
        if (!ReadStockRealTime(p, length, kHistoryRecordAt, rec))
            return false;
        other = QuoteOtherData{};
        other.minuteIndex = LastCountedMinute(righttext::ReadU16(p + kHistoryMinuteAt));
        *reference = righttext::ReadI32(p + kHistoryPreCloseAt);
        HistoryPreClose() = *reference;
        return true;
    }
    default:
        return false;
    }
}

void CDrawRStockBSTen::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    if (!p || !GetStock() || length < kRequestHeaderSize || !IsCurrentReply(p, length))
        return;
    const std::uint16_t type = righttext::ReadU16(p);
    if (type == kTenLevelAnswer || type == kTenLevelPush) {
        HandleMainStock(p, length, nullptr);
        Repaint(view);
        return;
    }
    StockRealTimeRecord rec;
    QuoteOtherData other;
    std::int32_t reference = 0;
    if (!ReadStockQuoteAnswer(*this, p, length, view, rec, other, &reference))
        return;
    HandleMainStockBase(rec, other, nullptr, reference);
    // A push repaints only a visible book.
    if (!IsReplyType(p, length, 0) || IsVisible())
        Repaint(view);
}
