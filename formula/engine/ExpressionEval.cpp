// The evaluator of CExpression: one walk of the tree per calculation, results poured into lines.
#include "formula/engine/Expression.h"

#include "formula/data/KtDataSource.h"
#include "formula/engine/EngineErrors.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/Lexer.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/Operators.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace formula {

namespace {

// Each thread calculates with its own default source and last result: screenings evaluate
// instruments on several threads at once.
thread_local CKtDataSource* g_defaultSource = nullptr;
thread_local uint32_t g_defaultWord = 0;
thread_local double g_engineScalar = kNoValue;
WhileQuestionFn g_whileQuestion = nullptr;
// Iterations a loop may run before it asks; raised by every confirmation, never lowered.
inline constexpr int kWhileFirstLimit = 1000;
inline constexpr int kWhileRaise = 500;
int g_whileLimit = kWhileFirstLimit;

bool IsNoValueNumber(double v) { return v >= 2147483647.0 && v < 2147483648.0; }

// Truncated toward zero into 32 bits; numbers beyond give the no-value integer.
int32_t TruncatedInt(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return kNoValueInt;
    return static_cast<int32_t>(v);
}

// Drops the lines of the loop's last run, and the caches of its statements that point into them.
void ClearWhileLines(WhileRecord& loop)
{
    for (auto& [value, line] : loop.lines) {
        SeriesCache& cache = static_cast<CExpValue*>(value)->GetSeriesCache();
        if (cache.series && cache.series == line->series)
            cache = SeriesCache();
    }
    loop.lines.clear();
}

// Computes one statement of the loop into a new line; its scalar is the engine's. The
// statement's line of the iteration before goes, so a long loop holds one line per statement.
void ComputeWhileStatement(WhileRecord& loop, CValue* value, ExpCalcContext* frame)
{
    if (!value || !value->HasFlags(kValueFormula))
        return;
    auto line = std::make_unique<CLineProperty>();
    line->dataSource = frame ? frame->dataSource : nullptr;
    line->owner = frame ? frame->owner : 0;
    value->CalcSeries(line.get(), 0, 0, nullptr, nullptr);
    for (auto& [held, old] : loop.lines) {
        if (held == value) {
            old = std::move(line);
            return;
        }
    }
    loop.lines.emplace_back(value, std::move(line));
}

// Line calculations of this thread so far: a series computed ahead serves only the calculation
// it was made for.
thread_local uint64_t t_lineCalculations = 0;

// Whether a series computed ahead is what the line's calculation would give now: the calculation
// it was made for, the same data source, still with bars, the same owner, and every line it read
// still holding what it read.
bool AheadHolds(const SeriesAhead& ahead, const CLineProperty& line, uint64_t calculation)
{
    if (ahead.calculation != calculation || !ahead.frame || !ahead.frame->series ||
        (ahead.frame->flags & kFrameBorrowed) || !ahead.source || line.dataSource != ahead.source ||
        line.owner != ahead.owner || ahead.source->GetBarCount() < 1)
        return false;
    return std::all_of(ahead.reads.begin(), ahead.reads.end(), [](const SeriesAhead::Read& read) {
        return read.line->series && read.line->content == read.content && read.line->count == read.count;
    });
}

// Names are unique across threads; each thread takes a block of them at a time, so threads
// that calculate at once do not share one counter's cache line at every series.
std::atomic<uint64_t> g_seriesContent{0};
inline constexpr uint64_t kContentBlock = uint64_t(1) << 16;
thread_local uint64_t t_contentNext = 0;
thread_local uint64_t t_contentEnd = 0;

} // namespace

uint64_t LineCalculations() { return t_lineCalculations; }

uint64_t NewSeriesContent()
{
    if (t_contentNext == t_contentEnd) {
        t_contentNext = g_seriesContent.fetch_add(kContentBlock) + 1;
        t_contentEnd = t_contentNext + kContentBlock;
    }
    return t_contentNext++;
}

