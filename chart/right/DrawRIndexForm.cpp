#include "chart/right/DrawRIndexForm.h"

#include "chart/right/RightViewLinks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtRequest.h"
#include "chart/right/LastAveragePrice.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "common/instruments/MarketTypes.h"
#include "host/StockProvider.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/PaintConstants.h"
#include "host/PaneHost.h"

namespace {

using namespace quote_answer;

plat::ClassRegistration<CKtBase, CDrawRIndexForm> g_registration("CDrawRIndexForm");

constexpr int kPlainRecordAt = 16;

const ColorProperty* Colour(const char* name)
{
    CPublicData* data = GetPublicData();
    return name && data ? data->FindColorEntry(name) : nullptr;
}

std::int32_t ReadI32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

std::string LongText(std::int32_t v, std::int32_t ref, std::int32_t div, int dec, std::uint16_t flags = 0)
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

// A value text with a unit behind it, unless it is the missing-value text.
std::string WithUnit(std::string text, const char* unit)
{
    if (text != NoValueText())
        text += unit;
    return text;
}

std::string CountText(int n)
{
    char buffer[24];
    if (n == 0)
        std::snprintf(buffer, sizeof buffer, " %s ", "--");
    else
        std::snprintf(buffer, sizeof buffer, "% -3d", n);
    return buffer;
}

} // namespace

CDrawRIndexForm::CDrawRIndexForm(const plat::Rect& rect) : CDrawRTable(rect)
{
    AddStyle(kRTableRowTitles | kRTableExplicitRows | kRTableFrameBottom | kRTableFrameTop);
    RemoveStyle(kRTableFrameLeft | kRTableFrameRight);
    SetHelpID("[大盘-右小图基本信息]");
}

CDrawRIndexForm::~CDrawRIndexForm() = default;

void CDrawRIndexForm::Serialize(plat::Archive& ar) { CDrawRTable::Serialize(ar); }

void CDrawRIndexForm::BuildCells(PaneHost* view)
{
    struct Line {
        const char* label;
        std::uint16_t flags;
        const char* colour;
        bool separator;
    };
    static const Line kLeft[kLines] = {
        {"成交", 0x0A00, nullptr, false},       {"涨跌", 0x2A00, nullptr, false},
        {"涨幅", 0x0A00, nullptr, false},       {"总手", 0x0A00, nullptr, false},
        {"金额", 0x0A00, nullptr, true},        {"委比", 0x0A00, nullptr, true},
        {"委买手数", 0x0A00, "上涨", false},    {"委卖手数", 0x0A00, "下跌", true},
        {"上涨家数", 0x0A00, "上涨", false},    {"平盘家数", 0x0A00, "平盘", false},
        {"下跌家数", 0x0A00, "下跌", true}};
    static const Line kRight[kLines] = {
        {" 昨收", 0x0A00, nullptr, false}, {" 开盘", 0x0A00, nullptr, false}, {" 最高", 0x0A00, nullptr, false},
        {" 最低", 0x0A00, nullptr, false}, {" 振幅", 0x0A00, "上涨", true},   {" 委差", 0x0A00, nullptr, true},
        {"", 0x0A00, "上涨", false},       {"", 0x0A00, "下跌", true},        {"", 0x0A00, "上涨", false},
        {"", 0x0A00, "平盘", false},       {"", 0x0A00, "下跌", false}};
    const ColorProperty* fixed = Colour("固定文本");
    const ColorProperty* across = Colour("横线");
    const ColorProperty* down = Colour("竖线");
    CGridLineArray columns;
    columns.Add(GridLineInfo(0, "", 0x0300, plat::DT_CENTER, fixed, nullptr));
    CGridLineArray rows;
    for (const Line* half : {kLeft, kRight})
        for (int i = 0; i < kLines; ++i) {
            GridLineInfo row(0, half[i].label, half[i].flags, plat::DT_RIGHT, fixed, Colour(half[i].colour));
            if (half[i].separator) {
                row.pen.style = plat::PS_INSIDEFRAME;
                row.pen.colour = across;
                row.pen.alternate = down;
            }
            rows.Add(row);
        }
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    m_nDataRows = 2 * kLines;
    FillCells(0, 1, kLines, 2, font, plat::PS_INSIDEFRAME, 1, 1, across, down, columns, rows, view);
    m_nDataRows = 2 * kLines;
}

