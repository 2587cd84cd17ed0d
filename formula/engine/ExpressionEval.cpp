// The evaluator of CExpression: one walk of the tree per calculation, results poured into lines.
#include "formula/engine/Expression.h"

#include "formula/engine/EngineErrors.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/Lexer.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/Operators.h"
#include "formula/engine/SharedObjectTable.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

namespace formula {

namespace {

CKtDataSource* g_defaultSource = nullptr;
uint32_t g_defaultWord = 0;
double g_engineScalar = kNoValue;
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

// Lines computed together with an earlier line of their formula, each kept for its own call,
// which must come next on the thread, in order: the host asks for a formula's lines one after
// the other. Anything else in between (another calculation, a range, a formula freed) drops them.
struct AheadLine {
    const CExpression* line;
    const nodElement* tree;
    uint64_t call; // the thread's line calculation it is kept for
    CKtDataSource* source;
    uint32_t owner;
    DoubleValue* series; // owned, from the host's allocator
    int32_t count;
    uint32_t carry;
};

std::atomic<uint64_t> g_expressionsFreed{0};

struct LinesAhead {
    std::vector<AheadLine> lines; // in the order of their calls
    CExpression* head = nullptr;  // the line they were computed with
    uint64_t freedAt = 0;
    int taken = 0;

