#include "chart/right/DrawRFuturesTotalTable.h"

#include <algorithm>

#include "chart/objects/KtRequest.h"
#include "chart/right/DrawRFuturesForm.h"
#include "chart/right/RightTableText.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "host/StockProvider.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/PaintConstants.h"
#include "host/PaneHost.h"

using righttext::Colour;
using righttext::CountText;
using righttext::LongText;
using righttext::VolumeText;

namespace {

plat::ClassRegistration<CKtBase, CDrawRFuturesTotalTable> g_registration("CDrawRFuturesTotalTable");

constexpr std::uint32_t kTotalNoCross = 0x10000000;

enum TotalLine {
    kTotalVolume, kInterest, kSettlement, kTodayOpen, kLongOpen, kShortOpen, kOutside,
    kCurrent, kInterestGain, kInterestDiff, kTodayClose, kLongClose, kShortClose, kInside
};

} // namespace

CDrawRFuturesTotalTable::CDrawRFuturesTotalTable(const plat::Rect& rect) : CDrawRTable(rect)
{
    AddStyle(kTotalNoCross | kRTableRowTitles | kRTableExplicitRows);
    RemoveStyle(kRTableStyleFeatures);
    SetHelpID("[期货-右小图基本信息]");
}

CDrawRFuturesTotalTable::~CDrawRFuturesTotalTable() = default;

void CDrawRFuturesTotalTable::Serialize(plat::Archive& ar) { CDrawRTable::Serialize(ar); }

void CDrawRFuturesTotalTable::BuildCells(PaneHost* view)
{
    struct Line {
        const char* title;
        std::uint16_t flags;
        bool separator;
    };
    static const Line kLinesOf[2 * kLines] = {
        {"总量", 0x0A00, false},     {"持仓", 0x0A00, false},     {"现结", 0x8A00, false},
        {"今开仓", 0x0A00, false},   {"多头开仓", 0x0A00, false}, {"空头开仓", 0x0A00, false},
        {"外盘", 0x0A00, true},      {" 现手", 0x0A00, false},    {" 增仓", 0x0A00, false},
        {" 持仓差", 0x0A00, false},  {" 今平仓", 0x0A00, false},  {" 多头平仓", 0x0A00, false},
        {" 空头平仓", 0x0A00, false}, {" 内盘", 0x0A00, true}};
    const ColorProperty* fixed = Colour("固定文本");
    const ColorProperty* across = Colour("横线");
    const ColorProperty* down = Colour("竖线");
    CGridLineArray columns;
    columns.Add(GridLineInfo(0, "12345", 0x0300, plat::DT_CENTER, fixed, nullptr));
    CGridLineArray rows;
    for (const Line& line : kLinesOf) {
        GridLineInfo row(0, line.title, line.flags, plat::DT_RIGHT, fixed, nullptr);
        if (line.separator)
            row.SetSeparatorPen(across, down);
        rows.Add(row);
    }
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    m_nDataRows = 2 * kLines;
    FillCells(0, 1, kLines, 2, font, plat::PS_INSIDEFRAME, 1, 1, across, down, columns, rows, view);
    m_nDataRows = 2 * kLines;
}

void CDrawRFuturesTotalTable::UpdateData(const StockUserInfo* records, int count, PaneHost* view)
{
    // A new instrument starts its open-interest change afresh.
    m_nLastOpenInterest = 0;
    CDrawRTable::UpdateData(records, count, view);
}

void CDrawRFuturesTotalTable::ApplyQuote(const FuturesRealTimeRecord& rec, const QuoteOtherData& other, plat::Dc* dc)
{
    PaneHost* view = GetView();
    StockUserInfo* stock = GetStock();
    if (!view || !view->GetStockManager() || !stock)
        return;
    const CodeInfo& code = stock->key;
    const int L = std::max(1, GetHandUnitOfCode(&code, rec.lotSize));
    auto put = [&](int line, const std::string& text) { SetCellText(0, line, text, dc); };
    put(kTotalVolume, VolumeText(std::uint32_t(rec.totalVolume), L));
    put(kInterest, CountText(rec.openInterest, L));
    put(kSettlement, LongText(rec.settlement, rec.preSettlement, GetPriceUnit(&code), GetPriceDecimals(&code)));
    // No field of the records carries today's openings.
    put(kTodayOpen, NoValueText());
    put(kLongOpen, CountText(rec.longOpen, L));
    put(kShortOpen, CountText(rec.shortOpen, L));
    put(kOutside, VolumeText(other.outsideVolume, L));
    put(kCurrent, VolumeText(other.currentVolume, L));
    put(kInterestGain, m_nLastOpenInterest > 0 ? CountText(rec.openInterest - m_nLastOpenInterest, L) : NoValueText());
    m_nLastOpenInterest = rec.openInterest;
    put(kInterestDiff, LongText(std::int32_t(std::int64_t(rec.openInterest) - rec.preOpenInterest), 0, 1, 0));
    put(kTodayClose, VolumeText(other.tradeCount, L));
    put(kLongClose, CountText(rec.longClose, L));
    // Byte 88 of the record: the quote form reads it as the average price, this table as the
    // short closings.
    put(kShortClose, CountText(rec.averagePrice, L));
    put(kInside, VolumeText(other.insideVolume, L));
}

void CDrawRFuturesTotalTable::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    if (!p || !GetStock() || length < kRequestHeaderSize || !IsCurrentReply(p, length))
        return;
    FuturesRealTimeRecord rec;
    QuoteOtherData other;
    if (!ReadFuturesQuoteAnswer(*this, p, length, view, rec, other, nullptr))
        return;
    ApplyQuote(rec, other, nullptr);
    if (view) {
        m_rectSaved = m_rect;
        view->InvalidateObject(this);
    }
}
