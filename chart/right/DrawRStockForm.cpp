#include "chart/right/DrawRStockForm.h"

#include "chart/right/RightViewLinks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtRequest.h"
#include "chart/right/LastAveragePrice.h"
#include "common/InfoPaths.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "data/store/DataManagerBase.h"
#include "data/store/StoreSources.h"
#include "host/StockProvider.h"
#include "platform/paint/PaintConstants.h"
#include "host/PaneHost.h"

namespace {

using namespace quote_answer;

constexpr std::uint32_t kFormNoCross = 0x10000000;
constexpr std::int32_t kPageStyleFrame = 0x2;       // bit 1: top and bottom frame lines
constexpr std::int32_t kPageStyleNoOptional = 0x10; // bit 4: no optional separators, no cross

constexpr std::uint16_t kLineFlags = 0x0A00;
constexpr std::uint16_t kLineSigned = 0x8A00;
constexpr std::uint16_t kLineMarked = 0x2A00;

constexpr int kItemAt = 20;
constexpr int kHistorySize = kHistoryMinuteAt + 2;

const char* const kVolumeColour = "现手;总手;总持";

enum class Sep { None, Always, Optional };

struct LineSpec {
    const char* label;
    std::uint16_t flags;
    const char* valueColour; // null: by the value's marker
    Sep sep;
};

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

std::uint16_t ReadU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// A computed value as int32 only when it fits.
bool ToInt32(double v, std::int32_t& out)
{
    if (!std::isfinite(v) || v > double(std::numeric_limits<std::int32_t>::max()) ||
        v < double(std::numeric_limits<std::int32_t>::min()))
        return false;
    out = std::int32_t(v);
    return true;
}

// Rounded to the nearest integer, halves away from zero.
double RoundAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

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

} // namespace

void CDrawRStockForm::ApplyFormStyle(CKtBase& table)
{
    table.AddStyle(kRTableRowTitles | kRTableExplicitRows | kRTableFrameBottom | kRTableFrameTop);
    table.RemoveStyle(kRTableFrameLeft | kRTableFrameRight);
    CPublicData* data = GetPublicData();
    if (!data || !data->TestStyleFlag(kPageStyleFrame))
        table.RemoveStyle(kRTableFrameTop | kRTableFrameBottom);
    if (data && data->TestStyleFlag(kPageStyleNoOptional))
        table.AddStyle(kFormNoCross);
}

CDrawRStockForm::CDrawRStockForm(const plat::Rect& rect, int kind) : CDrawRTable(rect), m_nKind(kind)
{
    ApplyFormStyle(*this);
    SetHelpID("[商品-右小图基本信息]");
}

CDrawRStockForm::~CDrawRStockForm() = default;

void CDrawRStockForm::Serialize(plat::Archive& ar) { CDrawRTable::Serialize(ar); }

