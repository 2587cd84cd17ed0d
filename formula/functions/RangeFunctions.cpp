#include "formula/functions/RangeFunctions.h"

#include "formula/data/FormulaParamInfo.h"
#include "formula/data/KtDataSource.h"
#include "formula/engine/NodeElement.h"
#include "formula/functions/FunctionArgs.h"
#include "formula/functions/MarketFunctions.h"
#include "formula/functions/SystemFun.h"
#include "formula/functions/ValueFootArray.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace formula {

namespace {

using Frame = ExpCalcContext;

inline constexpr double kTiny = 0.0001;
inline constexpr int kQiangDuDefault = 5;
inline constexpr int kVolumeWindow = 5;
inline constexpr uint32_t kHandShares = 100;
inline constexpr int kColumnEarnings = 11195;

void SetKind(int* kind, int k)
{
    if (kind)
        *kind = k;
}

// The opening of a series function over three arguments: a malformed call gives 0 of kind 0,
// a missing argument 0; with all three there the result starts as no value.
bool ThreeArguments(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    SetResult(r, 0.0);
    if (!args || args->arguments.Count() < 3 || !e || !frame) {
        SetKind(kind, 0);
        return false;
    }
    for (int i = 0; i < 3; ++i)
        if (!ArgumentAt(args, i))
            return false;
    SetResult(r, kNoValue);
    return true;
}

// The bars of the formula's own data source.
struct Bars {
    CKtDataSource* source = nullptr;
    int count = 0;
    const DoubleValue* Field(int f) const { return source ? source->GetFieldValues(f) : nullptr; }
};

Bars BarsOf(CExpression* e)
{
    Bars b;
    b.source = CSystemFun::CallBlockContext(e);
    b.count = b.source ? b.source->GetBarCount() : 0;
    return b;
}

// N as the first argument's node holds it, unevaluated; the bar count without one.
int RangeN(FunctionParam* args, int count, int otherwise = -1)
{
    const nodElement* node = FirstArgument(args);
    if (!node)
        return otherwise < 0 ? count : otherwise;
    return ClampInt(node->number);
}

double BetweenOpen(const Bars& b, int n)
{
    const DoubleValue* v = b.Field(kFieldOpen);
    const int64_t i = int64_t(b.count) - n;
    return v && i >= 0 && i < b.count ? double(v[i].value) : kNoValue;
}

double BetweenClose(const Bars& b)
{
    const DoubleValue* v = b.Field(kFieldClose);
    return v && b.count > 0 ? double(v[b.count - 1].value) : kNoValue;
}

template <typename Better>
double BetweenExtreme(const Bars& b, int field, int n, Better better)
{
    const DoubleValue* v = b.Field(field);
    if (!v || n <= 0)
        return kNoValue;
    double result = kNoValue;
    const int span = std::min(n, b.count);
    for (int i = b.count - 1; i >= b.count - span; --i) {
        const double x = v[i].value;
        if (IsValidNumber(x) && (!IsValidNumber(result) || better(x, result)))
            result = x;
    }
    return result;
}

double BetweenSum(const Bars& b, int field, int n)
{
    const DoubleValue* v = b.Field(field);
    if (!v)
        return kNoValue;
    double sum = 0.0;
    for (int64_t i = std::max<int64_t>(int64_t(b.count) - n, 0); i < b.count; ++i)
        if (IsValidNumber(v[i].value))
            sum += v[i].value;
    return sum;
}

// Volume sum x 100 / capital, with the guards of both turnover functions.
double Turnover(const Bars& b, int n)
{
    if (!b.source)
        return kNoValue;
    const double volume = BetweenSum(b, kFieldVolume, n);
    const double capital = b.source->GetCapital();
    if (capital == kMissingData || !IsValidNumber(capital) || !IsValidNumber(volume) || std::fabs(capital) <= kTiny)
        return kNoValue;
    return volume * 100.0 / capital;
}

// A member of a block with a positive latest price, its fields read from the host's record.
struct Member {
    int position = 0;
    const uint8_t* record = nullptr;
    int32_t previous = 0;
    int32_t latest = 0;
    uint32_t volume = 0;
    float amount = 0.0f;
    int16_t handWord = 0;

