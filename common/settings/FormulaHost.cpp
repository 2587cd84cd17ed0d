#include "common/settings/FormulaHost.h"

#include <algorithm>

namespace formula_host {

std::string TypedName(const std::string& name, uint8_t kind)
{
    char prefix = 0;
    switch (kind) {
    case 0: return name;
    case 1: prefix = '1'; break;
    case 2: prefix = '3'; break;
    case 4: prefix = '2'; break;
    case 8: prefix = '4'; break;
    case 16: prefix = '6'; break;
    case 17: prefix = '5'; break;
    default: prefix = char(kind); break;
    }
    return std::string(1, prefix) + name;
}

CExpression* CExpValue::GetExpression()
{
    if (m_pReference)
        return m_pReference->GetExpression();
    return m_pExpression;
}

CExpression* CExpValue::GetOwnFormula()
{
    if (m_pReference || !m_pExpression || !m_pExpression->IsUsable())
        return nullptr;
    return m_pExpression;
}

CExpression::~CExpression() = default;

CMapVariabile* CExpression::MakeParamMap()
{
    if (!m_pParams)
        m_pParams = std::make_unique<CMapVariabile>();
    return m_pParams.get();
}

bool CMapVariabile::Lookup(const std::string& name, uint8_t kind, CExpValue*& value) const
{
    return Lookup(TypedName(name, kind), value);
}

bool CMapVariabile::Lookup(const std::string& name, CExpValue*& value) const
{
    auto it = m_map.find(name);
    if (it == m_map.end())
        return false;
    value = it->second;
    return true;
}

void CMapVariabile::SetAt(const std::string& name, CExpValue* value)
{
    auto it = m_map.find(name);
    if (it != m_map.end()) {
        RemoveFromOrder(it->second);
        m_map.erase(it);
    }
    m_map[name] = value;
    if (!m_pOrder)
        m_pOrder = std::make_unique<std::vector<CExpValue*>>();
    m_pOrder->push_back(value);
}

bool CMapVariabile::RemoveKey(const std::string& name, uint8_t kind)
{
    return m_map.erase(TypedName(name, kind)) > 0;
}

void CMapVariabile::RemoveFromOrder(CExpValue* value)
{
    if (!m_pOrder)
        return;
    auto it = std::find(m_pOrder->begin(), m_pOrder->end(), value);
    if (it != m_pOrder->end())
        m_pOrder->erase(it);
}

void CMapVariabile::RemoveAll()
{
    m_map.clear();
    m_pOrder.reset();
}

namespace {
CKtDataSource* g_currentSource = nullptr;
CSystemFun& systemFun()
{
    static CSystemFun fun;
    return fun;
}
} // namespace

CSystemFun* RegisterCurrentDataSource(CKtDataSource* source)
{
    g_currentSource = source;
    return &systemFun();
}

CKtDataSource* GetCurrentDataSource() { return g_currentSource; }

int SplitTokens(const std::string& text, const std::string& delimiters,
                std::vector<std::string>& out)
{
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        pos = text.find_first_not_of(delimiters, pos);
        if (pos == std::string::npos)
            break;
        std::size_t end = text.find_first_of(delimiters, pos);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return int(out.size());
}

} // namespace formula_host