    ~LinesAhead() { Free(); }
    void Free()
    {
        for (const AheadLine& line : lines)
            HostFree(line.series, kHostSeries);
        lines.clear();
        head = nullptr;
        taken = 0;
    }
    // Nothing of a formula freed since they were computed: their pointers still name the lines.
    bool Current() const { return freedAt == g_expressionsFreed.load(std::memory_order_relaxed); }
};

thread_local LinesAhead t_linesAhead;
thread_local uint64_t t_lineCalls = 0;
// For the first line of a group: how many lines to compute together next time, cut to those its
// host went on to ask for (none: as many as fit). Keyed by address alone, so a formula in the
// place of a freed one may start with its figure: it only bounds the work, never the results.
thread_local std::unordered_map<const CExpression*, int> t_linesTogether;

int LinesTogetherFor(const CExpression* head)
{
    const auto it = t_linesTogether.find(head);
    return it == t_linesTogether.end() ? 0 : it->second;
}

// A whole line handed over from the lines computed with an earlier one, when it is the one
// kept for this call.
bool TakeLineAhead(const CExpression* line, uint64_t call, ExpCalcContext& frame)
{
    LinesAhead& ahead = t_linesAhead;
    if (ahead.lines.empty() || !ahead.Current())
        return false;
    const AheadLine next = ahead.lines.front();
    if (next.line != line || next.tree != line->GetTree() || next.call != call || next.source != frame.dataSource ||
        next.owner != frame.owner)
        return false;
    ahead.lines.erase(ahead.lines.begin());
    ++ahead.taken;
    frame.series = next.series;
    frame.count = next.count;
    frame.flags |= next.carry;
    if (ahead.lines.empty())
        ahead.Free();
    return true;
}

// Lines kept and not asked for: the group of their first line is cut to what was.
void DropLinesAhead()
{
    LinesAhead& ahead = t_linesAhead;
    if (ahead.head && ahead.Current() && !ahead.lines.empty()) {
        if (t_linesTogether.size() > 4096)
            t_linesTogether.clear();
        t_linesTogether[ahead.head] = 1 + ahead.taken;
    }
    ahead.Free();
}

// The whole line with the lines of its formula after it that run a block at a time beside it:
// its own series in the frame, theirs kept for their calls. False (nothing computed) when fewer
// than two lines fit or the line gives no series that way.
bool CalcLinesAhead(CExpression* head, ExpCalcContext& frame, SeriesCache* cache)
{
    const int most = LinesTogetherFor(head);
    CExpression* parent = head->GetParent();
    CMapVariabile* variables = parent && head->GetTree() && most != 1 ? parent->GetVariables() : nullptr;
    if (!variables)
        return false;
    const int total = variables->GetOrderCount();
    std::vector<CExpValue*> lines;
    std::vector<const CValue*> all;
    for (int i = 0; i < total; ++i) {
        CValue* value = variables->GetAt(i);
        auto* line = value && value->HasFlags(kValueFormula) ? static_cast<CExpValue*>(value) : nullptr;
        if (all.empty() && !(line && line->Formula() == head))
            continue;
        all.push_back(value);
        if (lines.size() == all.size() - 1 && line && line->Formula() && line->Formula()->GetTree() &&
            (most == 0 || int(lines.size()) < most))
            lines.push_back(line);
    }
    // Each line after the earlier ones of the group, reading neither itself nor one after it.
    size_t fit = 0;
    while (fit < lines.size() &&
           LinesTogether::Fits(lines[fit]->Formula(), {all.begin(), all.begin() + fit}, {all.begin() + fit, all.end()}))
        ++fit;
    if (fit < 2)
        return false;
    lines.resize(fit);
    LinesTogether together;
    std::vector<std::unique_ptr<ExpCalcContext>> frames;
    std::vector<SeriesCache> saved;
    auto cacheOf = [&](size_t k) -> SeriesCache& { return k == 0 && cache ? *cache : lines[k]->GetSeriesCache(); };
    for (size_t k = 0; k < lines.size(); ++k) {
        ExpCalcContext* into = &frame;
        if (k > 0) {
            frames.push_back(std::make_unique<ExpCalcContext>(0u));
            into = frames.back().get();
            into->dataSource = frame.dataSource;
            into->owner = frame.owner;
        }
        if (!together.Add(lines[k]->Formula(), into))
            break;
        // The later lines read this one's series through its cache, a block at a time.
        saved.push_back(cacheOf(k));
        cacheOf(k) = SeriesCache{into->series, 0, into->count};
    }
    if (together.Count() > 0)
        together.Run();
    // Each cache as the line-by-line calculation leaves it until the line's own call.
    for (size_t k = 0; k < saved.size(); ++k)
        cacheOf(k) = saved[k];
    if (together.Count() == 0)
        return false;
    LinesAhead& ahead = t_linesAhead;
    ahead.head = head;
    ahead.freedAt = g_expressionsFreed.load(std::memory_order_relaxed);
    for (int k = 1; k < together.Count(); ++k) {
        ExpCalcContext& kept = *frames[size_t(k - 1)];
        bool borrowed = false;
        int32_t count = 0;
        DoubleValue* series = kept.TakeSeries(count, borrowed);
        const CExpression* formula = lines[size_t(k)]->Formula();
        ahead.lines.push_back({formula, formula->GetTree(), t_lineCalls + uint64_t(k), frame.dataSource, frame.owner,
                               series, count, kept.flags & kFrameCarry});
    }
    return true;
}

} // namespace

void NoteExpressionFreed() { g_expressionsFreed.fetch_add(1, std::memory_order_relaxed); }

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
    ExpCalcContext frame(0u);
    frame.dataSource = line->dataSource;
    frame.owner = line->owner;
    g_engineScalar = kNoValue;
    const uint64_t call = ++t_lineCalls;
    // Only a whole line into a fresh record becomes the frame's series unchanged, which the lines
    // after it read: then it may be computed with them.
    const bool whole = cache && !line->series && first == 0 && n == 0;
    bool computed = whole && TakeLineAhead(this, call, frame);
    if (!computed) {
        DropLinesAhead();
        computed = whole && CalcLinesAhead(this, frame, cache);
    }
    if (computed)
        g_engineScalar = kSeriesMarker;
    else if (CalcScalar(g_engineScalar, &frame) != 0)
        return 0;
    line->lineFlags |= frame.flags & kFrameCarry;
    const double result = g_engineScalar;
    const bool ranged = line->series || first != 0 || n != 0;
    if (result != kSeriesMarker) {
        if (IsNoValueNumber(result) || !ranged)
            return 1;
        if (!line->series)
            line->AllocSeries(n);
        const int end = std::min(n, line->count);
        for (int i = first; i < end; ++i)
            line->series[i] = DoubleValue(result);
        return 1;
    }
    // A series marker without a series pours as no value.
    const DoubleValue* values = frame.series;
    const int count = values ? frame.count : 0;
    if (!values)
        return 1;
    if (ranged) {
        if (!line->series)
            line->AllocSeries(n);
        const int end = std::min({n, count, line->count});
        for (int i = first; i < end; ++i)
            if (!values[i].IsNoValue())
                line->series[i] = values[i];
        return 1;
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
        return 1;
    }
    if (!line->AllocSeries(count))
        return 1;
    DoubleValue* out = line->series;
    DoubleValue* mirror = target && target->count == count ? target->series : nullptr;
    for (int i = 0; i < count; ++i) {
        if (values[i].IsNoValue())
            continue;
        out[i] = values[i];
        if (mirror)
            mirror[i] = values[i];
    }
    return 1;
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