    uint32_t Hands() const { return handWord > 0 ? volume : volume / kHandShares; }
};

// Where the code characters lie in a CodeInfo.
inline constexpr int kCodeTextAt = 2;

template <typename T>
T FieldAt(const uint8_t* record, int offset)
{
    T v;
    std::memcpy(&v, record + offset, sizeof v);
    return v;
}

// The member list in the first argument's node: the block analysis puts it into a constant
// node's data, which no parsed formula fills, and it stays the caller's.
const BlockMemberList* MemberListOf(FunctionParam* args)
{
    const nodElement* node = FirstArgument(args);
    if (!node || node->code != kNodeConst || (node->flags & kNodeOwnedData))
        return nullptr;
    const auto* list = static_cast<const BlockMemberList*>(node->data);
    return list && list->members && list->count > 0 ? list : nullptr;
}

std::vector<Member> CountedMembers(const BlockMemberList& list)
{
    std::vector<Member> out;
    for (int i = 0; i < list.count; ++i) {
        const uint8_t* r = list.members[i];
        if (!r)
            continue;
        Member m;
        m.position = i;
        m.record = r;
        m.previous = FieldAt<int32_t>(r, kMemberPreviousCloseAt);
        m.latest = FieldAt<int32_t>(r, kMemberLatestAt);
        m.volume = FieldAt<uint32_t>(r, kMemberVolumeAt);
        m.amount = FieldAt<float>(r, kMemberAmountAt);
        m.handWord = FieldAt<int16_t>(r, kMemberHandWordAt);
        if (m.latest > 0)
            out.push_back(m);
    }
    return out;
}

// Points the formula's data source at the member and loads its finance record.
void SelectMember(CKtDataSource& source, const Member& m)
{
    DataSourceCodeBlock block{};
    std::memcpy(block.data() + kBlockMarketOffset, m.record, kCodeInfoSize);
    source.SetPeriod(&block, 0);
    source.LoadFinanceRecord(block.data() + kBlockMarketOffset);
}

bool UsableCapital(double c) { return c != kMissingData && IsValidNumber(c) && std::fabs(c) > kTiny; }

// The previous close the instrument table knows for the member, else the member's own. The member
// is asked by its whole code: a code text alone names the Shanghai index 000001 as well as the
// Shenzhen share 000001, whose change then read the index's close.
double PreviousClose(const Member& m)
{
    uint8_t code[kCodeInfoSize];
    std::memcpy(code, m.record, kCodeInfoSize);
    const auto* known = static_cast<const StockTableAnswer*>(CKtDataSource::SendHostRequest(kRequestStockByCode, code));
    return known ? known->previousClose : m.previous;
}

double Change(const Member& m, bool zeroAsOne)
{
    double previous = PreviousClose(m);
    if (previous == 0 && zeroAsOne)
        previous = 1;
    return (double(m.latest) - previous) * 100.0 / previous;
}

// The common frame of the block functions: the kind, the member list and its counted members.
template <typename Compute>
DoubleValue* BlockFunction(DoubleValue* r, CExpression* e, FunctionParam* args, int* kind, int resultKind,
                           Compute compute)
{
    SetKind(kind, resultKind);
    SetResult(r, kNoValue);
    const BlockMemberList* list = MemberListOf(args);
    if (!list)
        return r;
    return SetResult(r, compute(*list, CSystemFun::CallBlockContext(e)));
}

template <typename Better>
double Leader(const BlockMemberList& list, Better better)
{
    int position = -1;
    double best = 0.0;
    for (const Member& m : CountedMembers(list)) {
        const double c = Change(m, false);
        if (better(c, best)) {
            best = c;
            position = m.position;
        }
    }
    return position;
}

} // namespace

DoubleValue* FunBetweenOpen(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int*)
{
    const Bars b = BarsOf(e);
    return SetResult(r, BetweenOpen(b, RangeN(args, b.count)));
}

DoubleValue* FunBetweenClose(DoubleValue* r, CExpression* e, FunctionParam*, Frame*, int*)
{
    return SetResult(r, BetweenClose(BarsOf(e)));
}

DoubleValue* FunBetweenHigh(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int*)
{
    const Bars b = BarsOf(e);
    return SetResult(r, BetweenExtreme(b, kFieldHigh, RangeN(args, b.count), std::greater<double>()));
}

DoubleValue* FunBetweenLow(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int*)
{
    const Bars b = BarsOf(e);
    return SetResult(r, BetweenExtreme(b, kFieldLow, RangeN(args, b.count), std::less<double>()));
}

DoubleValue* FunBetweenVol(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int*)
{
    const Bars b = BarsOf(e);
    return SetResult(r, BetweenSum(b, kFieldVolume, RangeN(args, b.count)));
}

