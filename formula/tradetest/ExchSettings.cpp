#include "formula/tradetest/ExchSettings.h"

#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/GbkField.h"
#include "formula/editor/GridCtrl.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaDrawParam.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/NumericValue.h"
#include "formula/engine/SharedObjectTable.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "platform/base/Archive.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace formula {

namespace {

// More parameters than a formula can hold: a file asking for more is not believed.
inline constexpr int32_t kMaxOptimizeParams = 1024;

// The longest start of the GBK bytes within limit that ends on a character boundary.
size_t GbkPrefixLength(const std::string& gbk, size_t limit)
{
    size_t at = 0;
    while (at < gbk.size()) {
        const size_t step = static_cast<uint8_t>(gbk[at]) >= 0x81 && at + 1 < gbk.size() ? 2 : 1;
        if (at + step > limit)
            break;
        at += step;
    }
    return at;
}

} // namespace

void TExchHead::Serialize(plat::Archive& ar)
{
    if (ar.isStoring())
        ar.writeU8(m_kind);
    else
        ar.readU8(m_kind);
}

void TExchModel::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeI32(perStock);
        ar.writeI16(maxHeld);
        ar.writeI32(buyAll);
        ar.writeI16(maxBuyPerBar);
        ar.writeI32(option1);
        ar.writeI32(option2);
        ar.writeF64(initialCapital);
        sortCondition.Serialize(ar);
        const auto held = std::count_if(stocks.begin(), stocks.end(), [](auto* s) { return s != nullptr; });
        ar.writeI32(static_cast<int32_t>(held));
        for (const StockUserInfo* s : stocks) {
            if (!s)
                continue;
            ar.writeGbkBytes(s->key.codeText());
            ar.writeU16(s->key.market);
        }
        ar.writeF64(CommissionRate);
        return;
    }
    ar.readI32(perStock);
    ar.readI16(maxHeld);
    ar.readI32(buyAll);
    ar.readI16(maxBuyPerBar);
    ar.readI32(option1);
    ar.readI32(option2);
    ar.readF64(initialCapital);
    if (ar.ok())
        sortCondition.Serialize(ar);
    int32_t count = 0;
    if (!ar.readI32(count))
        return;
    stocks.clear();
    // The count is not trusted: every entry is read from the bytes there, up to a cut.
    for (int32_t i = 0; i < count && ar.ok(); ++i) {
        std::string code;
        uint16_t market = 0;
        if (!ar.readGbkBytes(code) || !ar.readU16(market))
            return;
        const CodeInfo key(market, code.substr(0, CodeInfo::kCodeLength));
        if (!resolveStock) {
            stocks.push_back(nullptr);
            continue;
        }
        if (StockUserInfo* stock = resolveStock(&key))
            stocks.push_back(stock);
    }
    ar.readF64(CommissionRate);
}

void TExchBuy::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeI32(testDays);
        ar.writeI32(TestStartDate);
        ar.writeI32(TestEndDate);
        ar.writeI32(excludeForced);
        ar.writeString(lineName);
        condition.Serialize(ar);
        ar.writeI16(buyMode);
        ar.writeF32(buyAmount);
        ar.writeI16(repeatMode);
        ar.writeF32(repeatPercent);
        ar.writeI32(ignoreRepeat);
        ar.writeI16(ignoreCount);
        return;
    }
    ar.readI32(testDays);
    ar.readI32(TestStartDate);
    ar.readI32(TestEndDate);
    ar.readI32(excludeForced);
    ar.readString(lineName);
    if (ar.ok())
        condition.Serialize(ar);
    ar.readI16(buyMode);
    ar.readF32(buyAmount);
    ar.readI16(repeatMode);
    ar.readF32(repeatPercent);
    ar.readI32(ignoreRepeat);
    ar.readI16(ignoreCount);
}

