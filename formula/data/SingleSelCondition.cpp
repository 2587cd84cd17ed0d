#include "formula/data/SingleSelCondition.h"

#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "platform/base/Archive.h"
#include "platform/base/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace formula {

namespace {

const char* const kOperatorNames[] = {"大于", "小于", "等于", "介于", "上穿", "下破"};
const char* const kPeriodNames[] = {"1分钟线", "5分钟线", "15分钟线", "30分钟线", "60分钟线",
                                    "日线", "周线", "月线", "多日线"};
// Before the period count of the two "after N periods" comparisons.
inline constexpr const char* kAfterPrefix = "经过";

// "10.500" -> "10.5", "20.0" -> "20"; a text without a point stays as it is.
std::string TrimZeros(std::string text)
{
    if (text.find('.') == std::string::npos)
        return text;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

std::string Format(const char* format, const std::string& a, const std::string& b, const std::string& c)
{
    std::string out = format;
    const std::string* args[] = {&a, &b, &c};
    size_t at = 0;
    for (const std::string* arg : args) {
        at = out.find("%s", at);
        if (at == std::string::npos)
            break;
        out.replace(at, 2, *arg);
        at += arg->size();
    }
    return out;
}

// The formula's parameter values joined by ",", in "(...)"; empty without parameters.
std::string ParamText(const SelConditionInfo& info)
{
    CMapVariabile* formulas = SharedFormulaMap();
    CValue* found = nullptr;
    if (!formulas || !formulas->LookupTyped(info.name, info.kind, found) || !found)
        return {};
    CExpression* formula = found->GetExpression();
    CMapVariabile* params = formula ? formula->GetParamMap() : nullptr;
    std::string values;
    for (int i = 0; params && i < params->GetOrderCount(); ++i) {
        CValue* p = params->GetAt(i);
        if (!p)
            continue;
        char buf[64];
        plat::formatC(buf, sizeof buf, "%.6f", p->GetValue(nullptr));
        if (!values.empty())
            values += ",";
        values += TrimZeros(buf);
    }
    return values.empty() ? std::string() : "(" + values + ")";
}

} // namespace

std::string PeriodName(int period, int* index)
{
    const bool known = period >= 1 && period <= int(std::size(kPeriodNames));
    if (index)
        *index = known ? period - 1 : -1;
    return known ? kPeriodNames[period - 1] : std::string();
}

std::string DescribeCompare(const SelCompare& c)
{
    const std::string n1 = TrimZeros(c.first), n2 = TrimZeros(c.second);
    switch (c.op) {
    case kCompareAbove:
    case kCompareBelow:
    case kCompareEqual:
    case kCompareCrossUp:
    case kCompareCrossDown:
        return std::string(kOperatorNames[c.op]) + n1;
    case kCompareBetween:
        return Format("%s%s与%s之间", kOperatorNames[kCompareBetween], n1, n2);
    case kCompareCrossUpAfter:
    case kCompareCrossDownAfter: {
        const int periods = int(plat::strtodC(c.first.c_str(), nullptr));
        const char* format = c.op == kCompareCrossUpAfter ? "%s%s周期后上穿%s" : "%s%s周期后下破%s";
        return Format(format, kAfterPrefix, std::to_string(periods), n2);
    }
    default:
        return {};
    }
}

void SingleSelCondition::Describe(std::string& out, const std::string& label) const
{
    out.clear();
    const std::string params = ParamText(info);
    const std::string period = PeriodName(info.period);
    switch (info.kind) {
    case kKindTech:
        if (label.empty())
            return;
        out = "[" + period + "]" + label + ":" + info.name + params + "指标线" + info.lineName +
              DescribeCompare(info.compare);
        return;
    case kKindExplorer:
    case kKindSystem:
    case kKindKColor:
        if (label.empty())
            return;
        out = "[" + period + "]" + label + ":" + info.name + params;
        return;
    case kSelKindLineCompare:
        out = info.name + ":[" + info.lineName + "]" + DescribeCompare(info.compare);
        return;
    default:
        return;
    }
}

void SingleSelCondition::Copy(const SelConditionInfo& from) { info = from; }

bool SingleSelCondition::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeString(info.name);
        ar.writeI32(info.kind);
        ar.writeI16(info.period);
        ar.writeString(info.lineName);
        ar.writeU8(info.compare.op);
        ar.writeString(info.compare.first);
        ar.writeString(info.compare.second);
        return ar.ok();
    }
    SelConditionInfo read;
    ar.readString(read.name);
    ar.readI32(read.kind);
    ar.readI16(read.period);
    ar.readString(read.lineName);
    ar.readU8(read.compare.op);
    ar.readString(read.compare.first);
    ar.readString(read.compare.second);
    if (ar.failed())
        return false;
    info = std::move(read);
    return true;
}

} // namespace formula