void CDrawRStockForm::BuildCells(PaneHost* view)
{
    static const LineSpec kHead[] = {
        {"委比", kLineSigned, nullptr, Sep::Always},
        {"卖⑤", kLineFlags, nullptr, Sep::None},
        {"卖④", kLineFlags, nullptr, Sep::None},
        {"卖③", kLineFlags, nullptr, Sep::None},
        {"卖②", kLineFlags, nullptr, Sep::None},
        {"卖①", kLineFlags, nullptr, Sep::Optional},
        {"买①", kLineFlags, nullptr, Sep::None},
        {"买②", kLineFlags, nullptr, Sep::None},
        {"买③", kLineFlags, nullptr, Sep::None},
        {"买④", kLineFlags, nullptr, Sep::None},
        {"买⑤", kLineFlags, nullptr, Sep::Always},
        {"成交", kLineFlags, nullptr, Sep::None},
        {"涨跌", kLineMarked, nullptr, Sep::None},
        {"幅度", kLineSigned, nullptr, Sep::None},
        {"总手", kLineFlags, "总手;手数", Sep::None},
    };
    static const LineSpec kHeadRight[] = {
        // 委差 shows its sign as 委比 does: more lots asked than bid read negative.
        {" 委差", kLineSigned, nullptr, Sep::Always},
        {"", kLineFlags, kVolumeColour, Sep::None},
        {"", kLineFlags, kVolumeColour, Sep::None},
        {"", kLineFlags, kVolumeColour, Sep::None},
        {"", kLineFlags, kVolumeColour, Sep::None},
        {"", kLineFlags, kVolumeColour, Sep::Optional},
        {"", kLineFlags, kVolumeColour, Sep::None},
        {"", kLineFlags, kVolumeColour, Sep::None},
        {"", kLineFlags, kVolumeColour, Sep::None},
        {"", kLineFlags, kVolumeColour, Sep::None},
        {"", kLineFlags, kVolumeColour, Sep::Always},
        {" 均价", kLineFlags, nullptr, Sep::None},
        {" 开盘", kLineFlags, nullptr, Sep::None},
        {" 最高", kLineFlags, nullptr, Sep::None},
        {" 最低", kLineFlags, nullptr, Sep::None},
    };
    std::vector<LineSpec> left(std::begin(kHead), std::end(kHead));
    std::vector<LineSpec> right(std::begin(kHeadRight), std::end(kHeadRight));
    if (m_nKind == kKindFund) {
        left.push_back({"净值", kLineFlags, kVolumeColour, Sep::Optional});
        right.push_back({" 量比", kLineFlags, kVolumeColour, Sep::Optional});
        left.push_back({"外盘", kLineFlags, "上涨", Sep::Optional});
        right.push_back({" 内盘", kLineFlags, "下跌", Sep::Optional});
        left.push_back({"累计净值", kLineFlags, kVolumeColour, Sep::None});
        right.push_back({" ", kLineFlags, kVolumeColour, Sep::None});
    } else if (m_nKind == kKindBond) {
        left.push_back({"换手", kLineFlags, kVolumeColour, Sep::Optional});
        right.push_back({" 量比", kLineFlags, kVolumeColour, Sep::Optional});
        left.push_back({"利息", kLineFlags, "固定文本", Sep::None});
        right.push_back({" 全价", kLineFlags, "固定文本", Sep::None});
    } else {
        left.push_back({"换手", kLineFlags, kVolumeColour, Sep::None});
        right.push_back({" 量比", kLineFlags, kVolumeColour, Sep::None});
        left.push_back({"现手", kLineFlags, kVolumeColour, Sep::Optional});
        right.push_back({" 总额", kLineFlags, kVolumeColour, Sep::Optional});
        left.push_back({"外盘", kLineFlags, "上涨", Sep::Optional});
        right.push_back({" 内盘", kLineFlags, "下跌", Sep::Optional});
    }

    CPublicData* data = GetPublicData();
    const bool optional = !(data && data->TestStyleFlag(kPageStyleNoOptional));
    const ColorProperty* fixed = Colour("固定文本");
    const ColorProperty* across = Colour("横线");
    const ColorProperty* down = Colour("竖线");

    CGridLineArray columns;
    GridLineInfo column(0, "12345", 0x0300, plat::DT_CENTER, fixed, nullptr);
    columns.Add(column);
    CGridLineArray rows;
    auto addLine = [&](const LineSpec& spec) {
        GridLineInfo row(0, spec.label, spec.flags, plat::DT_RIGHT, fixed, Colour(spec.valueColour));
        if (spec.sep == Sep::Always || (spec.sep == Sep::Optional && optional)) {
            row.pen.style = plat::PS_INSIDEFRAME;
            row.pen.colour = across;
            row.pen.alternate = down;
        }
        rows.Add(row);
    };
    for (const LineSpec& spec : left)
        addLine(spec);
    for (const LineSpec& spec : right)
        addLine(spec);
    const int entries = rows.GetSize();
    m_nDataRows = entries;
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    FillCells(0, 1, entries / 2, 2, font, plat::PS_INSIDEFRAME, 1, 1, across, down, columns, rows, view);
    m_nDataRows = entries;
}

std::string CDrawRStockForm::FormatVolume(std::uint32_t shares, int hand)
{
    if (hand < 1)
        hand = 100;
    const std::uint32_t lots = shares / std::uint32_t(hand);
    if (lots <= 10000)
        return LongText(std::int32_t(lots), 0, 1, 0);
    if (lots <= 100000000)
        return DoubleText(double(lots), 0, 10000, 2) + "万";
    return DoubleText(double(lots), 0, 100000000, 2) + "亿";
}