void CDrawRIndexForm::ApplyIndex(const IndexRealTimeRecord& rec, plat::Dc* dc, std::int32_t reference)
{
    PaneHost* view = GetView();
    StockUserInfo* stock = GetStock();
    if (!view || !view->GetStockManager() || !stock)
        return;
    const CodeInfo& code = stock->key;
    const int P = GetPriceUnit(&code);
    const int D = GetPriceDecimals(&code);
    const std::int32_t R = reference > 0 ? reference : stock->preClose;
    const std::string none = NoValueText();
    auto left = [&](int line, const std::string& text) { SetCellText(0, line, text, dc); };
    auto right = [&](int line, const std::string& text) { SetCellText(0, kLines + line, text, dc); };

    left(0, LongText(rec.last, R, P, D));
    const std::int64_t change = std::int64_t(rec.last) - R;
    left(1, rec.last > 0 && change != 0 ? LongText(std::int32_t(change), 0, P, D) : none);
    left(2, R != 0 ? WithUnit(DoubleText(double(change) * 100.0 / R, 0, 1, D), "%") : none);
    const double V = double(rec.totalVolume);
    if (V <= 10000)
        left(3, DoubleText(V, 0, 1, 0));
    else if (V <= 100000000)
        left(3, WithUnit(DoubleText(std::trunc(V / 10000), 0, 1, 0), "万"));
    else
        left(3, WithUnit(DoubleText(V, 0, 100000000, 2), "亿"));
    const double Y = double(rec.amount);
    if (Y > 1000000)
        left(4, WithUnit(DoubleText(Y, 0, 1000000, 2), "亿"));
    else if (Y > 100)
        left(4, WithUnit(DoubleText(std::trunc(Y / 100), 0, 1, 0), "万"));
    else
        left(4, DoubleText(Y * 100, 0, 1, 0));
    const std::int64_t B = rec.bidVolume;
    const std::int64_t A = rec.askVolume;
    if (B - A != 0 && B + A != 0)
        left(5, LongText(std::int32_t((B - A) * 10000 / (B + A)), 0, 100, 2, kFmtPercent));
    else
        left(5, none);
    for (int line = 6; line < kLines; ++line)
        left(line, BlankText());

    right(0, LongText(R, R, P, D));
    right(1, LongText(rec.open, R, P, D));
    right(2, LongText(rec.high, R, P, D));
    right(3, LongText(rec.low, R, P, D));
    right(4, R > 0 ? WithUnit(DoubleText(double(std::int64_t(rec.high) - rec.low) * 100.0 / R, 0, 1, 2), "%")
                   : none);
    right(5, B - A != 0 && B + A != 0 ? LongText(std::int32_t(B - A), 0, 1, 0) : none);
    right(6, DoubleText(double(rec.bidVolume), 0, 1, 0));
    right(7, DoubleText(double(rec.askVolume), 0, 1, 0));
    const int stocks = rec.stocksEx != 0 ? rec.stocksEx : rec.stocks;
    right(8, CountText(rec.rising));
    right(9, CountText(std::max(0, stocks - rec.falling - rec.rising)));
    right(10, CountText(rec.falling));
}

void CDrawRIndexForm::Repaint(PaneCanvas* view)
{
    if (!view)
        return;
    m_rectSaved = m_rect;
    view->InvalidateObject(this);
}

void CDrawRIndexForm::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    StockUserInfo* stock = GetStock();
    if (!p || !stock || length < kRequestHeaderSize - 2 || !IsCurrentReply(p, length))
        return;
    const bool history = HasStyle(kRTableHistory) != 0;
    IndexRealTimeRecord rec;
    if (IsReplyType(p, length, 0)) {
        const std::uint8_t* item = nullptr;
        if (history || FindReplyItem(p, length, &item, stock, nullptr) < 0 || !item)
            return;
        if (!ReadIndexRealTime(p, length, int(item - p) + kItemRecordAt, rec))
            return;
        ApplyIndex(rec, nullptr, 0);
        if (IsVisible())
            Repaint(view);
        return;
    }
    if (!IsReplyForStock(p, length, stock))
        return;
    const std::uint16_t type = std::uint16_t(p[0] | (p[1] << 8));
    if (type >= 0x0702 && type <= 0x0706) {
        if (!history && ReadIndexRealTime(p, length, kPlainRecordAt, rec))
            ApplyIndex(rec, nullptr, 0);
    } else if (type == 0x0304 || type == 0x0309) {
        if (!history || length < kHistoryRecordAt)
            return;
        const std::int32_t date = ReadI32(p + kHistoryDateAt);
        if (!IsShownHistoryDay(view, date))
            return;
        if (!ReadIndexRealTime(p, length, kHistoryRecordAt, rec))
            return;
        const std::int32_t preClose = ReadI32(p + kHistoryPreCloseAt);
        HistoryPreClose() = preClose;
        ApplyIndex(rec, nullptr, preClose);
    } else if (type == 0x0201) {
        const std::uint8_t* item = nullptr;
        if (!history && FindReplyItem(p, length, &item, stock, nullptr) >= 0 && item &&
            ReadIndexRealTime(p, length, int(item - p) + kItemRecordAt, rec))
            ApplyIndex(rec, nullptr, 0);
    }
    Repaint(view);
}
