#include "formula/engine/ExpValue.h"

#include "formula/engine/Expression.h"
#include "formula/engine/Lexer.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"
#include "platform/base/Archive.h"

#include <algorithm>
#include <strings.h>

namespace formula {

namespace {
CExpValue::ConditionFreeFn g_conditionFree = nullptr;
CExpValue::ConditionNameFn g_conditionName = nullptr;
CExpValue::ConditionSerializeFn g_conditionSerialize = nullptr;

} // namespace

void CExpValue::SetConditionHooks(ConditionFreeFn freeFn, ConditionNameFn nameFn)
{
    g_conditionFree = freeFn;
    g_conditionName = nameFn;
}

void CExpValue::SetConditionSerializer(ConditionSerializeFn fn) { g_conditionSerialize = fn; }

CExpValue::~CExpValue()
{
    if (IsCombinedCondition()) {
        FreeCondition();
    } else {
        delete Formula();
        m_data = nullptr;
    }
    ClearCache();
    FreeAttributes();
}

void CExpValue::FreeCondition()
{
    if (m_data && g_conditionFree)
        g_conditionFree(m_data);
    m_data = nullptr;
}

void CExpValue::FreeAttributes() { m_attributes = FreeVariableMap(m_attributes, true); }

CExpression* CExpValue::Formula() const
{
    return IsCombinedCondition() ? nullptr : static_cast<CExpression*>(m_data);
}

double CExpValue::GetValue(ExpCalcContext* frame)
{
    if (IsCombinedCondition())
        return -1.0;
    CExpression* formula = GetValidExpression();
    if (!formula || !formula->GetTree())
        return kNoValue;
    return formula->EvaluateNode(formula->GetTree(), frame);
}

int CExpValue::CalcSeries(CLineProperty* line, int firstBar, int barCount, ExpCalcContext* target, void*)
{
    CExpression* formula = Formula();
    if (!formula || !line)
        return 0;
    if (firstBar || barCount) {
        m_cache.firstBar = firstBar;
        m_cache.count = barCount;
    }
    const int ok = formula->CalcLine(line, firstBar, barCount, target, &m_cache);
    // An output line's series is the host's to read and draw on: chains read that series itself.
    if (HasFlags(kValueOutputLine))
        m_cache.shift = FieldShift();
    m_cache.series = line->series;
    // The cache never reaches past the line's series.
    m_cache.count = line->series ? std::min(m_cache.count, line->count) : 0;
    return ok;
}

void CExpValue::Reparse()
{
    if (CExpression* formula = Formula())
        formula->Parse();
}

CExpression* CExpValue::GetExpression()
{
    if (IsCombinedCondition())
        return static_cast<CExpression*>(GetData());
    return Formula();
}

CExpression* CExpValue::GetValidExpression()
{
    CExpression* formula = Formula();
    if (!formula)
        return nullptr;
    return (formula->GetTree() || formula->GetErrorPos() == -1) ? formula : nullptr;
}

void CExpValue::FreeTree()
{
    if (IsCombinedCondition())
        return;
    if (CExpression* formula = Formula())
        formula->FreeCompiled();
    ClearCache();
    FreeAttributes();
}

void CExpValue::Reset()
{
    if (IsCombinedCondition()) {
        FreeCondition();
        m_flags = kValueCombinedCondition;
        return;
    }
    delete Formula();
    m_data = nullptr;
    ClearCache();
    FreeAttributes();
    m_flags = kValueFormula;
}

std::string CExpValue::GetKey() const
{
    if (IsCombinedCondition())
        return (m_data && g_conditionName) ? "5" + g_conditionName(m_data) : std::string();
    if (CExpression* formula = Formula())
        return TypedKey(formula->GetName(), formula->GetKind());
    return {};
}

int CExpValue::Find(FindRequest& request)
{
    CExpression* formula = Formula();
    if (IsCombinedCondition() || !formula)
        return 0;
    return formula->MatchText(request.search, request.flags, request.result) ? 1 : 0;
}

void CExpValue::Serialize(plat::Archive& ar)
{
    if (IsCombinedCondition()) {
        if (ar.isStoring()) {
            const bool stored = m_data && g_conditionSerialize;
            ar.writeU8(stored ? kStoredCondition : kStoredNothing);
            if (stored)
                g_conditionSerialize(ar, m_data);
        } else if (g_conditionSerialize) {
            m_data = g_conditionSerialize(ar, m_data);
        }
        return;
    }
    CExpression* formula = Formula();
    if (ar.isStoring()) {
        if (!formula || formula->HasStyle(kStyleNotStored)) {
            ar.writeU8(kStoredNothing);
            return;
        }
        ar.writeU8(kStoredFormula);
        formula->Serialize(ar);
        return;
    }
    if (!formula) {
        formula = new CExpression(nullptr, nullptr, nullptr);
        SetFormula(formula);
    }
    formula->Serialize(ar);
}

void CExpValue::CopyFormula(const CExpression* other)
{
    if (IsCombinedCondition() || !other)
        return;
    if (!Formula())
        SetFormula(new CExpression());
    Formula()->CopyFrom(other);
}

void CExpValue::ImportFormula(const FormulaImportRecord* record)
{
    if (IsCombinedCondition() || !record)
        return;
    if (!Formula())
        SetFormula(new CExpression());
    Formula()->ImportRecord(record);
}

void CExpValue::AddAttribute(CValue* value)
{
    if (IsCombinedCondition() || !value)
        return;
    if (!m_attributes)
        m_attributes = new CMapVariabile();
    const std::string key = UpperAscii("Param" + std::to_string(m_attributes->GetCount()));
    m_attributes->AddAt(key, value, 0);
}

int CExpValue::Rename(CMapVariabile* map, const std::string& newName)
{
    CExpression* formula = Formula();
    if (IsCombinedCondition() || !formula || newName.empty() || !map)
        return 0;
    const std::string upper = UpperAscii(newName);
    const std::string oldName = formula->GetName();
    if (strcasecmp(oldName.c_str(), upper.c_str()) == 0)
        return 1;
    const int kind = formula->GetKind();
    CValue* found = nullptr;
    if (map->LookupTyped(upper, kind, found))
        return 2;
    if (!map->LookupTyped(oldName, kind, found))
        return 4;
    formula->SetName(upper);
    map->RemoveTyped(oldName, kind);
    map->Add(TypedKey(upper, kind), this);
    CMapVariabile* shared = SharedFormulaMap();
    return (shared && shared->LookupTyped(upper, kind, found)) ? 3 : 5;
}

} // namespace formula