std::string CDrawRStockForm::FormatAmount(double yuan)
{
    if (yuan > 100000000.0)
        return DoubleText(yuan, 0, 100000000, 2) + "亿";
    if (yuan > 10000.0)
        return DoubleText(std::trunc(yuan / 10000.0), 0, 1, 0) + "万";
    return DoubleText(yuan, 0, 1, 0);
}

void CDrawRStockForm::ChangeTexts(std::int32_t last, std::int32_t R, int P, int D, std::string* change,
                                  std::string* percent)
{
    *change = NoValueText();
    *percent = NoValueText();
    if (last < 1 || R < 1)
        return;
    *change = LongText(last - R, 0, P, D, kFmtZeroDecimal);
    std::int32_t pct = 0;
    if (ToInt32(RoundAway(double(last - R) * 10000.0 / R), pct))
        *percent = LongText(pct, 0, 100, 2, kFmtPercent | kFmtZeroDecimal);
}

std::string CDrawRStockForm::TurnoverText(const CodeInfo& code, double V, int H)
{
    const HisFinanceData* finance = FindFinanceData(&code);
    if (!finance)
        return NoValueText();
    double S = GetFinanceFieldValueEx(finance, &code);
    if (S == kInvalidFinanceValue)
        S = 0;
    double T = 0;
    if (S > 10000)
        T = V / ((S / 10000) * H);
    else if (S > 0)
        T = V / (S * H);
    std::string text = DoubleText(T, 0, 100, 2);
    if (text != NoValueText())
        text += "%";
    return text;
}

std::string CDrawRStockForm::AveragePriceText(const StockRealTimeRecord& rec, std::uint16_t market, int P, int D,
                                              std::int32_t R, int H)
{
    std::int32_t average = 0;
    const double V = rec.totalVolume;
    if (rec.totalVolume == 0 || !ToInt32(double(rec.amount) * P / (V * 100.0 / H), average))
        return NoValueText();
    const bool bond = (market & 0xF000) == 0x1000 && (market & 0x000F) == 3;
    std::int32_t shown = average;
    if (bond && !ToInt32(double(average) * 10, shown))
        return NoValueText();
    return LongText(shown, R, P, D);
}

std::string CDrawRStockForm::VolumeRatioText(const StockUserInfo& stock, double V, int minuteIndex)
{
    std::int32_t volumeRatio = 0;
    const double Q = stock.volumeBase;
    const int M = GetMarketTypeMinutes(stock.key.market);
    // Q is the five-day average of a whole day's volume, in the volume's own unit (as the quote
    // table reads it): the ratio comes in hundredths.
    if (Q != 0 && ToInt32(RoundAway(V * 100.0 * M / (Q * (double(minuteIndex) + 1))), volumeRatio))
        return LongText(volumeRatio, 0, 100, 2);
    return NoValueText();
}

