// Name-keyed map of values that also remembers the order in which values were added.
#pragma once

#include "formula/engine/Value.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace formula {

// Formula kinds (the type byte) and the digit each puts before a name in a typed key.
inline constexpr int kKindNone = 0;
inline constexpr int kKindTech = 1;
inline constexpr int kKindExplorer = 2;
inline constexpr int kKindSystem = 4;
inline constexpr int kKindKColor = 8;
inline constexpr int kKindRecycled = 16;
inline constexpr int kKindCombined = 17;

// The digit of a kind ("" for kind 0) and the typed key of a name.
std::string KindDigit(int kind);
std::string TypedKey(const std::string& name, int kind);
// Tree icon of a formula kind in the formula manager.
int GetExpressImageIndex(int kind);

class CMapVariabile {
public:
    CMapVariabile() = default;
    CMapVariabile(const CMapVariabile&) = delete;
    CMapVariabile& operator=(const CMapVariabile&) = delete;
    // Frees the entries and the ordered list, never the values (FreeVariableMap does that).
    ~CMapVariabile() = default;

    void Add(const std::string& key, CValue* value);
    void AddAt(const std::string& key, CValue* value, int index);
    CValue* AddIfAbsent(std::string key, CValue* value);
    // Map entry only: the ordered list is left alone.
    void SetAt(const std::string& key, CValue* value);
    bool Lookup(const std::string& key, CValue*& value) const;
    bool LookupTyped(const std::string& name, int kind, CValue*& value) const;
    bool RemoveKey(const std::string& key);
    // Takes the value out of the map and the ordered list; the caller owns it then.
    bool RemoveTyped(const std::string& name, int kind);
    void RemoveFromOrder(CValue* value);
    // Counts the output lines of the ordered list into count and returns the number of others.
    int CountOutputLines(int& count) const;

    CValue* GetAt(int index) const;
    int GetOrderCount() const { return m_order ? static_cast<int>(m_order->size()) : 0; }
    bool HasOrderList() const { return m_order != nullptr; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    const std::unordered_map<std::string, CValue*>& Entries() const { return m_entries; }

    // Empties the map, handing every value it held (entries and list) to the set.
    void TakeValues(std::unordered_set<CValue*>& values);

private:
    std::unordered_map<std::string, CValue*> m_entries;
    std::unique_ptr<std::vector<CValue*>> m_order; // made on the first insertion
};

// Deletes every value the map holds (entries and ordered list alike), empties the map and deletes
// it when asked (returning null) or returns it empty.
CMapVariabile* FreeVariableMap(CMapVariabile* map, bool deleteMap);

// Frees two maps that may share values (a WHILE body enters its lines in both), each value once.
void FreeVariableMaps(CMapVariabile*& first, CMapVariabile*& second);

// The first of key, key-digit+base(1), (2) ... (or base, base(1) ... for an empty key) that the
// map lacks.
std::string MakeUniqueName(const CMapVariabile* map, const std::string& typedKey, const std::string& baseName);
// The name under which the value is stored in the map; empty when it is not there.
std::string GetValueName(const CMapVariabile* map, const CValue* value);

} // namespace formula
