#include "chart/right/DrawRForeignForm.h"

#include "chart/objects/KtRequest.h"
#include "chart/right/RightTableText.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "host/StockProvider.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/PaintConstants.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CDrawRForeignForm> g_foreignRegistration("CDrawRForeignForm");

constexpr std::int32_t kForeignStyleFrame = 0x2;
constexpr int kForeignItemOtherAt = 8;
constexpr int kForeignItemRecordAt = 8 + QuoteOtherData::kSize;
constexpr int kForeignListItemAt = 20;
constexpr int kForeignTrendOtherAt = 20;
constexpr int kForeignTrendRecordAt = 44;
constexpr int kForeignTickOtherAt = 16;
constexpr int kForeignTickRecordAt = 40;

} // namespace

CDrawRForeignForm::CDrawRForeignForm(const plat::Rect& rect) : CDrawRStockForm(rect, kKindForex)
{
    AddStyle(kRTableFrameTop);
    CPublicData* data = GetPublicData();
    if (data && data->TestStyleFlag(kForeignStyleFrame))
        AddStyle(kRTableFrameBottom);
    RemoveStyle(kRTableFrameLeft | kRTableFrameRight);
}

CDrawRForeignForm::~CDrawRForeignForm() = default;

void CDrawRForeignForm::BuildForeignCells(PaneHost* view, int mode)
{
    m_wMode = std::uint16_t(mode);
    struct Line {
        const char* title;
        std::uint16_t flags;
        std::int8_t clickKind;  // the rates a trade is made at take a double click: a ticket at that rate
    };
    static const Line kRows[2 * kLines] = {
        {"现价", 0x0A00, kTicketClick}, {"涨跌", 0x2A00, 0},  {"涨幅", 0x2A00, 0},  {"振幅", 0x2A00, 0},
        {"卖出", 0x0A00, kTicketClick}, {" 开盘", 0x0A00, 0}, {" 最高", 0x0A00, 0}, {" 最低", 0x0A00, 0},
        {" 昨收", 0x0A00, 0},           {" 买入", 0x0A00, kTicketClick}};
    const ColorProperty* fixed = righttext::Colour("固定文本");
    const ColorProperty* across = righttext::Colour("横线");
    const ColorProperty* down = righttext::Colour("竖线");
    CGridLineArray columns;
    columns.Add(GridLineInfo(0, "12345", 0x0300, plat::DT_RIGHT, fixed, nullptr));
    CGridLineArray rows;
    for (const Line& line : kRows)
        rows.Add(GridLineInfo(0, line.title, line.flags, plat::DT_RIGHT, fixed, nullptr, line.clickKind));
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    m_nDataRows = 2 * kLines;
    FillCells(0, 1, kLines, 2, font, plat::PS_INSIDEFRAME, 1, 1, across, down, columns, rows, view);
    m_nDataRows = 2 * kLines;
}

void CDrawRForeignForm::ApplyQuote(const ForexRealTimeRecord& rec, const QuoteOtherData& other, plat::Dc* dc,
                                   std::int32_t reference)
{
    PaneHost* view = GetView();
    StockUserInfo* stock = GetStock();
    if (!view || !view->GetStockManager() || !stock)
        return;
    if (rec.open <= 0 || rec.high <= 0 || rec.low <= 0 || rec.buy <= 0 || rec.sell <= 0)
        return;
    std::int32_t R = reference;
    if (R <= 0)
        R = other.referencePrice;
    if (R == 0)
        R = stock->preClose;
    const int P = GetPriceUnit(&stock->key);
    const int D = GetPriceDecimals(&stock->key);
    const bool noRates = (stock->key.market & 0xFF00) == 0x8800;
    const std::string none = NoValueText();
    auto put = [&](int entry, const std::string& text) { SetCellText(0, entry, text, dc); };
    auto rate = [&](std::int32_t v) { return righttext::LongText(v, R, P, D); };
    put(0, rate(rec.last));
    put(1, rec.last > 0 ? righttext::LongText(rec.last - R, 0, P, D) : none);
    // The marker of the percent follows its sign.
    put(2, rec.last > 0 && R > 0 ? righttext::DoubleText((double(rec.last) - R) * 100.0 / R, 0, 1, 2, kFmtPercent)
                                 : none);
    put(3, R > 0 ? righttext::DoubleText((double(rec.high) - rec.low) * 100.0 / R, 0, 1, 2, kFmtPercent) : none);
    put(4, noRates ? none : rate(rec.sell));
    put(5, rate(rec.open));
    put(6, rate(rec.high));
    put(7, rate(rec.low));
    put(8, righttext::LongText(R, R, P, D));
    put(9, noRates ? none : rate(rec.buy));
}

void CDrawRForeignForm::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    StockUserInfo* stock = GetStock();
    if (!p || !stock || length < kRequestHeaderSize || !IsCurrentReply(p, length) || HasStyle(kRTableHistory))
        return;
    ForexRealTimeRecord rec;
    QuoteOtherData other;
    int otherAt = 0;
    int recordAt = 0;
    if (IsReplyType(p, length, 0)) {
        const std::uint8_t* item = nullptr;
        if (FindReplyItem(p, length, &item, stock, nullptr) < 0 || !item)
            return;
        otherAt = int(item - p) + kForeignItemOtherAt;
        recordAt = int(item - p) + kForeignItemRecordAt;
    } else {
        if (!IsReplyForStock(p, length, stock))
            return;
        switch (righttext::ReadU16(p)) {
        case 0x0201:
            if (std::int16_t(righttext::ReadU16(p + 16)) < 1)
                return;
            otherAt = kForeignListItemAt + kForeignItemOtherAt;
            recordAt = kForeignListItemAt + kForeignItemRecordAt;
            break;
        case 0x0301:
        case 0x0E06:
            otherAt = kForeignTrendOtherAt;
            recordAt = kForeignTrendRecordAt;
            break;
        case 0x0305:
            otherAt = kForeignTickOtherAt;
            recordAt = kForeignTickRecordAt;
            break;
        default:
            return;
        }
    }
    if (!ReadQuoteOtherData(p, length, otherAt, other) || !ReadForexRealTime(p, length, recordAt, rec))
        return;
    ApplyQuote(rec, other, nullptr, 0);
    if (view) {
        m_rectSaved = m_rect;
        view->InvalidateObject(this);
    }
}
