#include "chart/FormulaCalcCondition.h"

#include "chart/FormulaCalc.h"
#include "common/DateHelpers.h"
#include "common/QuoteFields.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "data/files/NewStockPosition.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/UnionSelCondition.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/Value.h"
#include "host/FormulaHost.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace formulacalccondition_local {

using formula::SingleSelCondition;

inline constexpr double kEqualTolerance = 0.0001;
inline constexpr int kDayPeriod = 6;
inline constexpr const char* kEntryLine = "ENTERLONG";
// A quote field's real-time record: the other-data block, then the quote.
inline constexpr int kQuoteChannel = 0;

// One condition traced over its bars: whether it holds at each bar, the bar it is tested at
// and the first bar of the history window. A field condition holds or not at every bar.
struct Trace {
    std::vector<signed char> truth; // from bar truthFrom on
    int truthFrom = 0;
    int test = -1;
    int first = 0;
    std::optional<bool> constant;
    std::optional<double> value; // the tested line (or field) at the test bar

    bool HoldsBack(int back) const
    {
        if (constant) return *constant;
        const int at = test - back - truthFrom;
        return test >= 0 && at >= 0 && at < int(truth.size()) && truth[std::size_t(at)] != 0;
    }
    // The bars back from the test bar to the start of the history window.
    int HistorySpan() const { return constant || test < 0 ? 0 : std::max(test - first, 0); }
};

bool ReadNumber(const std::string& text, double& out)
{
    const std::string trimmed(plat::trimBlanks(text));
    if (trimmed.empty()) return false;
    char* end = nullptr;
    const double v = plat::strtodC(trimmed.c_str(), &end);
    if (!end || *end != '\0') return false;
    out = v;
    return true;
}

// A computed line's values by bar: none outside its bars, at no value and where not finite. The
// trace reads every bar of every instrument, so the lookups stay in line.
class LineView {
public:
    explicit LineView(const CFormulaCalc::CalcRetData::LineEntry* entry)
        : m_series(entry ? entry->line.series : nullptr), m_count(m_series ? entry->line.count : 0)
    {
    }
    std::optional<double> At(int j) const
    {
        if (j < 0 || j >= m_count) return std::nullopt;
        // The values are packed (12 bytes): the member is read by value, never bound by reference.
        const double value = m_series[j].value;
        return value != formula::kNoValue && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }

private:
    const formula::DoubleValue* m_series;
    int m_count;
};

// The comparison of the line (value l, the one before it prev) with p and q, as the trading
// test compares its buy line; crosses need the bar before.
inline bool Compare(int op, double l, std::optional<double> prev, std::optional<double> p, std::optional<double> q)
{
    switch (op) {
    case formula::kCompareAbove: return p && l > *p;
    case formula::kCompareBelow: return p && l < *p;
    case formula::kCompareEqual: return p && std::fabs(l - *p) < kEqualTolerance;
    case formula::kCompareBetween: return p && q && *p < l && l < *q;
    case formula::kCompareCrossUp: return p && prev && *prev < *p && *p < l;
    case formula::kCompareCrossDown: return p && prev && l < *p && *p < *prev;
    default: return false;
    }
}

formula::CExpression* FormulaOf(const std::string& name, int kind) { return CFormulaCalc::CompiledFormula(name, kind); }

// The key of the formula's first output line (unnamed lines have keys of their own).
std::string FirstOutputLine(formula::CExpression& expression)
{
    formula::CMapVariabile* variables = expression.GetVariables();
    if (!variables) return {};
    for (int i = 0; i < variables->GetOrderCount(); ++i) {
        const formula::CValue* line = variables->GetAt(i);
        if (!line || !line->HasFlags(formula::kValueOutputLine)) continue;
        for (const auto& [key, v] : variables->Entries())
            if (v == line) return key;
    }
    return {};
}

int PeriodCodeOf(const SingleSelCondition& condition)
{
    const int period = condition.info.period;
    return period >= 1 && period <= kPeriodMulti ? period : kDayPeriod;
}

