// The routines of the operator and statement nodes, on numbers and whole series alike.
#include "formula/engine/Operators.h"

#include "formula/data/KtDataSource.h"
#include "formula/engine/EngineErrors.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace formula {

namespace {

using Frame = ExpCalcContext;

inline bool Valid(double v) { return v != kNoValue; }

// A child's result: a number, or a series (possibly empty when a stub gave the marker alone).
struct Operand {
    double number;
    const DoubleValue* series;
    int32_t count;
    bool IsSeries() const { return number == kSeriesMarker; }
};

Operand Take(double value, const Frame* child)
{
    if (value == kSeriesMarker)
        return {value, child->series, child->series ? child->count : 0};
    return {value, nullptr, 0};
}

void Carry(Frame* frame, const Frame* a, const Frame* b)
{
    frame->flags |= (a->flags | b->flags) & kFrameCarry;
}

// The shape every binary routine shares. NumberOp combines two numbers (no-value rules included);
// ElementOp gives the value of two valid elements (the no-value marker to leave one without). The
// elements are packed 12-byte records, so their doubles are read and written by value only.
template <typename NumberOp, typename ElementOp>
double Binary(nodElement* node, Frame* frame, CExpression* e, double* left, double* right, Frame* lf, Frame* rf,
              NumberOp numbers, ElementOp element)
{
    *left = e->Evaluate(node->left, lf);
    *right = e->Evaluate(node->right, rf);
    const Operand a = Take(*left, lf), b = Take(*right, rf);
    if (!a.IsSeries() && !b.IsSeries())
        return numbers(a.number, b.number);
    Carry(frame, lf, rf);
    const int32_t n = std::max(a.count, b.count);
    if (n < 1 || !frame->AllocSeries(n))
        return kNoValue;
    DoubleValue* out = frame->series;
    if (a.IsSeries() && b.IsSeries()) {
        const int32_t both = std::min(a.count, b.count);
        for (int32_t i = 0; i < both; ++i) {
            const double x = a.series[i].value, y = b.series[i].value;
            if (Valid(x) && Valid(y))
                out[i].value = element(x, y);
        }
        return kSeriesMarker;
    }
    // One series and one number: a number without value leaves every element without value.
    if (a.IsSeries()) {
        const double y = b.number;
        if (Valid(y))
            for (int32_t i = 0; i < a.count; ++i)
                if (const double x = a.series[i].value; Valid(x))
                    out[i].value = element(x, y);
    } else {
        const double x = a.number;
        if (Valid(x))
            for (int32_t i = 0; i < b.count; ++i)
                if (const double y = b.series[i].value; Valid(y))
                    out[i].value = element(x, y);
    }
    return kSeriesMarker;
}

// Arithmetic: a number without value makes the result without value.
template <typename Op>
double Arithmetic(nodElement* node, Frame* frame, CExpression* e, double* l, double* r, Frame* lf, Frame* rf)
{
    return Binary(
        node, frame, e, l, r, lf, rf,
        [](double x, double y) { return Valid(x) && Valid(y) ? Op::Apply(x, y) : kNoValue; },
        [](double x, double y) { return Op::Apply(x, y); });
}

struct AddOp { static double Apply(double x, double y) { return x + y; } };
struct SubOp { static double Apply(double x, double y) { return x - y; } };
struct MulOp { static double Apply(double x, double y) { return x * y; } };
struct PowOp { static double Apply(double x, double y) { return std::pow(x, y); } };

double Divide(nodElement* node, Frame* frame, CExpression* e, double* l, double* r, Frame* lf, Frame* rf)
{
    return Binary(
        node, frame, e, l, r, lf, rf,
        [frame](double x, double y) {
            if (!Valid(x) || !Valid(y))
                return kNoValue;
            if (y == 0.0) {
                ReportError(frame, kErrDivideByZero);
                return kNoValue;
            }
            return x / y;
        },
        [](double x, double y) { return y != 0.0 ? x / y : kNoValue; });
}

// Comparisons and logic: numbers without value give 0, elements without value stay so.
template <typename Op>
double Relation(nodElement* node, Frame* frame, CExpression* e, double* l, double* r, Frame* lf, Frame* rf)
{
    return Binary(
        node, frame, e, l, r, lf, rf,
        [](double x, double y) { return Valid(x) && Valid(y) && Op::Holds(x, y) ? 1.0 : 0.0; },
        [](double x, double y) { return Op::Holds(x, y) ? 1.0 : 0.0; });
}

struct LessOp { static bool Holds(double x, double y) { return x < y; } };
struct GreaterOp { static bool Holds(double x, double y) { return x > y; } };
struct EqualOp { static bool Holds(double x, double y) { return x == y; } };
struct GreaterEqualOp { static bool Holds(double x, double y) { return x >= y; } };
struct LessEqualOp { static bool Holds(double x, double y) { return x <= y; } };
struct NotEqualOp { static bool Holds(double x, double y) { return x != y; } };
struct AndOp { static bool Holds(double x, double y) { return x != 0.0 && y != 0.0; } };
struct OrOp { static bool Holds(double x, double y) { return x != 0.0 || y != 0.0; } };

double Not(nodElement* node, Frame* frame, CExpression* e, double* l, double* r, Frame* lf, Frame* rf)
{
    *r = e->Evaluate(node->right ? node->right : node->left, rf);
    const Operand a = Take(*r, rf);
    if (!a.IsSeries())
        return Valid(a.number) && a.number == 0.0 ? 1.0 : 0.0;
    Carry(frame, rf, rf);
    if (a.count < 1 || !frame->AllocSeries(a.count))
        return kNoValue;
    for (int32_t i = 0; i < a.count; ++i)
        if (const double x = a.series[i].value; Valid(x))
            frame->series[i].value = x == 0.0 ? 1.0 : 0.0;
    return kSeriesMarker;
}

// One-operand functions on their domain; outside it, no value (and, for the square root and the
// logarithm of one number, error -1004).
struct UnaryRule {
    double (*apply)(double);
    bool (*inDomain)(double);
    bool reportsDomain;
};

bool Anywhere(double) { return true; }
bool NotNegative(double x) { return x >= 0.0; }
bool Positive(double x) { return x > 0.0; }
bool UnitRange(double x) { return x >= -1.0 && x <= 1.0; }
bool TangentNotZero(double x) { return std::tan(x) != 0.0; }
double Cotangent(double x) { return 1.0 / std::tan(x); }
double Absolute(double x) { return std::fabs(x); }
double Sine(double x) { return std::sin(x); }
double Cosine(double x) { return std::cos(x); }
double Exponential(double x) { return std::exp(x); }
double SquareRoot(double x) { return std::sqrt(x); }
double Logarithm(double x) { return std::log(x); }
double Tangent(double x) { return std::tan(x); }
double ArcSine(double x) { return std::asin(x); }
double ArcCosine(double x) { return std::acos(x); }
double ArcTangent(double x) { return std::atan(x); }

template <const UnaryRule& Rule>
double Unary(nodElement* node, Frame* frame, CExpression* e, double* l, double* r, Frame* lf, Frame* rf)
{
    *l = e->Evaluate(node->left, lf);
    const Operand a = Take(*l, lf);
    if (!a.IsSeries()) {
        if (!Valid(a.number))
            return kNoValue;
        if (!Rule.inDomain(a.number)) {
            if (Rule.reportsDomain)
                ReportError(frame, kErrLogArgument);
            return kNoValue;
        }
        return Rule.apply(a.number);
    }
    Carry(frame, lf, lf);
    if (a.count < 1 || !frame->AllocSeries(a.count))
        return kNoValue;
    for (int32_t i = 0; i < a.count; ++i)
        if (const double x = a.series[i].value; Valid(x) && Rule.inDomain(x))
            frame->series[i].value = Rule.apply(x);
    return kSeriesMarker;
}

constexpr UnaryRule kAbs{Absolute, Anywhere, false};
constexpr UnaryRule kSin{Sine, Anywhere, false};
constexpr UnaryRule kCos{Cosine, Anywhere, false};
constexpr UnaryRule kExp{Exponential, Anywhere, false};
constexpr UnaryRule kSqrt{SquareRoot, NotNegative, true};
constexpr UnaryRule kLog{Logarithm, Positive, true};
constexpr UnaryRule kTg{Tangent, Anywhere, false};
constexpr UnaryRule kCtg{Cotangent, TangentNotZero, false};
constexpr UnaryRule kAsin{ArcSine, UnitRange, false};
constexpr UnaryRule kAcos{ArcCosine, UnitRange, false};
constexpr UnaryRule kAtan{ArcTangent, Anywhere, false};

double Constant(nodElement* node, Frame*, CExpression*, double*, double*, Frame*, Frame*) { return node->number; }

double Sequence(nodElement*, Frame*, CExpression*, double*, double*, Frame*, Frame*) { return 0.0; }

double BadOperator(nodElement*, Frame* frame, CExpression*, double*, double*, Frame*, Frame*)
{
    ReportError(frame, kErrOperator);
    return 0.0;
}

// Copies each right operand of the comma chain into a drawing attribute of the line, source order.
void AttachAttributes(CExpression* e, CExpValue* line, nodElement* current)
{
    nodElement* tree = nullptr;
    if (line->HasFlags(kValueUnnamedLine)) {
        CExpression* own = line->Formula();
        tree = own ? own->GetTree() : nullptr;
    } else {
        tree = current;
    }
    for (nodElement* node = tree; node && node->code == kNodeList; node = node->left) {
        nodElement* copy = CopyTree(node->right);
        if (!copy) {
            AddCompileError(new nodErrorInfo(kErrCopyFailed, -1, -1, {}, {}));
            return;
        }
        auto sub = std::make_unique<CExpression>();
        sub->SetParent(line->Formula() ? line->Formula() : e);
        sub->SetDataSourceLink(e->GetDataSourceLink());
        sub->AdoptTree(copy);
        auto value = std::make_unique<CExpValue>();
        value->SetFormula(sub.release());
        line->AddAttribute(value.release());
    }
}

double Comma(nodElement* node, Frame* frame, CExpression* e, double* l, double* r, Frame* lf, Frame* rf)
{
    CMapVariabile* variables = e->GetVariables();
    if (variables && variables->GetOrderCount() > 0) {
        // Only the parser's define pass attaches: a calculation must not add them again.
        CValue* last = variables->GetAt(variables->GetOrderCount() - 1);
        if ((frame->flags & kFrameDefinePass) && last && last->HasFlags(kValueFormula))
            AttachAttributes(e, static_cast<CExpValue*>(last), node);
        return kNoValue;
    }
    *l = e->Evaluate(node->left, lf);
    *r = e->Evaluate(node->right, rf);
    const Operand a = Take(*l, lf), b = Take(*r, rf);
    if (!a.IsSeries() && !b.IsSeries())
        return Valid(a.number) ? a.number : b.number;
    const Operand& from = a.IsSeries() ? a : b;
    const Frame* fromFrame = a.IsSeries() ? lf : rf;
    frame->flags |= fromFrame->flags & kFrameCarry;
    if (from.count < 1 || !frame->AllocSeries(from.count))
        return kNoValue;
    for (int32_t i = 0; i < from.count; ++i)
        frame->series[i] = from.series[i];
    return kSeriesMarker;
}

double CallFunction(nodElement* node, Frame* frame, CExpression* e)
{
    FunctionParam* param = node->Param();
    CFunExpresion* function = param ? param->function : nullptr;
    if (!function) {
        AddCompileError(new nodErrorInfo(kErrNoFunction, -1, -1, node->HasName() ? *node->name : std::string(), {}));
        return kNoValue;
    }
    double out = kNoValue;
    const int kind = function->Call(e, param, frame, out);
    return kind < 0 ? out : kNoValue;
}

// A definition outside the parser's define pass computes its right side.
double Definition(nodElement* node, Frame* frame, CExpression* e, double*, double*, Frame*, Frame*)
{
    return e->Evaluate(node->right, frame);
}

double FunctionCall(nodElement* node, Frame* frame, CExpression* e, double*, double*, Frame*, Frame*)
{
    return CallFunction(node, frame, e);
}

double OtherDataCall(nodElement* node, Frame* frame, CExpression* e, double*, double*, Frame*, Frame*)
{
    nodElement* call = node->right;
    if (!call)
        return kNoValue;
    DataSourceHolder* holder = node->Holder();
    CKtDataSource* source = holder ? holder->source.get() : nullptr;
    CKtDataSource* saved = frame->dataSource;
    if (source) {
        CKtDataSource* own = saved ? saved : e->GetDataSource() ? e->GetDataSource() : GetDefaultDataSource();
        source->SetReferenceSource(own);
        source->LoadAlignedBars({});
        frame->dataSource = nullptr;
    }
    e->SetCallDataSource(source);
    const double value = call->code == kNodeCall ? CallFunction(call, frame, e) : e->Evaluate(call, frame);
    e->SetCallDataSource(nullptr);
    frame->dataSource = saved;
    return value;
}

double FormulaLine(nodElement* node, Frame* frame, CExpression* e, double*, double*, Frame*, Frame*)
{
    FormulaReference* reference = node->Reference();
    CExpValue* value = reference ? reference->value : nullptr;
    CExpression* formula = value ? value->GetExpression() : nullptr;
    CMapVariabile* variables = formula ? formula->GetVariables() : nullptr;
    CValue* target = nullptr;
    if (variables && variables->GetOrderCount() > 0) {
        if (reference->lineName.empty())
            target = variables->GetAt(variables->GetOrderCount() - 1);
        else
            variables->Lookup(reference->lineName, target);
    }
    if (!target) {
        AddCompileError(new nodErrorInfo(kErrReference, -1, -1, node->HasName() ? *node->name : std::string(), {}));
        return kNoValue;
    }
    CKtDataSource* source = frame->dataSource ? frame->dataSource
                            : e->GetDataSource() ? e->GetDataSource() : GetDefaultDataSource();
    std::vector<std::unique_ptr<CLineProperty>> lines;
    std::vector<CExpValue*> computed;
    double scalar = kNoValue;
    for (int i = 0; i < variables->GetOrderCount(); ++i) {
        CValue* line = variables->GetAt(i);
        if (!line)
            continue;
        auto record = std::make_unique<CLineProperty>();
        record->lineFlags = frame->flags;
        record->dataSource = source;
        record->owner = frame->owner;
        const bool isTarget = line == target;
        line->CalcSeries(record.get(), 0, 0, isTarget ? frame : nullptr, nullptr);
        if (line->HasFlags(kValueFormula))
            computed.push_back(static_cast<CExpValue*>(line));
        lines.push_back(std::move(record));
        if (isTarget) {
            scalar = EngineScalar();
            break;
        }
    }
    // The lines go now: caches that point into them must not outlive them.
    for (CExpValue* line : computed)
        line->GetSeriesCache() = SeriesCache();
    while (!lines.empty())
        lines.pop_back();
    // The series the target line left in the frame is the node's value.
    return frame->series ? kSeriesMarker : scalar;
}

using Table = std::array<EvalRoutine, kDispatchSize>;

Table BuildTable()
{
    Table t{};
    t[kNodeAdd] = Arithmetic<AddOp>;
    t[kNodeSub] = Arithmetic<SubOp>;
    t[kNodeMul] = Arithmetic<MulOp>;
    t[kNodeDiv] = Divide;
    t[kNodePow] = Arithmetic<PowOp>;
    t[kNodeLess] = Relation<LessOp>;
    t[kNodeGreater] = Relation<GreaterOp>;
    t[kNodeEqual] = Relation<EqualOp>;
    t[kNodeGreaterEqual] = Relation<GreaterEqualOp>;
    t[kNodeLessEqual] = Relation<LessEqualOp>;
    t[kNodeNotEqual] = Relation<NotEqualOp>;
    t[kNodeOr] = Relation<OrOp>;
    t[kNodeAnd] = Relation<AndOp>;
    t[kNodeNot] = Not;
    t[kNodeBadOperator] = BadOperator;
    t[kNodeAbs] = Unary<kAbs>;
    t[kNodeSin] = Unary<kSin>;
    t[kNodeCos] = Unary<kCos>;
    t[kNodeExp] = Unary<kExp>;
    t[kNodeSqrt] = Unary<kSqrt>;
    t[kNodeLogx] = Unary<kLog>;
    t[kNodeTg] = Unary<kTg>;
    t[kNodeCtg] = Unary<kCtg>;
    t[kNodeAsin] = Unary<kAsin>;
    t[kNodeAcos] = Unary<kAcos>;
    t[kNodeAtg] = Unary<kAtan>;
    t[kNodeConst] = Constant;
    t[kNodeSequence] = Sequence;
    t[kNodeList] = Comma;
    t[kNodeAssign] = Definition;
    t[kNodeDefineLine] = Definition;
    t[kNodeCall] = FunctionCall;
    t[kNodeReference] = FormulaLine;
    t[kNodeDataSource] = OtherDataCall;
    t[kNodeWhile] = EvaluateWhile;
    return t;
}

} // namespace

EvalRoutine DispatchRoutine(int code)
{
    static const Table table = BuildTable();
    return code >= 0 && code < kDispatchSize ? table[code] : nullptr;
}

double EvaluateNamedValue(nodElement* node, ExpCalcContext* frame, CExpression* e)
{
    if (!node->HasName()) {
        ReportError(frame, kErrNameUndefined);
        return kNoValue;
    }
    // A text constant is read by the function it is given to; as a number it has no value.
    if (node->flags & kNodeStringLiteral)
        return kNoValue;
    int kind = kNameNowhere;
    CValue* value = e->ResolveName(*node->name, kind, -1);
    if (!value || kind == kNameNowhere) {
        ReportError(frame, kErrUndefinedVariable);
        return kNoValue;
    }
    if (kind == kNameOwn && value->HasFlags(kValueFormula)) {
        const SeriesCache& cache = static_cast<CExpValue*>(value)->GetSeriesCache();
        if (!cache.IsValid())
            return kNoValue;
        if (frame->OneBar() && frame->barIndex >= 0 && frame->barIndex < cache.count)
            return cache.series[frame->barIndex].value;
        frame->LendSeries(cache.series, cache.count);
        return kSeriesMarker;
    }
    return value->GetValue(frame);
}

} // namespace formula
