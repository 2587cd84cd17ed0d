#include "chart/right/DrawRHKTableOrder.h"

#include <cstdio>

#include "chart/right/DrawRHKTableQuote.h"
#include "chart/right/RightTableText.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/HongKongDelay.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "host/PaneHost.h"

namespace {

constexpr plat::Color kBandColour = 0x9C949C;

// A price text drawn by its first character: '+' up, '-' down (the sign removed), else flat.
void DrawMarkedText(plat::Dc& dc, const std::string& text, plat::Rect rect, unsigned format)
{
    std::string shown = text.empty() ? " " : text;
    const char mark = shown[0];
    const char* colour = mark == '+' ? "上涨" : mark == '-' ? "下跌" : "平盘";
    if (mark == '+' || mark == '-')
        shown.erase(0, 1);
    dc.setTextColor(righttext::ColourOf(righttext::Colour(colour)));
    dc.drawText(shown, rect, format);
}

}  // namespace

CDrawRHKTableOrder::CDrawRHKTableOrder(const plat::Rect& rect) : CDrawRTable(rect)
{
    AddStyle(0x10001000);
    SetHelpID(kHelpText);
}

void CDrawRHKTableOrder::BuildCells(PaneHost* view)
{
    const ColorProperty* fixed = righttext::Colour("固定文本");
    const ColorProperty* across = righttext::Colour("横线");
    const ColorProperty* down = righttext::Colour("竖线");
    CGridLineArray columns;
    columns.Add(GridLineInfo(0, "", 0x8A00, plat::DT_RIGHT, fixed, nullptr));
    CGridLineArray rows;
    for (int i = 0; i < 2 * kRowsPerBlock; ++i) {
        const int r = i % kRowsPerBlock;
        const bool centred = r == 1 || r == 2 || r == 3;
        GridLineInfo row(0, "", r == 1 || r == 3 ? 0xCA00 : 0x4A00, centred ? plat::DT_CENTER : plat::DT_RIGHT, fixed,
                         nullptr);
        if (i == 4 || i == 15)
            row.SetSeparatorPen(across, down);
        rows.Add(row);
    }
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    FillCells(0, 1, kRowsPerBlock, 2, font, plat::PS_INSIDEFRAME, 1, 1, across, down, columns, rows, view);
    m_nDataRows = 2 * kRowsPerBlock;
}

void CDrawRHKTableOrder::UpdateData(const StockUserInfo* records, int count, PaneHost* view)
{
    CDrawRTable::UpdateData(records, count, view);
    if (view && records) {
        m_record = KtHKStockRealTime{};
        // The previous instrument's prices go with it.
        m_strBid.clear();
        m_strAsk.clear();
    }
}

std::uint8_t* CDrawRHKTableOrder::GetRequestData(StockUserInfo** stock, std::uint8_t, int* outLength, int, int,
                                                 std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    if (outLength)
        *outLength = 0;
    if (stock)
        *stock = GetStock();
    return nullptr;
}

void CDrawRHKTableOrder::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    const bool repaint = TakeHKAnswer(*this, record, [&](const KtHKStockRealTime& rec, const QuoteOtherData& other) {
        ApplyQuote(rec, other, nullptr);
    });
    if (repaint)
        RepaintWhole(view);
}

void CDrawRHKTableOrder::ApplyQuote(const KtHKStockRealTime& record, const QuoteOtherData&, plat::Dc*)
{
    // Delayed Hong Kong data show no order queue.
    if (GetHongKongQuoteDelay() != 0)
        return;
    m_record = record;
    StockUserInfo* stock = GetStock();
    int P = 1, D = 0;
    if (!stock || !HKPriceScale(*this, &P, &D))
        return;
    m_strBid = righttext::LongText(record.bid, stock->preClose, P, D) + " ";
    m_strAsk = righttext::LongText(record.ask, stock->preClose, P, D) + " ";
}

void CDrawRHKTableOrder::FormatQueueSize(std::int32_t v, std::int32_t n, std::string& volumeText, std::string& countText)
{
    // The volume has its blank in front, the count behind.
    auto scaled = [](std::int32_t value, bool blankFirst) {
        char text[48];
        const char* unit = value >= 1000000 ? "M" : value < 1000 ? "" : "K";
        const double shown = value >= 1000000 ? value / 1000000.0 : value / 1000.0;
        if (*unit)
            std::snprintf(text, sizeof text, blankFirst ? " %.2f%s" : "%.2f%s ", shown, unit);
        else
            std::snprintf(text, sizeof text, blankFirst ? " %d" : "%d ", value);
        return std::string(text);
    };
    volumeText = scaled(v, true);
    countText = scaled(n, false);
}

double CDrawRHKTableOrder::BidShare() const
{
    double bids = 0, asks = 0;
    for (int i = 0; i < 5; ++i) {
        bids += m_record.bidQueue[i];
        asks += m_record.askQueue[i];
    }
    return bids + asks == 0 ? 0.5 : bids / (bids + asks);
}