DoubleValue* FunBetweenAmount(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int*)
{
    const Bars b = BarsOf(e);
    return SetResult(r, BetweenSum(b, kFieldAmount, RangeN(args, b.count)));
}

DoubleValue* FunBetweenBeginDate(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int* kind)
{
    SetKind(kind, kKindDate);
    const Bars b = BarsOf(e);
    const DoubleValue* dates = b.Field(kFieldDate);
    const int n = RangeN(args, b.count);
    if (!dates || n <= 0 || b.count < 1)
        return SetResult(r, kNoValue);
    return SetResult(r, dates[std::max<int64_t>(int64_t(b.count) - n, 0)].value);
}

DoubleValue* FunBetweenEndDate(DoubleValue* r, CExpression* e, FunctionParam*, Frame*, int* kind)
{
    SetKind(kind, kKindDate);
    const Bars b = BarsOf(e);
    const DoubleValue* dates = b.Field(kFieldDate);
    return SetResult(r, dates && b.count > 0 ? double(dates[b.count - 1].value) : kNoValue);
}

DoubleValue* FunCenterPrice(DoubleValue* r, CExpression*, FunctionParam*, Frame*, int*) { return SetResult(r, kNoValue); }

DoubleValue* FunZhangDieFuDu(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int*)
{
    const Bars b = BarsOf(e);
    const double open = BetweenOpen(b, RangeN(args, b.count)), close = BetweenClose(b);
    if (!IsValidNumber(open) || !IsValidNumber(close) || std::fabs(open) <= kTiny)
        return SetResult(r, kNoValue);
    return SetResult(r, (close - open) * 100.0 / open);
}

DoubleValue* FunZhengDangFuDu(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int*)
{
    const Bars b = BarsOf(e);
    const int n = RangeN(args, b.count);
    const double high = BetweenExtreme(b, kFieldHigh, n, std::greater<double>());
    const double low = BetweenExtreme(b, kFieldLow, n, std::less<double>());
    if (!IsValidNumber(high) || !IsValidNumber(low) || std::fabs(low) <= kTiny)
        return SetResult(r, kNoValue);
    return SetResult(r, (high - low) / low * 100.0);
}

DoubleValue* FunHuanShouLv(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int*)
{
    const Bars b = BarsOf(e);
    return SetResult(r, Turnover(b, RangeN(args, b.count)));
}

DoubleValue* FunBetweenShiChangBiLi(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int*)
{
    const Bars b = BarsOf(e);
    return SetResult(r, Turnover(b, RangeN(args, b.count)));
}

DoubleValue* FunQiangDu(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int*)
{
    const Bars b = BarsOf(e);
    const DoubleValue* closes = b.Field(kFieldClose);
    if (!closes)
        return SetResult(r, kNoValue);
    const int n = RangeN(args, b.count, kQiangDuDefault);
    double up = 0.0, down = 0.0, previous = kNoValue;
    for (int64_t i = std::max<int64_t>(int64_t(b.count) - n, 0); i < b.count; ++i) {
        const double c = closes[i].value;
        if (!IsValidNumber(c))
            continue;
        if (IsValidNumber(previous)) {
            const double d = c - previous;
            (d > 0 ? up : down) += d;
        }
        previous = c;
    }
    if (std::fabs(up - down) < kTiny)
        return SetResult(r, kNoValue);
    return SetResult(r, (up + down) / (up - down) * 100.0);
}

DoubleValue* FunLiangBiFuDu(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int*)
{
    const Bars b = BarsOf(e);
    const DoubleValue* volumes = b.Field(kFieldVolume);
    if (!volumes)
        return SetResult(r, kNoValue);
    // The mean of the five volumes up to bar i (missing ones not skipped).
    auto average = [&](int i) {
        if (b.count <= kVolumeWindow || i >= b.count)
            return kNoValue;
        if (i <= kVolumeWindow - 1)
            return 0.0;
        double sum = 0.0;
        for (int k = i - kVolumeWindow + 1; k <= i; ++k)
            sum += volumes[k].value;
        return sum / kVolumeWindow;
    };
    auto ratio = [&](int j) {
        const double a = j > 0 ? average(j - 1) : 0.0;
        return IsValidNumber(a) && a > 0 && std::fabs(a) > kTiny ? volumes[j].value / a : 0.0;
    };
    const int n = std::min(RangeN(args, b.count), b.count);
    double sum = 0.0;
    int counted = 0;
    for (int j = b.count - 1; j >= b.count - n; --j) {
        const double q = ratio(j);
        if (q != 0.0) {
            sum += q;
            ++counted;
        }
    }
    return SetResult(r, counted ? sum / counted : kNoValue);
}