void SetDefaultDataSource(CKtDataSource* source, uint32_t word)
{
    g_defaultSource = source;
    g_defaultWord = word;
}

CKtDataSource* GetDefaultDataSource() { return g_defaultSource; }

double EngineScalar() { return g_engineScalar; }

void SetWhileQuestion(WhileQuestionFn ask) { g_whileQuestion = ask; }

void ReportError(ExpCalcContext* frame, int code)
{
    if (!frame || frame->ReportsErrors())
        AddCompileError(new nodErrorInfo(code, -1, -1, {}, {}));
}

double CExpression::Evaluate(nodElement* node, ExpCalcContext* frame)
{
    if (!node || node->code == 0) {
        if (frame && !frame->ReportsErrors())
            return kNoValue;
        AddCompileError(new nodErrorInfo(kErrNoNode, -1, -1, {}, {}));
        return kNoValue;
    }
    // Without a frame the node still needs one to leave a series in; errors are then reported.
    ExpCalcContext own(kFrameReportErrors);
    if (!frame)
        frame = &own;
    try {
        const EvalRoutine routine = DispatchRoutine(node->code);
        if (!routine)
            return EvaluateNamedValue(node, frame, this);
        ExpCalcContext left(frame), right(frame);
        left.flags = right.flags = frame->flags & (kFrameReportErrors | kFrameDefinePass | kFrameOneBar);
        left.barIndex = right.barIndex = frame->barIndex;
        double l = kNoValue, r = kNoValue;
        return routine(node, frame, this, &l, &r, &left, &right);
    } catch (...) {
        return kNoValue;
    }
}

int CExpression::CalcScalar(double& out, ExpCalcContext* frame)
{
    if (!m_tree)
        return -1;
    out = Evaluate(m_tree, frame);
    return 0;
}

int CExpression::CalcLine(CLineProperty* line, int first, int n, ExpCalcContext* target, SeriesCache* cache)
{
    if (!line || first < 0)
        return 0;
    const uint64_t calculation = ++t_lineCalculations;
    const bool ranged = line->series || first != 0 || n != 0;
    if (cache)
        cache->shift = FieldShift();
    // What was computed ahead serves this calculation or none.
    const std::unique_ptr<SeriesAhead> ahead = cache ? std::move(cache->ahead) : nullptr;
    ExpCalcContext frame(0u);
    frame.dataSource = line->dataSource;
    frame.owner = line->owner;
    g_engineScalar = kNoValue;
    // Names the values of the frame's series when lines computed ahead read them.
    uint64_t content = 0;
    if (ahead && AheadHolds(*ahead, *line, calculation)) {
        bool borrowed = false;
        frame.flags |= ahead->frame->flags & kFrameCarry;
        frame.series = ahead->frame->TakeSeries(frame.count, borrowed);
        content = ahead->content;
        g_engineScalar = kSeriesMarker;
    } else {
        if (!m_tree)
            return 0;
        // Lines are computed ahead only beside a calculation of all the bars from the first.
        const CKtDataSource* source = line->dataSource;
        const bool allBars = first == 0 && (n == 0 || (source && n >= source->GetBarCount()));
        g_engineScalar = cache && allBars && !target ? EvaluateLineRoot(m_tree, &frame, this, &content)
                                                     : Evaluate(m_tree, &frame);
    }
    line->lineFlags |= frame.flags & kFrameCarry;
    const double result = g_engineScalar;
    // The line's values are named by content where they are the frame's series over all of it.
    auto settle = [&](bool same) {
        if (cache)
            cache->content = same && content ? content : NewSeriesContent();
        return 1;
    };
    if (result != kSeriesMarker) {
        if (IsNoValueNumber(result) || !ranged)
            return settle(false);
        if (!line->series)
            line->AllocSeries(n);
        const int end = std::min(n, line->count);
        for (int i = first; i < end; ++i)
            line->series[i] = DoubleValue(result);
        return settle(false);
    }
    // A series marker without a series pours as no value.
    const DoubleValue* values = frame.series;
    const int count = values ? frame.count : 0;
    if (!values)
        return settle(false);
    if (ranged) {
        if (!line->series)
            line->AllocSeries(n);
        const int end = std::min({n, count, line->count});
        // The record holds the frame's values when they cover it from bar 0 and it has none
        // where they have none.
        bool same = first == 0 && end == count && std::min(n, line->count) == count;
        DoubleValue* out = line->series;
        for (int i = first; i < end; ++i) {
            if (!values[i].IsNoValue())
                out[i] = values[i];
            else if (!out[i].IsNoValue())
                same = false;
        }
        return settle(same);
    }
    if (target)
        target->AllocSeries(count);
    if (cache) {
        cache->firstBar = 0;
        cache->count = count;
    }
    // A series the frame made itself becomes the line's: the same elements, without a copy.
    if (!target && !(frame.flags & kFrameBorrowed)) {
        line->AllocSeries(0);
        bool borrowed = false;
        int32_t taken = 0;
        line->series = frame.TakeSeries(taken, borrowed);
        line->count = line->allocated = taken;
        // The series is the field shifted, read from its source: chains may read the field instead.
        if (cache && taken > 0 && frame.dataSource && IsFieldShift(m_tree)) {
            cache->shift = {line->series, taken, frame.dataSource, frame.dataSource->LoadNumber()};
            (m_parent ? m_parent : this)->NoteShiftedLine();
        }
        return settle(true);
    }
    if (!line->AllocSeries(count))
        return settle(false);
    DoubleValue* out = line->series;
    DoubleValue* mirror = target && target->count == count ? target->series : nullptr;
    for (int i = 0; i < count; ++i) {
        if (values[i].IsNoValue())
            continue;
        out[i] = values[i];
        if (mirror)
            mirror[i] = values[i];
    }
    return settle(true);
}