void CDrawRHKTableOrder::DrawPriceBox(plat::Dc& dc, const plat::Rect& box, const char* side, const std::string& text,
                                      const char* frameColour, int textInset)
{
    dc.fillSolidRect(box, righttext::ColourOf(righttext::Colour("背景")));
    righttext::FontScope font(dc, righttext::NamedFont("港股买卖盘字体"));
    plat::Rect inner = box;
    inner.left += textInset;
    dc.setTextColor(righttext::ColourOf(righttext::Colour(frameColour)));
    const unsigned line = plat::DT_VCENTER | plat::DT_SINGLELINE;
    dc.drawText(side, inner, plat::DT_LEFT | line);
    DrawMarkedText(dc, text, inner, plat::DT_RIGHT | line);
}

void CDrawRHKTableOrder::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc)
        return;
    const plat::Rect area = clip ? *clip : m_rect;
    righttext::FontScope tableFont(*dc, righttext::FontOf(m_pFont));
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::Color oldText = dc->textColor();
    DrawGrid(dc, &area);
    plat::Rect row2, row3;
    if (m_nDataRows > 3 && GetCellRect(0, 2, &row2) && GetCellRect(0, 3, &row3) && !row2.intersected(area).isEmpty() &&
        area.bottom >= row2.bottom) {
        row2.top -= 1;
        row2.bottom += 1;
        const ColorProperty* across = righttext::Colour("横线");
        const plat::Pen divider(plat::PS_SOLID, across ? std::max(1, across->nPenWidth) : 1, righttext::ColourOf(across));
        righttext::DrawLine(*dc, divider, row2.right, row2.top, row2.right, area.bottom);
        dc->fillSolidRect(plat::Rect{row2.left, row2.top - 1, m_rect.right + 1, row3.bottom - 5}, kBandColour);
        if (StockUserInfo* stock = GetStock()) {
            // The code and name strip: rows 0 and 1, from the table's own top.
            const int top = m_rect.top;
            const int bottom = row2.top - 1;
            dc->setTextColor(righttext::ColourOf(righttext::Colour("名称文本")));
            const std::string code = stock->key.codeText();
            plat::Rect codeRect{m_rect.left, top, m_rect.left, bottom};
            {
                righttext::FontScope codeFont(*dc, righttext::NamedFont("标题代码字体"));
                codeRect.right = m_rect.left + dc->getTextExtent(code).cx + 1;
                dc->drawText(code, codeRect, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
            }
            righttext::FontScope nameFont(*dc, righttext::NamedFont("名称标题文本"));
            plat::Rect nameRect{codeRect.right, top, m_rect.right, bottom};
            dc->drawText(stock->GetName(), nameRect, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
        }
        const plat::Rect bidBox{m_rect.left + 2, row2.top + 2, row2.right, row3.bottom - 7};
        DrawPriceBox(*dc, bidBox, "买", m_strBid, "港股买盘标题背景", 0);
        const plat::Rect askBox{bidBox.right + 2, bidBox.top, m_rect.right - 2, bidBox.bottom};
        DrawPriceBox(*dc, askBox, "卖", m_strAsk, "港股卖盘标题背景", 1);
        // Titles and levels: the bid block's rows 4-9, then the ask block's 15-20.
        dc->setTextColor(righttext::ColourOf(righttext::Colour("固定文本")));
        for (int pair = 0; pair < 12; ++pair) {
            const int row = pair < 6 ? 4 + pair : 15 + (pair - 6);
            plat::Rect r;
            if (row >= m_nDataRows || !GetCellRect(0, row, &r))
                break;
            std::string left = " 股 数", right = "盘 数 ";
            const int level = pair % 6 - 1;
            if (level >= 0) {
                const bool bid = pair < 6;
                FormatQueueSize(bid ? m_record.bidQueue[level] : m_record.askQueue[level],
                                bid ? m_record.bidOrders[level] : m_record.askOrders[level], left, right);
            }
            const unsigned line = plat::DT_VCENTER | plat::DT_SINGLELINE;
            dc->drawText(left, r, plat::DT_LEFT | line);
            dc->drawText(right, r, plat::DT_RIGHT | line);
        }
        plat::Rect bar;
        if (m_nDataRows > 10 && GetCellRect(0, 10, &bar)) {
            const int split = m_rect.left + int(m_rect.width() * BidShare()) - 1;
            dc->fillSolidRect(plat::Rect{m_rect.left, bar.top, split, bar.bottom},
                              righttext::ColourOf(righttext::Colour("港股买盘标题背景")));
            dc->fillSolidRect(plat::Rect{split, bar.top, m_rect.right + 6, bar.bottom},
                              righttext::ColourOf(righttext::Colour("港股卖盘标题背景")));
        }
    }
    dc->setTextColor(oldText);
    dc->setBkMode(oldMode);
}