void CDrawRStockForm::ApplyQuote(const StockRealTimeRecord& rec, const QuoteOtherData& other, plat::Dc* dc,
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
    const std::int32_t R = reference >= 1 ? reference : stock->preClose;
    int H = GetHandUnitOfCode(&code, rec.lot);
    if (H < 1)
        H = 100;
    const bool warrant = (market & 0xFFF0) == 0x1100 && (market & 0x000F) == 10;
    const int H2 = warrant ? 100 : H;
    double B = 0;
    double A = 0;
    for (int i = 0; i < 5; ++i) {
        B += rec.bid[i].volume;
        A += rec.ask[i].volume;
    }
    const std::string none = NoValueText();
    auto price = [&](std::int32_t x) { return LongText(x, R, P, D); };
    const int L = LineCount();
    auto left = [&](int line, const std::string& text) { SetCellText(0, line, text, dc); };
    auto right = [&](int line, const std::string& text) { SetCellText(0, L + line, text, dc); };

    // 委比
    std::int32_t ratio = 0;
    if (B + A != 0 && B - A != 0 && ToInt32(RoundAway((B - A) * 10000.0 / (B + A)), ratio))
        left(0, LongText(ratio, 0, 100, 2, kFmtPercent));
    else
        left(0, none);
    for (int i = 0; i < 5; ++i)
        left(1 + i, price(rec.ask[4 - i].price));
    for (int i = 0; i < 5; ++i)
        left(6 + i, price(rec.bid[i].price));
    left(11, price(rec.last));
    std::string change;
    std::string percent;
    ChangeTexts(rec.last, R, P, D, &change, &percent);
    left(12, change);
    left(13, percent);
    const double V = rec.totalVolume;
    left(14, FormatVolume(rec.totalVolume, H));

    auto turnover = [&]() { return TurnoverText(code, V, H); };
    if (m_nKind == kKindFund) {
        left(15, DoubleText(double(rec.value), 0, 10000, 2));
        left(16, FormatVolume(other.outsideVolume, H));
        left(17, BlankText());
    } else {
        left(15, turnover());
        if (m_nKind == kKindBond) {
            std::string interest = DoubleText(double(rec.value), 0, 100, 2);
            if (!interest.empty() && interest != none)
                interest[0] = ' ';
            left(16, interest);
        } else {
            left(16, DoubleText(double(other.currentVolume), 0, H, 0));
            left(17, FormatVolume(other.outsideVolume, H));
        }
    }

    std::int32_t diff = 0;
    right(0, ToInt32(B - A, diff) ? LongText(diff, 0, H2, 0) : none);
    for (int i = 0; i < 5; ++i)
        right(1 + i, DoubleText(double(rec.ask[4 - i].volume), 0, H2, 0));
    for (int i = 0; i < 5; ++i)
        right(6 + i, DoubleText(double(rec.bid[i].volume), 0, H2, 0));
    right(11, AveragePriceText(rec, market, P, D, R, H));
    right(12, price(rec.open));
    right(13, price(rec.high));
    right(14, price(rec.low));
    right(15, VolumeRatioText(*stock, V, other.minuteIndex));
    if (m_nKind == kKindFund) {
        right(16, FormatVolume(other.insideVolume, H));
        right(17, none);
    } else if (m_nKind == kKindBond) {
        if (rec.last != 0) {
            std::int32_t full = 0;
            right(16, ToInt32(double(rec.value) * 10 + rec.last, full) ? LongText(full, 0, P, D) : none);
        }
    } else {
        right(16, FormatAmount(double(rec.amount)));
        right(17, FormatVolume(other.insideVolume, H));
    }
}

bool CDrawRStockForm::ReadHeldQuote(StockRealTimeRecord* record, QuoteOtherData* other)
{
    const StockUserInfo* stock = GetStock();
    std::array<std::uint8_t, kStoredRecordSize> stored{};
    if (!stock || !record || !other || !CDataManagerBase::ReadStockPosition(stock->key, stored.data()))
        return false;
    return ReadStockRealTime(stored.data(), int(stored.size()), kRealTimeAt, *record) &&
           ReadQuoteOtherData(stored.data(), int(stored.size()), kOtherDataAt, *other) && record->last != 0;
}

void CDrawRStockForm::UpdateData(const StockUserInfo* records, int count, PaneHost* view)
{
    CDrawRTable::UpdateData(records, count, view);
    m_firstPainted = false;
    m_firstVolume.clear();
    m_firstHeldVolume.clear();
    if (HasStyle(kRTableHistory))
        return;
    StockRealTimeRecord held;
    QuoteOtherData other;
    if (ReadHeldQuote(&held, &other))
        ApplyQuote(held, other, nullptr, 0);
}

namespace {

unsigned& CurrentFirstPaintRound()
{
    static unsigned round = 0;
    return round;
}

} // namespace

void CDrawRStockForm::RetakeFirstPaints() { ++CurrentFirstPaintRound(); }

void CDrawRStockForm::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    CDrawRTable::Draw(dc, clip);
    if (m_firstRound != CurrentFirstPaintRound()) {
        m_firstRound = CurrentFirstPaintRound();
        m_firstPainted = false;
        m_firstVolume.clear();
        m_firstHeldVolume.clear();
    }
    const StockUserInfo* stock = GetStock();
    if (m_firstPainted || !dc || !stock || HasStyle(kRTableHistory))
        return;
    std::string shown;
    GetCellText(0, 14, shown);
    if (shown.empty() || shown == NoValueText())
        return;
    m_firstPainted = true;
    m_firstVolume = shown;
    StockRealTimeRecord held;
    QuoteOtherData other;
    if (ReadHeldQuote(&held, &other)) {
        const int lot = GetHandUnitOfCode(&stock->key, held.lot);
        m_firstHeldVolume = FormatVolume(held.totalVolume, lot < 1 ? 100 : lot);
    }
}