DoubleValue* FunBkVol(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int* kind)
{
    return BlockFunction(r, e, args, kind, kKindBlockValue, [](const BlockMemberList& list, CKtDataSource*) {
        const std::vector<Member> members = CountedMembers(list);
        double sum = 0.0;
        for (const Member& m : members)
            sum += m.Hands();
        return members.empty() ? kNoValue : sum;
    });
}

DoubleValue* FunBkAmount(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int* kind)
{
    return BlockFunction(r, e, args, kind, kKindBlockValue, [](const BlockMemberList& list, CKtDataSource*) {
        const std::vector<Member> members = CountedMembers(list);
        double sum = 0.0;
        for (const Member& m : members)
            sum += m.amount;
        return members.empty() ? kNoValue : sum;
    });
}

// BK_DEAL (the volume sum over the capital sum) and BK_HUANSHOULV (the mean of the quotients).
static double BlockTurnover(const BlockMemberList& list, CKtDataSource* source, bool mean)
{
    if (!source)
        return kNoValue;
    const std::vector<Member> members = CountedMembers(list);
    if (members.empty())
        return kNoValue;
    double volumes = 0.0, capitals = 0.0, quotients = 0.0;
    for (const Member& m : members) {
        SelectMember(*source, m);
        const double capital = source->GetCapital();
        if (!UsableCapital(capital))
            return kNoValue;
        volumes += m.Hands();
        capitals += capital;
        quotients += m.Hands() / capital;
    }
    if (mean)
        return quotients / double(members.size());
    return std::fabs(capitals) <= kTiny ? kNoValue : volumes / capitals;
}

DoubleValue* FunBkDeal(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int* kind)
{
    return BlockFunction(r, e, args, kind, kKindBlockValue,
                         [](const BlockMemberList& list, CKtDataSource* s) { return BlockTurnover(list, s, false); });
}

DoubleValue* FunBkHuanShouLv(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int* kind)
{
    return BlockFunction(r, e, args, kind, kKindBlockValue,
                         [](const BlockMemberList& list, CKtDataSource* s) { return BlockTurnover(list, s, true); });
}

DoubleValue* FunBkShiYing(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int* kind)
{
    return BlockFunction(r, e, args, kind, kKindBlockValue, [](const BlockMemberList& list, CKtDataSource* s) {
        if (!s)
            return kNoValue;
        double sum = 0.0;
        int counted = 0;
        for (const Member& m : CountedMembers(list)) {
            SelectMember(*s, m);
            const double earnings = s->GetFinanceColumn(kColumnEarnings);
            if (earnings == 0 || earnings == kMissingData)
                continue;
            uint8_t code[kCodeInfoSize];
            std::memcpy(code, m.record, sizeof code);
            double unit = double(int32_t(reinterpret_cast<intptr_t>(CKtDataSource::SendHostRequest(kRequestPriceUnit, code))));
            if (unit == 0)
                unit = 1;
            sum += m.latest / (earnings * unit);
            ++counted;
        }
        return counted ? sum / counted : kNoValue;
    });
}

DoubleValue* FunBkZhangDieFuDu(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int* kind)
{
    return BlockFunction(r, e, args, kind, kKindBlockValue, [](const BlockMemberList& list, CKtDataSource*) {
        const std::vector<Member> members = CountedMembers(list);
        double sum = 0.0;
        for (const Member& m : members)
            sum += Change(m, true);
        return members.empty() ? kNoValue : sum / double(members.size());
    });
}

DoubleValue* FunBkQZhangDieFuDu(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int* kind)
{
    return BlockFunction(r, e, args, kind, kKindBlockValue, [](const BlockMemberList& list, CKtDataSource* s) {
        const std::vector<Member> members = CountedMembers(list);
        double weighted = 0.0, weights = 0.0;
        for (const Member& m : members) {
            double capital = 1.0;
            if (s) {
                SelectMember(*s, m);
                capital = s->GetCapital();
            }
            if (capital == 0 || capital == kMissingData || !IsValidNumber(capital))
                capital = 1.0;
            weighted += Change(m, true) * capital;
            weights += capital;
        }
        if (members.empty() || std::fabs(weights) <= kTiny)
            return kNoValue;
        return weighted / weights;
    });
}