// The instrument's field: finance fields from the finance table, quote fields from its
// stored real-time record.
std::optional<double> FieldValue(const StockUserInfo& stock, int id)
{
    const double finance = GetFinanceFieldValue(FindFinanceData(&stock.key), id);
    if (finance != kInvalidFinanceValue) return finance;
    const auto* record =
        static_cast<const NewStockPositionEx*>(FormulaRealTimeRecord(&stock, kQuoteChannel));
    if (!record) return std::nullopt;
    const std::uint8_t* body = record->body.data();
    return GetQuoteFieldValue(body + kOtherDataSize, record->body.size() - kOtherDataSize, body, &stock,
                              GetPriceUnit(&stock.key), id);
}

Trace FieldTrace(const SingleSelCondition& condition, const StockUserInfo& stock)
{
    Trace trace;
    double id = 0;
    const formula::SelCompare& c = condition.info.compare;
    std::optional<double> p, q;
    double n = 0;
    if (ReadNumber(c.first, n)) p = n;
    if (ReadNumber(c.second, n)) q = n;
    const std::optional<double> value =
        ReadNumber(condition.info.lineName, id) && id > 0 ? FieldValue(stock, int(id)) : std::nullopt;
    trace.value = value;
    // A field has no bar before: crosses never hold.
    trace.constant = value && Compare(c.op, *value, std::nullopt, p, q);
    return trace;
}

// back: the bars back from the test bar a test asks (with a history period: every bar).
Trace FormulaTrace(const SingleSelCondition& condition, const StockUserInfo& stock, const SelTestRange& range,
                   int back)
{
    Trace trace;
    const formula::SelConditionInfo& info = condition.info;
    formula::CExpression* expression = FormulaOf(info.name, info.kind);
    if (!expression) return trace;
    const bool compares = info.kind == formula::kKindTech;
    std::string line = info.kind == formula::kKindSystem ? std::string(kEntryLine) : compares ? info.lineName : "";
    if (line.empty()) line = FirstOutputLine(*expression);
    if (line.empty()) return trace;
    // A value text that is no number names another line of the formula.
    std::optional<double> p, q;
    std::string lineP, lineQ;
    double n = 0;
    if (compares) {
        if (ReadNumber(info.compare.first, n)) p = n;
        else lineP = info.compare.first;
        if (ReadNumber(info.compare.second, n)) q = n;
        else lineQ = info.compare.second;
    }
    int count = CFormulaCalc::LoadStockBars(stock.key, PeriodCodeOf(condition), range.exRights, range.endDate);
    if (count <= 0) return trace;
    CFormulaCalc::CalcRetData data;
    int first = 0;
    if (CFormulaCalc::CalcLines(expression, line, lineP, lineQ, &data, first, count) < 0 || !data.lineEntry1)
        return trace;
    const formula::CLineProperty& l = data.lineEntry1->line;
    const int bars = std::min(count, l.count);
    if (!l.series || bars <= 0) return trace;
    const LineView tested(data.lineEntry1), second(data.lineEntry2), third(data.lineEntry3);
    // The bars no test asks are left out: a screening's test is at its last bar.
    const int from = range.history ? 0 : std::max(0, bars - 1 - std::max(back, 0));
    trace.truthFrom = from;
    trace.truth.assign(std::size_t(bars - from), 0);
    for (int j = from; j < bars; ++j) {
        const std::optional<double> v = tested.At(j);
        if (!v) continue;
        if (!compares) {
            trace.truth[std::size_t(j - from)] = std::trunc(*v) != 0;
            continue;
        }
        const std::optional<double> pj = lineP.empty() ? p : second.At(j);
        const std::optional<double> qj = lineQ.empty() ? q : third.At(j);
        trace.truth[std::size_t(j - from)] = Compare(info.compare.op, *v, tested.At(j - 1), pj, qj);
    }
    trace.test = bars - 1;
    trace.value = tested.At(trace.test);
    trace.first = trace.test;
    if (range.history) {
        const int start = CFormulaCalc::FindStartBar(range.startDate, CFormulaCalc::GetLastBars().data(), bars);
        // No bar from the start date on: nothing to test.
        if (start < 0) trace.test = -1;
        trace.first = start < 0 ? 0 : start;
    }
    return trace;
}

bool ReadsBars(const SingleSelCondition& condition)
{
    switch (condition.info.kind) {
    case formula::kKindTech:
    case formula::kKindExplorer:
    case formula::kKindSystem:
    case formula::kKindKColor: return true;
    default: return false;
    }
}

