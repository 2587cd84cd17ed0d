#include "formula/engine/Expression.h"

#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/GbkText.h"
#include "formula/engine/Lexer.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/NumericValue.h"

namespace formula {

namespace {
CMapVariabile* g_formulas = nullptr;
CMapVariabile* g_variables = nullptr;
CMapVariabile* g_functions = nullptr;
thread_local bool t_ownNamesOnly = false;
} // namespace

OwnNamesOnly::OwnNamesOnly() : m_was(t_ownNamesOnly) { t_ownNamesOnly = true; }

OwnNamesOnly::~OwnNamesOnly() { t_ownNamesOnly = m_was; }

void SetSharedMaps(CMapVariabile* formulas, CMapVariabile* variables, CMapVariabile* functions)
{
    g_formulas = formulas;
    g_variables = variables;
    g_functions = functions;
}

CMapVariabile* SharedFormulaMap() { return g_formulas; }
CMapVariabile* SharedVariableMap() { return g_variables; }
CMapVariabile* SharedFunctionMap() { return g_functions; }

CExpression::~CExpression()
{
    FreeCompiled();
    m_params = FreeVariableMap(m_params, true);
}

void CExpression::FreeCompiled()
{
    FreeNodeTree(m_tree);
    m_tree = nullptr;
    FreeVariableMaps(m_variables, m_orderedOutputs);
}

void CExpression::SetParent(CExpression* parent)
{
    m_parent = parent;
    m_parentVariables = parent ? parent->m_variables : nullptr;
    m_parentParams = parent ? parent->GetParamMap() : nullptr;
}

std::string CExpression::GetSource() const
{
    std::string bytes = m_source;
    while (!bytes.empty() && bytes.back() == '\0')
        bytes.pop_back();
    return FromGbk(bytes);
}

CMapVariabile* CExpression::GetParamMap() const
{
    if (m_params)
        return m_params;
    if (m_parentParams)
        return m_parentParams;
    return m_parent ? m_parent->GetParamMap() : nullptr;
}

int CExpression::GetParamCount() const
{
    CMapVariabile* map = GetParamMap();
    return map ? map->GetCount() : 0;
}

void CExpression::AddParam(const std::string& name, CValue* value)
{
    if (name.empty() || !value)
        return;
    if (!m_params)
        m_params = new CMapVariabile();
    const std::string key = NameKey(name);
    CValue* old = nullptr;
    if (m_params->Lookup(key, old) && old != value) {
        m_params->RemoveFromOrder(old);
        delete old;
    }
    m_params->Add(key, value);
}

CValue* CExpression::ResolveName(const std::string& name, int& kind, int wanted)
{
    kind = kNameNowhere;
    const std::string key = NameKey(name);
    CValue* value = nullptr;
    const bool shared = !t_ownNamesOnly;
    if (wanted != -1) {
        if (shared && g_formulas && g_formulas->LookupTyped(key, wanted, value)) {
            kind = kNameFormula;
            return value;
        }
        return nullptr;
    }
    // Outside values first, then system functions, own variables and parameters.
    const struct { CMapVariabile* map; NameKind kind; } places[] = {
        {shared ? g_variables : nullptr, kNameOutside},
        {shared ? g_functions : nullptr, kNameFunction},
        {m_variables, kNameOwn},
        {m_params, kNameParam},
    };
    for (const auto& place : places) {
        if (place.map && place.map->Lookup(key, value)) {
            kind = place.kind;
            return value;
        }
    }
    if (m_parent)
        return m_parent->ResolveName(name, kind, wanted);
    return nullptr;
}

void CExpression::BuildFromReference(CExpression* parser, CExpression* referenced, NodeList* arguments)
{
    if (!parser || !referenced)
        return;
    m_kind = referenced->m_kind;
    m_style = referenced->m_style;
    m_source = referenced->m_source;
    while (!m_source.empty() && m_source.back() == '\0')
        m_source.pop_back();
    m_disabledPeriods = 0;
    m_defaultPeriod = 0;
    FreeCompiled();
    m_pos = 0;
    if (CMapVariabile* params = referenced->m_params) {
        for (int i = 0; i < params->GetOrderCount(); ++i) {
            CValue* param = params->GetAt(i);
            if (!param)
                continue;
            if (arguments) {
                nodElement* tree = CopyTree(arguments->GetAt(i));
                if (!tree)
                    continue;
                auto* sub = new CExpression();
                sub->m_tree = tree;
                sub->m_pos = -1;
                sub->SetStyle(kStyleReferencePart);
                sub->SetParent(parser);
                sub->m_kind = parser->m_kind;
                sub->m_dataSourceLink = parser->m_dataSourceLink;
                auto* value = new CExpValue();
                value->SetFormula(sub);
                value->AddFlags(kValueReferencePart);
                AddParam(param->GetName(), value);
            } else if (param->HasFlags(kValueNumeric)) {
                auto* copy = new CNumericValue();
                copy->CopyFrom(param);
                AddParam(param->GetName(), copy);
            }
        }
    }
    m_source.push_back('\0');
    m_source.push_back('\0');
}

} // namespace formula