void CExpression::AdoptTree(nodElement* tree)
{
    FreeNodeTree(m_tree);
    m_tree = tree;
    m_pos = -1;
}

CValue* CExpression::GetVariableAt(int index) const
{
    if (!m_variables)
        return nullptr;
    if (index == -1)
        index = m_variables->GetOrderCount() - 1;
    return m_variables->GetAt(index);
}

CValue* CExpression::FindVariable(const std::string& name) const
{
    CValue* value = nullptr;
    if (m_variables && m_variables->Lookup(NameKey(name), value))
        return value;
    return nullptr;
}

double EvaluateWhile(nodElement* node, ExpCalcContext* frame, CExpression* formula, double*, double*,
                     ExpCalcContext*, ExpCalcContext*)
{
    // The outer loop node holds the loop's maps (copies of it share them); the inner one none.
    auto* loop = static_cast<WhileRecord*>(node->data);
    if (!loop)
        return kNoValue;
    ClearWhileLines(*loop);
    CMapVariabile* ordered = loop->outputs;
    // Never at compile time: a loop runs only when a calculation asks for it.
    if (!ordered || ordered->GetOrderCount() == 0 || (frame->flags & kFrameDefinePass))
        return kNoValue;
    auto condition = [&] {
        ComputeWhileStatement(*loop, ordered->GetAt(0), frame);
        return TruncatedInt(g_engineScalar);
    };
    int iterations = 0;
    for (int test = condition(); test != 0 && test != kNoValueInt; test = condition()) {
        if (++iterations > g_whileLimit) {
            if (!g_whileQuestion || !g_whileQuestion(kWhileQuestionText))
                break;
            g_whileLimit += kWhileRaise;
        }
        for (int k = 1; k < ordered->GetOrderCount(); ++k) {
            CValue* statement = ordered->GetAt(k);
            ComputeWhileStatement(*loop, statement, frame);
            if (!statement)
                continue;
            // Later statements and the next test read this statement's new series.
            const std::string& name = statement->GetName();
            ordered->SetAt(name, statement);
            CValue* held = nullptr;
            if (loop->variables && loop->variables->Lookup(name, held))
                loop->variables->SetAt(name, statement);
        }
    }
    return kNoValue;
}

} // namespace formula