Trace TraceOf(const SingleSelCondition& condition, const StockUserInfo& stock, const SelTestRange& range,
              int back = 0)
{
    if (ReadsBars(condition)) return FormulaTrace(condition, stock, range, back);
    switch (condition.info.kind) {
    case formula::kSelKindLineCompare: return FieldTrace(condition, stock);
    default: return {};
    }
}

// Some bar of the window back from the test bar where the traces hold (all or one of them).
bool HoldsInWindow(const std::vector<Trace>& traces, int fromBack, int toBack, bool all)
{
    if (traces.empty()) return false;
    for (int back = fromBack; back <= toBack; ++back) {
        const auto holds = [back](const Trace& t) { return t.HoldsBack(back); };
        if (all ? std::all_of(traces.begin(), traces.end(), holds) : std::any_of(traces.begin(), traces.end(), holds))
            return true;
    }
    return false;
}

int SpanOf(const std::vector<Trace>& traces, const SelTestRange& range)
{
    int span = 0;
    if (range.history)
        for (const Trace& t : traces) span = std::max(span, t.HistorySpan());
    return span;
}

} // namespace formulacalccondition_local

using namespace formulacalccondition_local;

SelTestRange SelTestRange::Of(const formula::SelStockRequest& request)
{
    SelTestRange range;
    range.endDate = std::uint32_t(request.endDate > 0 ? request.endDate : GetDateYYYYMMDD());
    range.history = (request.options & formula::kSelHistoryPeriod) != 0;
    range.startDate = range.history && request.startDate > 0 ? std::uint32_t(request.startDate) : 0;
    range.exRights = (request.options & formula::kSelExactExRights) != 0;
    return range;
}

bool CFormulaCalcCondition::Holds(const formula::SingleSelCondition& condition, const StockUserInfo& stock,
                                  const SelTestRange& range)
{
    std::vector<Trace> traces;
    traces.push_back(TraceOf(condition, stock, range));
    return HoldsInWindow(traces, 0, SpanOf(traces, range), true);
}

bool CFormulaCalcCondition::Holds(const formula::UnionSelCondition& condition, const StockUserInfo& stock,
                                  const SelTestRange& range)
{
    if (condition.groups.empty()) return false;
    for (const auto& group : condition.groups) {
        if (!group) return false;
        int from = 0, to = 0;
        if (group->firstDay != 0 || group->lastDay != 0) {
            from = std::max(0, int(std::min(group->firstDay, group->lastDay)));
            to = std::max(0, int(std::max(group->firstDay, group->lastDay)));
        }
        std::vector<Trace> traces;
        for (const auto& single : group->conditions)
            if (single) traces.push_back(TraceOf(*single, stock, range, to));
        if (!HoldsInWindow(traces, from, to + SpanOf(traces, range), group->join == formula::kJoinAll))
            return false;
    }
    return true;
}

bool CFormulaCalcCondition::LineValue(const formula::SingleSelCondition& condition, const StockUserInfo& stock,
                                      const SelTestRange& range, double& value)
{
    const Trace trace = TraceOf(condition, stock, range);
    if (!trace.value) return false;
    value = *trace.value;
    return true;
}

bool CFormulaCalcCondition::FirstLineValue(const std::string& name, const StockUserInfo& stock, std::uint32_t date,
                                           double& value)
{
    for (const int kind : {formula::kKindTech, formula::kKindExplorer, formula::kKindSystem, formula::kKindKColor}) {
        if (!FormulaOf(name, kind)) continue;
        SingleSelCondition condition;
        condition.info.name = name;
        condition.info.kind = kind;
        condition.info.period = CFormulaCalcCondition::kFirstLinePeriod;
        // Only the line is wanted: a comparison that never holds keeps the trace cheap.
        condition.info.compare.op = formula::kCompareNone;
        SelTestRange range;
        range.endDate = date;
        const Trace trace = FormulaTrace(condition, stock, range, 0);
        if (!trace.value) return false;
        value = *trace.value;
        return true;
    }
    return false;
}

int CFormulaCalcCondition::BarPeriodOf(const formula::SingleSelCondition& condition)
{
    return ReadsBars(condition) ? PeriodCodeOf(condition) : 0;
}
