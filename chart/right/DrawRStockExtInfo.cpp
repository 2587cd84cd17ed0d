#include "chart/right/DrawRStockExtInfo.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "controls/SkinPainters.h"
#include "chart/objects/KtRequest.h"
#include "chart/right/DrawRStockBSTen.h"
#include "chart/right/DrawRStockForm.h"
#include "chart/right/RightTableText.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "host/StockProvider.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Color.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CDrawRStockExtInfo> g_extInfoRegistration("CDrawRStockExtInfo");

constexpr int kExtItemsAt = 20;
constexpr int kExtTotalsAt = 88;

float ReadF32(const std::uint8_t* p)
{
    const std::uint32_t bits = std::uint32_t(righttext::ReadI32(p));
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Shares in 万 with two decimals.
std::string TenThousands(double shares)
{
    std::string text = righttext::DoubleText(shares, 0, 10000, 2);
    if (text != NoValueText())
        text += "万";
    return text;
}

} // namespace

CDrawRStockExtInfo::CDrawRStockExtInfo(const plat::Rect& rect, int kind) : CDrawRTable(rect), m_nKind(kind)
{
    CDrawRStockForm::ApplyFormStyle(*this);
    SetHelpID("[商品-右小图基本信息]");
}

CDrawRStockExtInfo::~CDrawRStockExtInfo() = default;

void CDrawRStockExtInfo::Serialize(plat::Archive& ar) { CDrawRTable::Serialize(ar); }

void CDrawRStockExtInfo::BuildCells(PaneHost* view)
{
    static const char* const kLeft[kLines] = {"最新", "涨跌", "涨幅", "总手", "现手", "总额", "涨停",
                                              "总笔", "内盘", "总卖均价", "总买均价", "总卖", "总买"};
    static const char* const kRight[kLines] = {"均价", "换手", "今开", "最高", "最低", "量比", "跌停",
                                               "每笔", "外盘", " ", " ", " ", " "};
    const ColorProperty* fixed = righttext::Colour("固定文本");
    const ColorProperty* across = righttext::Colour("横线");
    const ColorProperty* down = righttext::Colour("竖线");
    CGridLineArray columns;
    columns.Add(GridLineInfo(0, "买卖", 0x0300, plat::DT_CENTER, fixed, nullptr));
    CGridLineArray rows;
    for (const char* const* half : {kLeft, kRight})
        for (int line = 0; line < kLines; ++line) {
            GridLineInfo row(0, half[line], 0x4A00, plat::DT_RIGHT, fixed, nullptr);
            // Lines under the rows 9 to 13 of both halves, whatever the page style.
            if (line >= 8)
                row.SetSeparatorPen(across, down);
            rows.Add(row);
        }
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    m_nDataRows = 2 * kLines;
    FillCells(0, 1, kLines, 2, font, plat::PS_INSIDEFRAME, 1, 1, across, down, columns, rows, view);
    m_nDataRows = 2 * kLines;
}

void CDrawRStockExtInfo::UpdateData(const StockUserInfo* records, int count, PaneHost* view)
{
    const StockUserInfo* own = GetStock();
    if (records && (!own || !(own->key == records->key))) {
        m_fBidTotal = 0.0f;
        m_fAskTotal = 0.0f;
        m_nTradeCount = 0;
        m_nTotalVolume = 0;
    }
    CDrawRTable::UpdateData(records, count, view);
}

std::string CDrawRStockExtInfo::PerTradeText() const
{
    if (m_nTradeCount <= 0)
        return NoValueText();
    return righttext::LongText(std::int32_t(m_nTotalVolume / std::uint32_t(m_nTradeCount)), 0, 1, 0);
}

void CDrawRStockExtInfo::ApplyQuote(const StockRealTimeRecord& rec, const QuoteOtherData& other, plat::Dc* dc,
                                    std::int32_t reference)
{
    PaneHost* view = GetView();
    StockUserInfo* stock = GetStock();
    if (!view || !view->GetStockManager() || !stock)
        return;
    const CodeInfo& code = stock->key;
    const int P = GetPriceUnit(&code);
    const int D = GetPriceDecimals(&code);
    const std::int32_t R = reference >= 1 ? reference : stock->preClose;
    int H = GetHandUnitOfCode(&code, rec.lot);
    if (H < 1)
        H = 100;
    auto put = [&](int entry, const std::string& text) { SetCellText(0, entry, text, dc); };
    auto price = [&](std::int32_t v) { return righttext::LongText(v, R, P, D); };
    put(0, price(rec.last));
    std::string change;
    std::string percent;
    CDrawRStockForm::ChangeTexts(rec.last, R, P, D, &change, &percent);
    put(1, change);
    put(2, percent);
    m_nTotalVolume = rec.totalVolume;
    put(3, CDrawRStockForm::FormatVolume(rec.totalVolume, H));
    put(4, righttext::LongText(std::int32_t(other.currentVolume), 0, 1, 0));
    const double Y = rec.amount;
    if (Y > 100000000.0)
        put(5, righttext::DoubleText(Y, 0, 100000000, 2) + "亿");
    else if (Y > 10000.0)
        put(5, righttext::DoubleText(Y, 0, 10000, 2) + "万");
    else
        put(5, righttext::DoubleText(Y, 0, 1, 0));
    put(6, price(std::int32_t(double(R) * 1.1)));
    put(19, price(std::int32_t(double(R) * 0.9)));
    put(20, PerTradeText());
    put(13, CDrawRStockForm::AveragePriceText(rec, code.market, P, D, R, H));
    std::string turnover = CDrawRStockForm::TurnoverText(code, double(rec.totalVolume), H);
    put(14, turnover == NoValueText() ? std::string(" -") : turnover);
    put(15, price(rec.open));
    put(16, price(rec.high));
    put(17, price(rec.low));
    put(18, CDrawRStockForm::VolumeRatioText(*stock, double(rec.totalVolume), other.minuteIndex));
    put(8, CDrawRStockForm::FormatVolume(other.insideVolume, H));
    put(21, CDrawRStockForm::FormatVolume(other.outsideVolume, H));
}