void TExchBuy::SetFormula(const CExpression* formula, const std::string& defaultLine)
{
    condition = LineCondition{};
    CMapVariabile* map = SharedFormulaMap();
    CValue* found = nullptr;
    if (!formula || !map || !map->LookupTyped(formula->GetName(), formula->GetKind(), found) || !found)
        return;
    CExpression* stored = found->GetExpression();
    if (!stored)
        return;
    std::string text;
    std::vector<std::unique_ptr<CFormulaDrawParam>> lines;
    stored->GetDrawParams(text, lines);
    lineName = defaultLine;
    for (const auto& line : lines)
        lineName = line && line->name[0] ? std::string(line->name) : defaultLine;
}

void TExchSell::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        for (int32_t on : {closeAfterOn, takeProfitOn, stopLossOn, drawdownOn, sidewaysOn})
            ar.writeI32(on);
        for (float f : {closeAfterPeriods, takeProfitPercent, stopLossPercent})
            ar.writeF32(f);
        for (int16_t v : {drawdownPercent, sidewaysPercent, drawdownPeriods, sidewaysPeriods})
            ar.writeI16(v);
        return;
    }
    for (int32_t* on : {&closeAfterOn, &takeProfitOn, &stopLossOn, &drawdownOn, &sidewaysOn})
        ar.readI32(*on);
    for (float* f : {&closeAfterPeriods, &takeProfitPercent, &stopLossPercent})
        ar.readF32(*f);
    for (int16_t* v : {&drawdownPercent, &sidewaysPercent, &drawdownPeriods, &sidewaysPeriods})
        ar.readI16(*v);
}

// --- optimisation ---

int64_t ValueCount(const TExchParamRange& range)
{
    const double step = range.step == 0.0 ? 1.0 : range.step;
    const double n = std::trunc((range.maxValue - range.minValue) / step) + 1.0;
    if (!(n > 0.0))
        return 0;
    if (n >= 9.0e18)
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(n);
}

double RangeValue(const TExchParamRange& range, int64_t k)
{
    if (k < 0)
        return range.minValue;
    return std::min(range.minValue + static_cast<double>(k) * range.step, range.maxValue);
}