DoubleValue* FunBkLingZhang(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int* kind)
{
    return BlockFunction(r, e, args, kind, 0, [](const BlockMemberList& list, CKtDataSource*) {
        return Leader(list, [](double c, double best) { return c > 0 && c > best; });
    });
}

DoubleValue* FunBkLingDie(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int* kind)
{
    return BlockFunction(r, e, args, kind, 0, [](const BlockMemberList& list, CKtDataSource*) {
        return Leader(list, [](double c, double best) { return c < 0 && c < best; });
    });
}

DoubleValue* FunBkNum(DoubleValue* r, CExpression* e, FunctionParam* args, Frame*, int* kind)
{
    return BlockFunction(r, e, args, kind, kKindBlockCount,
                         [](const BlockMemberList& list, CKtDataSource*) { return double(list.count); });
}

DoubleValue* FunBlockCalc(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    SetResult(r, kNoValue);
    if (!args || args->arguments.Count() == 0) {
        SetKind(kind, 0);
        return r;
    }
    CKtDataSource* source = CSystemFun::CallBlockContext(e);
    nodElement* itemNode = FirstArgument(args);
    if (!source || !itemNode || !frame)
        return r;
    const FormulaParamInfo* owner = OwnerRecordOf(frame->owner);
    const std::string* blockText = TextConstant(ArgumentAt(args, 1));
    std::string block = blockText ? *blockText : std::string();
    if (block.empty() && owner)
        block = owner->GetName();
    if (block.empty())
        return r;
    auto constant = [&](int index) {
        FunctionArg a(frame);
        if (nodElement* n = ArgumentAt(args, index))
            a.Evaluate(e, n);
        return ClampInt(a.IsSeries() && a.Count() > 0 ? double(a.Series()[0].value) : a.value);
    };
    const int32_t start = owner ? owner->first : constant(2);
    const int32_t end = owner ? owner->second : constant(3);
    FunctionArg dates(frame);
    if (nodElement* n = ArgumentAt(args, 4))
        dates.Evaluate(e, n);
    const int32_t year = constant(5);
    FunctionArg option(frame); // evaluated and passed on, never read
    if (nodElement* n = ArgumentAt(args, 6))
        option.Evaluate(e, n);
    const std::string* itemText = TextConstant(itemNode);
    const int item = itemText ? HistoryItemNumber(*itemText) : 0;
    SetResult(r, kSeriesMarker);
    if (item == 0)
        return r;
    PlaceBlockFinance(*source, frame, block, item, year, start, end, dates.Series(), dates.Count());
    return r;
}

DoubleValue* FunPeakBars(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    if (!ThreeArguments(r, e, args, frame, kind))
        return r;
    const Bars b = BarsOf(e);
    if (!b.source || b.count < 1)
        return r;
    FunctionArg kindArg(frame), percentArg(frame), mArg(frame);
    kindArg.Evaluate(e, ArgumentAt(args, 0));
    percentArg.Evaluate(e, ArgumentAt(args, 1));
    mArg.Evaluate(e, ArgumentAt(args, 2));
    const double priceKind = ArgAt(kindArg).At(0);
    static constexpr int kPriceFields[] = {kFieldOpen, kFieldHigh, kFieldLow, kFieldClose};
    if (!(priceKind >= 0 && priceKind < 4))
        return r;
    const DoubleValue* prices = b.Field(kPriceFields[int(priceKind)]);
    if (!prices)
        return r;
    const double t = ArgAt(percentArg).At(0) / 100.0;

    // The zigzag's turning points.
    ValueFootArray points;
    auto record = [&](int bar, double value) { points.Add(ValueFoot{bar, float(value)}); };
    const double first = prices[0].value;
    record(0, first);
    if (first != 0) {
        double high = first, low = first;
        int highBar = 0, lowBar = 0, turn = 0; // 1 up, -1 down
        for (int i = 1; i < b.count; ++i) {
            const double p = prices[i].value;
            bool recorded = false;
            if ((high - p) / p > t && high > p && turn != -1) {
                record(highBar, high);
                turn = -1;
                recorded = true;
            } else if ((p - low) / p > t && low < p && turn != 1) {
                record(lowBar, low);
                turn = 1;
                recorded = true;
            }
            if (recorded) {
                high = low = p;
                highBar = lowBar = i;
            }
            if (p > high)
                high = p, highBar = i;
            if (p < low)
                low = p, lowBar = i;
        }
    }
    if (points.GetAt(points.GetSize() - 1)->bar != b.count - 1)
        record(b.count - 1, prices[b.count - 1].value);

    const double m = ArgAt(mArg).At(0);
    if (!(m >= 1) || !IsValidNumber(m))
        return r;
    const int M = ClampInt(m);
    // The troughs: points below the point after them; then the last point when it lies later.
    std::vector<ValueFoot> lows;
    for (int j = 0; j + 1 < points.GetSize(); ++j)
        if (points.GetAt(j)->value < points.GetAt(j + 1)->value)
            lows.push_back(*points.GetAt(j));
    if (lows.empty())
        return r;
    const ValueFoot lastPoint = *points.GetAt(points.GetSize() - 1);
    if (lastPoint.bar > lows.back().bar)
        lows.push_back(lastPoint);
    if (M > int(lows.size()))
        return r;
    DoubleValue* out = ResultSeries(frame, b.count);
    if (!out)
        return r;
    for (size_t j = size_t(M - 1); j + 1 < lows.size(); ++j)
        for (int k = lows[j].bar + 1; k <= lows[j + 1].bar && k < b.count; ++k)
            out[k].value = k - lows[j + 1 - M].bar;
    return SetResult(r, kSeriesMarker);
}