void CDrawRStockExtInfo::ApplyTotals(const std::uint8_t* p, int length, plat::Dc* dc)
{
    StockUserInfo* stock = GetStock();
    PaneHost* view = GetView();
    if (!p || !stock || !view || !view->GetStockManager() || length < kExtItemsAt)
        return;
    const int P = GetPriceUnit(&stock->key);
    const int D = GetPriceDecimals(&stock->key);
    const std::int32_t count = righttext::ReadI32(p + 16);
    for (std::int32_t i = 0; i < count; ++i) {
        const int at = kExtItemsAt + i * CDrawRStockBSTen::kItemSize;
        // Only whole items inside the packet.
        if (at + CDrawRStockBSTen::kItemSize > length)
            break;
        if (CodeInfo::fromBytes(p + at) != stock->key)
            continue;
        const std::uint8_t* totals = p + at + kExtTotalsAt;
        m_fBidTotal = ReadF32(totals);
        const float bidAverage = ReadF32(totals + 4);
        m_fAskTotal = ReadF32(totals + 12);
        const float askAverage = ReadF32(totals + 16);
        m_nTradeCount = righttext::ReadI32(totals + 24);
        SetCellText(0, 24, TenThousands(m_fAskTotal), dc);
        SetCellText(0, 23, righttext::LongText(std::int32_t(bidAverage), stock->preClose, P, D), dc);
        SetCellText(0, 25, TenThousands(m_fBidTotal), dc);
        SetCellText(0, 22, righttext::LongText(std::int32_t(askAverage), stock->preClose, P, D), dc);
        SetCellText(0, 7, righttext::LongText(m_nTradeCount, 0, 1, 0), dc);
        SetCellText(0, 20, PerTradeText(), dc);
    }
}

void CDrawRStockExtInfo::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc)
        return;
    // The left cells of the totals' lines carry no text.
    for (int entry : {11, 12, 9, 10})
        SetCellText(0, entry, "  ", nullptr);
    CDrawRTable::Draw(dc, clip);
    const double A = m_fBidTotal;
    const double B = m_fAskTotal;
    if (A <= 0 && B <= 0)
        return;
    const double bidPercent = A >= B ? 100.0 : A * 100.0 / B;
    const double askPercent = B >= A ? 100.0 : B * 100.0 / A;
    // A bar fills its share of the value cell, in two halves of opposite gradients.
    auto bar = [&](int entry, double percent, int top, int bottom, plat::Color from, plat::Color to) {
        plat::Rect cell;
        if (!GetCellRect(0, entry, &cell) || cell.isEmpty())
            return;
        plat::Rect r{cell.left, cell.top + top, cell.left + int(cell.width() * percent / 100.0), cell.bottom - bottom};
        if (r.width() <= 0 || r.height() <= 0)
            return;
        const int middle = r.top + r.height() / 2;
        const plat::Rect upper{r.left, r.top, r.right, middle};
        const plat::Rect lower{r.left, middle, r.right, r.bottom};
        FillGradientRect(*dc, &upper, from, to, true);
        FillGradientRect(*dc, &lower, to, from, true);
    };
    bar(kBidBarEntry, bidPercent, 2, 3, plat::rgb(168, 56, 92), plat::rgb(201, 93, 128));
    bar(kAskBarEntry, askPercent, 1, 4, plat::rgb(37, 110, 60), plat::rgb(54, 161, 88));
}

void CDrawRStockExtInfo::Repaint(PaneCanvas* view)
{
    if (!view)
        return;
    m_rectSaved = m_rect;
    view->InvalidateObject(this);
}

void CDrawRStockExtInfo::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    if (!p || !GetStock() || length < kRequestHeaderSize || !IsCurrentReply(p, length))
        return;
    const std::uint16_t type = righttext::ReadU16(p);
    if (type == CDrawRStockBSTen::kTenLevelAnswer || type == CDrawRStockBSTen::kTenLevelPush) {
        ApplyTotals(p, length, nullptr);
        Repaint(view);
        return;
    }
    StockRealTimeRecord rec;
    QuoteOtherData other;
    std::int32_t reference = 0;
    if (!ReadStockQuoteAnswer(*this, p, length, view, rec, other, &reference))
        return;
    ApplyQuote(rec, other, nullptr, reference);
    if (!IsReplyType(p, length, 0) || IsVisible())
        Repaint(view);
}