void CDrawRStockForm::Repaint(PaneCanvas* view)
{
    if (!view || !IsVisible())
        return;
    m_rectSaved = m_rect;
    view->InvalidateObject(this);
}

bool CDrawRStockForm::TakeHistory(const std::uint8_t* p, int length, PaneHost* view)
{
    if (length < kHistorySize)
        return false;
    const std::int32_t date = ReadI32(p + kHistoryDateAt);
    StockUserInfo* stock = GetStock();
    if (!HasStyle(kRTableHistory)) {
        CKtBourseInfo* bourse = FindBourseOfMarket(stock->key.market);
        if (!bourse || bourse->record().date != date)
            return false;
    }
    if (!IsShownHistoryDay(view, date))
        return false;
    StockRealTimeRecord rec;
    if (!ReadStockRealTime(p, length, kHistoryRecordAt, rec))
        return false;
    QuoteOtherData other;
    // Today's day carries no other block: the held quote's deal and outside and inside volumes
    // stand (beside a multi-day page they read "－" until the next push), and a held quote that
    // counts more than the answer is newer than it, as for a trend answer.
    if (!HasStyle(kRTableHistory)) {
        StockRealTimeRecord held;
        if (ReadHeldQuote(&held, &other) && held.totalVolume > rec.totalVolume)
            rec = held;
    }
    // Taken as the minute, the count made 量比 read lower than beside the one-day page.
    other.minuteIndex = LastCountedMinute(ReadU16(p + kHistoryMinuteAt));
    const std::int32_t preClose = ReadI32(p + kHistoryPreCloseAt);
    HistoryPreClose() = preClose;
    ApplyQuote(rec, other, nullptr, preClose);
    return true;
}

void CDrawRStockForm::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    StockUserInfo* stock = GetStock();
    if (!p || !stock || !(IsCurrentReply(p, length) || IsOwnReply(p, length)))
        return;
    const bool history = HasStyle(kRTableHistory);
    StockRealTimeRecord rec;
    QuoteOtherData other;
    if (IsReplyType(p, length, 0)) {
        if (history)
            return;
        const std::uint8_t* item = nullptr;
        if (FindReplyItem(p, length, &item, stock, nullptr) < 0 || !item)
            return;
        const int at = int(item - p);
        if (!ReadQuoteOtherData(p, length, at + kItemOtherAt, other) ||
            !ReadStockRealTime(p, length, at + kItemRecordAt, rec))
            return;
        ApplyQuote(rec, other, nullptr, 0);
        Repaint(view);
        return;
    }
    if (!IsReplyForStock(p, length, stock) || length < kRequestHeaderSize - 2)
        return;
    const std::uint16_t type = ReadU16(p);
    const std::uint16_t trendEx = std::uint16_t(GetTrendExRequestType());
    if (type == 0x0201) {
        if (history || length < kRequestHeaderSize || std::int16_t(ReadU16(p + kRequestCountAt)) < 1)
            return;
        if (!ReadQuoteOtherData(p, length, kItemAt + kItemOtherAt, other) ||
            !ReadStockRealTime(p, length, kItemAt + kItemRecordAt, rec))
            return;
        ApplyQuote(rec, other, nullptr, 0);
    } else if (type == 0x0301 || type == trendEx || type == 0x0305) {
        if (history)
            return;
        const bool tick = type == 0x0305;
        if (!(tick ? ReadQuoteOtherData(p, length, kTickOtherAt, other) : ReadTrendOtherData(p, length, other)) ||
            !ReadStockRealTime(p, length, tick ? kTickRecordAt : kTrendRecordAt, rec))
            return;
        // An answer counting less than the quote the program holds is older than the pushes
        // taken since (a multi-day page's answers came after them): the held quote stays.
        StockRealTimeRecord held;
        QuoteOtherData heldOther;
        if (ReadHeldQuote(&held, &heldOther) && held.totalVolume > rec.totalVolume) {
            rec = held;
            other = heldOther;
        }
        ApplyQuote(rec, other, nullptr, 0);
    } else if (type == 0x0304 || type == 0x0309) {
        if (!TakeHistory(p, length, view))
            return;
    } else if (type == 0x0307) {
        return;
    }
    Repaint(view);
}
