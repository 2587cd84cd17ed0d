#include "formula/engine/MapVariabile.h"

#include <algorithm>
#include <unordered_set>

namespace formula {

std::string KindDigit(int kind)
{
    const unsigned char low = static_cast<unsigned char>(kind & 0xFF);
    switch (low) {
    case 0: return {};
    case 1: return "1";
    case 4: return "2";
    case 2: return "3";
    case 8: return "4";
    case 17: return "5";
    case 16: return "6";
    default: return std::string(1, static_cast<char>(low));
    }
}

std::string TypedKey(const std::string& name, int kind) { return KindDigit(kind) + name; }

int GetExpressImageIndex(int kind)
{
    switch (kind) {
    case 2: return 3;
    case 4: return 4;
    case 8: return 8;
    case 16: return 27;
    case 17: return 9;
    default: return 7;
    }
}

void CMapVariabile::Add(const std::string& key, CValue* value)
{
    m_entries[key] = value;
    if (value)
        value->SetName(key);
    if (!m_order)
        m_order = std::make_unique<std::vector<CValue*>>();
    m_order->push_back(value);
}

void CMapVariabile::AddAt(const std::string& key, CValue* value, int index)
{
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        CValue* old = it->second;
        if (old != value) {
            RemoveFromOrder(old);
            delete old;
        }
    }
    m_entries[key] = value;
    if (!m_order)
        m_order = std::make_unique<std::vector<CValue*>>();
    index = std::clamp(index, 0, static_cast<int>(m_order->size()));
    m_order->insert(m_order->begin() + index, value);
}

CValue* CMapVariabile::AddIfAbsent(std::string key, CValue* value)
{
    if (value && !key.empty()) {
        std::string typed = value->GetKey();
        if (!typed.empty())
            key = typed;
    }
    if (m_entries.count(key))
        return nullptr;
    m_entries[key] = value;
    return value;
}

void CMapVariabile::SetAt(const std::string& key, CValue* value) { m_entries[key] = value; }

bool CMapVariabile::Lookup(const std::string& key, CValue*& value) const
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return false;
    value = it->second;
    return true;
}

bool CMapVariabile::LookupTyped(const std::string& name, int kind, CValue*& value) const
{
    return Lookup(TypedKey(name, kind), value);
}

bool CMapVariabile::RemoveKey(const std::string& key) { return m_entries.erase(key) > 0; }

bool CMapVariabile::RemoveTyped(const std::string& name, int kind)
{
    auto it = m_entries.find(TypedKey(name, kind));
    if (it == m_entries.end())
        return false;
    CValue* value = it->second;
    m_entries.erase(it);
    // A removed formula leaves the list too: left there, it would be listed again after a
    // re-add and freed by the map after its caller deleted it.
    if (value)
        RemoveFromOrder(value);
    return true;
}

void CMapVariabile::RemoveFromOrder(CValue* value)
{
    if (!m_order)
        return;
    m_order->erase(std::remove(m_order->begin(), m_order->end(), value), m_order->end());
}

int CMapVariabile::CountOutputLines(int& count) const
{
    count = 0;
    if (!m_order)
        return 0;
    int others = 0;
    for (CValue* v : *m_order) {
        if (v && v->HasFlags(kValueOutputLine))
            ++count;
        else
            ++others;
    }
    return others;
}

CValue* CMapVariabile::GetAt(int index) const
{
    if (!m_order || index < 0 || index >= static_cast<int>(m_order->size()))
        return nullptr;
    return (*m_order)[index];
}

void CMapVariabile::TakeValues(std::unordered_set<CValue*>& values)
{
    // A value overwritten with Add stays only in the list, one added with AddIfAbsent only in
    // the map: the union is deleted, once each.
    for (auto& [key, v] : m_entries)
        if (v)
            values.insert(v);
    if (m_order)
        for (CValue* v : *m_order)
            if (v)
                values.insert(v);
    m_entries.clear();
    m_order.reset();
}

CMapVariabile* FreeVariableMap(CMapVariabile* map, bool deleteMap)
{
    if (!map)
        return nullptr;
    std::unordered_set<CValue*> values;
    map->TakeValues(values);
    for (CValue* v : values)
        delete v;
    if (deleteMap) {
        delete map;
        return nullptr;
    }
    return map;
}

void FreeVariableMaps(CMapVariabile*& first, CMapVariabile*& second)
{
    std::unordered_set<CValue*> values;
    if (first)
        first->TakeValues(values);
    if (second && second != first)
        second->TakeValues(values);
    if (second != first)
        delete second;
    delete first;
    first = second = nullptr;
    for (CValue* v : values)
        delete v;
}

std::string MakeUniqueName(const CMapVariabile* map, const std::string& typedKey, const std::string& baseName)
{
    if (!map)
        return baseName;
    std::string candidate = typedKey.empty() ? baseName : typedKey;
    CValue* found = nullptr;
    for (int i = 1; map->Lookup(candidate, found); ++i) {
        if (typedKey.empty())
            candidate = baseName + "(" + std::to_string(i) + ")";
        else
            candidate = typedKey.substr(0, 1) + baseName + "(" + std::to_string(i) + ")";
    }
    return candidate;
}

std::string GetValueName(const CMapVariabile* map, const CValue* value)
{
    if (!map || !value)
        return {};
    for (const auto& [name, v] : map->Entries())
        if (v == value)
            return name;
    return {};
}

} // namespace formula
