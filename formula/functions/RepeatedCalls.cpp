#include "formula/functions/RepeatedCalls.h"

#include "formula/data/KtDataSource.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/Expression.h"
#include "formula/engine/NodeElement.h"
#include "formula/engine/Operators.h"
#include "formula/engine/SharedObjectTable.h"
#include "formula/functions/SystemFun.h"

#include <cstring>

namespace formula {

namespace {

thread_local RepeatedCalls* t_run = nullptr;

// Argument trees deeper than this are computed as they are.
constexpr int kMaxKeyDepth = 32;

template <typename T>
void Append(std::string& key, const T& bits)
{
    key.append(reinterpret_cast<const char*>(&bits), sizeof bits);
}

// The operators whose value is that of their operands alone.
bool IsPlainOperator(uint8_t code)
{
    switch (code) {
    case kNodeAdd: case kNodeSub: case kNodeMul: case kNodeDiv: case kNodePow:
    case kNodeLess: case kNodeGreater: case kNodeEqual: case kNodeGreaterEqual: case kNodeLessEqual:
    case kNodeNotEqual: case kNodeOr: case kNodeAnd: case kNodeNot: case kNodeAbs:
        return true;
    default:
        return code >= kNodeSin && code <= kNodeAtg;
    }
}

// Appends what names the node's values within a run: numbers by their bits, parameters by their
// record, repeatable calls and plain operators by what they are over. False for anything else (a
// variable, a loop's statement or a text, whose values a run may change or a key cannot tell).
bool AppendKey(const nodElement* node, CExpression* e, std::string& key, int depth)
{
    if (!node) {
        key += '-';
        return true;
    }
    if (depth > kMaxKeyDepth)
        return false;
    switch (node->code) {
    case kNodeConst:
        if (node->HasName() || (node->flags & kNodeStringLiteral))
            return false;
        key += 'K';
        Append(key, node->number);
        return true;
    case kNodeName: {
        if (!node->HasName() || (node->flags & kNodeStringLiteral))
            return false;
        int kind = kNameNowhere;
        const CValue* value = e->ResolveName(*node->name, kind, -1);
        if (!value || kind != kNameParam)
            return false;
        key += 'P';
        Append(key, value);
        return true;
    }
    case kNodeCall: {
        const FunctionParam* param = node->Param();
        if (!param || !IsRepeatableFunction(param->function))
            return false;
        key += 'C';
        Append(key, param->function);
        Append(key, param->arguments.Count());
        for (const nodElement* argument : param->arguments.Nodes())
            if (!AppendKey(argument, e, key, depth + 1))
                return false;
        return true;
    }
    default:
        if (!IsPlainOperator(node->code))
            return false;
        key += 'O';
        Append(key, node->code);
        Append(key, node->flags);
        return AppendKey(node->left, e, key, depth + 1) && AppendKey(node->right, e, key, depth + 1);
    }
}

// The key of a repeatable call evaluated into the frame: the call, the bars it reads and the
// frame's owner. False when the call is not one to keep.
bool KeyOf(nodElement* node, CExpression* e, const ExpCalcContext* frame, std::string& key)
{
    if (!node || node->code != kNodeCall || !e || frame->series ||
        (frame->flags & (kFrameDefinePass | kFrameOneBar)))
        return false;
    // Under a code switch the bars are another instrument's, loaded anew at each call.
    CKtDataSource** link = e->GetDataSourceLink();
    if (e->GetDataSource() != (link ? *link : nullptr))
        return false;
    const CKtDataSource* source = CSystemFun::GetCallDataSource(frame, e);
    if (!source)
        return false;
    Append(key, source);
    Append(key, source->GetBarCount());
    Append(key, frame->owner);
    return AppendKey(node, e, key, 0);
}

} // namespace

RepeatedCalls::RepeatedCalls() : m_outer(t_run) { t_run = this; }

RepeatedCalls::~RepeatedCalls()
{
    t_run = m_outer;
    for (const Entry& kept : m_kept)
        HostFree(kept.series, kHostSeries);
}

double RepeatedCalls::EvaluateArgument(CExpression* e, nodElement* node, ExpCalcContext* frame)
{
    RepeatedCalls* run = t_run;
    std::string key;
    if (!run || !KeyOf(node, e, frame, key))
        return e->Evaluate(node, frame);
    for (const Entry& kept : run->m_kept) {
        if (kept.key == key) {
            frame->LendSeries(kept.series, kept.count);
            frame->flags |= kept.carry;
            ++run->m_served;
            return kSeriesMarker;
        }
    }
    const double value = e->Evaluate(node, frame);
    // Only a series the frame made itself is kept: one lent to it may go before the run ends.
    if (value != kSeriesMarker || !frame->series || frame->count < 1 || (frame->flags & kFrameBorrowed))
        return value;
    Entry kept;
    kept.key = std::move(key);
    kept.carry = frame->flags & kFrameCarry;
    bool borrowed = false;
    kept.series = frame->TakeSeries(kept.count, borrowed);
    frame->LendSeries(kept.series, kept.count);
    run->m_kept.push_back(std::move(kept));
    return value;
}

} // namespace formula