TExchOptimize& TExchOptimize::operator=(const TExchOptimize& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

bool TExchOptimize::IsValid() const
{
    return !ranges.empty() && !marks.empty() && capacity > 0 && paramCount >= 0 && paramCount <= capacity &&
           static_cast<size_t>(capacity) <= ranges.size() && static_cast<size_t>(capacity) <= marks.size();
}

bool TExchOptimize::IsMarked(int i) const
{
    return IsValid() && i >= 0 && i < paramCount && marks[i] == kMarkOptimised;
}

void TExchOptimize::Clear()
{
    ranges.clear();
    marks.clear();
    paramCount = 0;
    capacity = 0;
}

bool TExchOptimize::Allocate(int newCapacity)
{
    Clear();
    if (newCapacity <= 0 || newCapacity > kMaxOptimizeParams)
        return false;
    ranges.assign(newCapacity, TExchParamRange{});
    marks.assign(newCapacity, kMarkKept);
    capacity = newCapacity;
    return true;
}

int TExchOptimize::MarkedCount() const
{
    int n = 0;
    for (int i = 0; i < paramCount; ++i)
        n += IsMarked(i) ? 1 : 0;
    return n;
}

int64_t TExchOptimize::CombinationCount() const
{
    if (!IsValid() || MarkedCount() == 0)
        return 0;
    int64_t product = 1;
    for (int i = 0; i < paramCount; ++i) {
        if (!IsMarked(i))
            continue;
        const int64_t n = ValueCount(ranges[i]);
        if (n == 0)
            return 0;
        if (product > std::numeric_limits<int64_t>::max() / n)
            product = std::numeric_limits<int64_t>::max();
        else
            product *= n;
    }
    return product;
}

int TExchOptimize::MarkedIndex(int k) const
{
    for (int i = 0; i < paramCount; ++i)
        if (IsMarked(i) && k-- == 0)
            return i;
    return -1;
}

bool TExchOptimize::SetRunValues(int64_t combination, TExchCaclResult* run) const
{
    if (!IsValid() || !run || combination < 0 || combination >= CombinationCount())
        return false;
    for (int k = MarkedCount() - 1; k >= 0 && combination > 0; --k) {
        const int i = MarkedIndex(k);
        if (i < 0 || static_cast<size_t>(i) >= run->values.size())
            return false;
        const int64_t n = ValueCount(ranges[i]);
        run->values[i] = RangeValue(ranges[i], combination % n);
        combination /= n;
    }
    return true;
}

void TExchOptimize::CopyFrom(const TExchOptimize& other)
{
    Allocate(other.capacity);
    m_kind = other.m_kind;
    if (!IsValid())
        return;
    const int n = std::clamp(other.paramCount, 0, capacity);
    for (int i = 0; i < n && static_cast<size_t>(i) < other.ranges.size(); ++i) {
        ranges[i] = other.ranges[i];
        marks[i] = i < static_cast<int>(other.marks.size()) ? other.marks[i] : kMarkKept;
    }
    paramCount = n;
}

bool TExchOptimize::LoadFromFormula(const CExpression* formula, bool narrow)
{
    if (!formula) {
        Clear();
        return true;
    }
    const auto params = NumericParams(*formula);
    if (!Allocate(static_cast<int>(params.size())))
        return params.empty();
    for (size_t i = 0; i < params.size(); ++i) {
        CNumericValue* p = params[i].second;
        if (!p)
            return false;
        TExchParamRange& r = ranges[i];
        WriteGbkField(r.name, sizeof r.name, params[i].first, sizeof r.name - 1);
        r.maxValue = p->GetMax();
        r.minValue = p->GetMin();
        const double value = p->GetValue(nullptr);
        if (narrow && std::trunc(r.maxValue - r.minValue) > 5) {
            r.maxValue = std::min(value + 5, r.maxValue);
            r.minValue = std::max(value - 5, r.minValue);
            r.step = 1;
        } else if (p->GetStep() != 0.0) {
            r.step = p->GetStep();
        } else {
            r.step = r.maxValue != r.minValue ? r.maxValue - r.minValue : 1;
        }
        marks[i] = narrow ? kMarkOptimised : kMarkKept;
    }
    paramCount = static_cast<int32_t>(params.size());
    return true;
}

void TExchOptimize::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        const int32_t n = IsValid() ? paramCount : 0;
        ar.writeI32(n);
        ar.writeI32(IsValid() ? capacity : 0);
        for (int i = 0; i < n; ++i) {
            const TExchParamRange& r = ranges[i];
            ar.writeGbkBytes(std::string(r.name, strnlen(r.name, sizeof r.name)));
            ar.writeF64(r.minValue);
            ar.writeF64(r.maxValue);
            ar.writeF64(r.step);
        }
        std::string text(marks.begin(), marks.end());
        text.resize(strnlen(text.c_str(), text.size()));
        ar.writeGbkBytes(text);
        return;
    }
    int32_t count = 0, size = 0;
    if (!ar.readI32(count) || !ar.readI32(size))
        return;
    Allocate(size); // refused sizes leave no arrays: the records are then read and dropped
    int32_t kept = 0;
    for (int32_t i = 0; i < count && ar.ok(); ++i) {
        TExchParamRange r;
        std::string name;
        ar.readGbkBytes(name);
        ar.readF64(r.minValue);
        ar.readF64(r.maxValue);
        ar.readF64(r.step);
        if (ar.failed())
            break;
        const size_t n = GbkPrefixLength(name, sizeof r.name - 1);
        std::memcpy(r.name, name.data(), n);
        if (IsValid() && kept < capacity)
            ranges[kept++] = r;
    }
    paramCount = kept;
    std::string text;
    if (ar.readGbkBytes(text) && IsValid())
        std::copy_n(text.begin(), std::min<size_t>(text.size(), capacity), marks.begin());
}

} // namespace formula