DoubleValue* FunSar(DoubleValue* r, CExpression* e, FunctionParam* args, Frame* frame, int* kind)
{
    if (!ThreeArguments(r, e, args, frame, kind))
        return r;
    // The bars of the line's own data source, as the price functions read them.
    CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    const Bars b{source, source ? source->GetBarCount() : 0};
    const DoubleValue* high = b.Field(kFieldHigh);
    const DoubleValue* low = b.Field(kFieldLow);
    if (!high || !low)
        return r;
    const double n = EvaluateInPlace(e, ArgumentAt(args, 0), frame);
    const double step = EvaluateInPlace(e, ArgumentAt(args, 1), frame) / 100.0;
    const double most = EvaluateInPlace(e, ArgumentAt(args, 2), frame) / 100.0;
    if (!IsValidNumber(n) || !IsValidNumber(step) || !IsValidNumber(most) || n < 1 || step <= 0 || most < step)
        return r;
    const int first = ClampInt(n) - 1;
    if (first >= b.count || first < 1)
        return r;
    auto valid = [&](int i) { return IsValidNumber(high[i].value) && IsValidNumber(low[i].value); };
    for (int i = 0; i <= first; ++i)
        if (!valid(i))
            return r;
    DoubleValue* out = ResultSeries(frame, b.count);
    if (!out)
        return r;
    // The start: the N-bar low under a rising market (its last high above the one before), else
    // the N-bar high; the extreme is the other end of the range.
    // The records are packed: their values are read by copy, never bound to a reference.
    double hi = high[0].value, lo = low[0].value;
    for (int i = 1; i <= first; ++i) {
        hi = std::max(hi, double(high[i].value));
        lo = std::min(lo, double(low[i].value));
    }
    bool up = high[first].value >= high[first - 1].value;
    double sar = up ? lo : hi, extreme = up ? hi : lo, factor = step;
    out[first].value = sar;
    // The last two bars with prices: a bar without one is left empty and the stop goes on past it.
    int last = first, before = first - 1;
    for (int i = first + 1; i < b.count; ++i) {
        if (!valid(i))
            continue;
        const double barHigh = high[i].value, barLow = low[i].value;
        double next = sar + factor * (extreme - sar);
        // Never inside the last two bars' range.
        if (up)
            next = std::min({next, double(low[last].value), double(low[before].value)});
        else
            next = std::max({next, double(high[last].value), double(high[before].value)});
        if (up ? barLow <= next : barHigh >= next) {
            // Touched or crossed: the stop jumps to the extreme of the trend that ended, outside
            // this bar's own range.
            up = !up;
            next = up ? std::min(extreme, barLow) : std::max(extreme, barHigh);
            extreme = up ? barHigh : barLow;
            factor = step;
        } else if (up ? barHigh > extreme : barLow < extreme) {
            extreme = up ? barHigh : barLow;
            factor = std::min(factor + step, most);
        }
        sar = next;
        out[i].value = sar;
        before = last;
        last = i;
    }
    return SetResult(r, kSeriesMarker);
}

} // namespace formula
