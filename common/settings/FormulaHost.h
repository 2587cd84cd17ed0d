// The main program's copy of the formula engine's shared types: variable map, values,
// expressions, data source. The formula library reads these objects through the shared table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Kept in their own namespace so that they never clash with the engine's own classes when the
// formula library links the main program's folders.
namespace formula_host {

class CExpression;
class CMapVariabile;

// The typed name: the kind's prefix character, then the name (kind 0 adds none).
std::string TypedName(const std::string& name, uint8_t kind);

// A value of the variable map; it holds an expression or refers to another value.
class CExpValue {
public:
    explicit CExpValue(CExpression* expression = nullptr, CExpValue* reference = nullptr)
        : m_pExpression(expression), m_pReference(reference) {}
    virtual ~CExpValue() = default;

    // The expression held, or the referred value's; null when there is none.
    virtual CExpression* GetExpression();
    // The value's own usable formula: null when the value refers to another one.
    virtual CExpression* GetOwnFormula();

private:
    CExpression* m_pExpression;
    CExpValue* m_pReference;
};

// A compiled formula as far as the main program uses it.
class CExpression {
public:
    CExpression(uint8_t kind, std::string name) : m_kind(kind), m_name(std::move(name)) {}
    virtual ~CExpression();

    uint8_t GetKind() const { return m_kind; }
    bool IsKind(uint8_t kind) const { return m_kind == kind; }
    const std::string& GetName() const { return m_name; }
    std::string GetTypedName() const { return TypedName(m_name, m_kind); }
    CMapVariabile* GetParamMap() { return m_pParams.get(); }
    CMapVariabile* MakeParamMap();
    uint32_t GetStyle() const { return m_style; }
    void SetStyle(uint32_t mask, bool on) { m_style = on ? (m_style | mask) : (m_style & ~mask); }
    // The engine's test of a usable formula.
    virtual bool IsUsable() const { return !m_name.empty(); }

private:
    uint8_t m_kind;
    std::string m_name;
    uint32_t m_style = 0;
    std::unique_ptr<CMapVariabile> m_pParams;
};

// Name-to-value map with the order of storing. It does not own its values.
class CMapVariabile {
public:
    CMapVariabile() = default;

    bool Lookup(const std::string& name, uint8_t kind, CExpValue*& value) const;
    bool Lookup(const std::string& name, CExpValue*& value) const;
    void SetAt(const std::string& name, CExpValue* value);
    bool RemoveKey(const std::string& name, uint8_t kind);
    void RemoveFromOrder(CExpValue* value);
    void RemoveAll();
    // Values in the order of storing; null when nothing was ever stored.
    const std::vector<CExpValue*>* GetOrderedList() const { return m_pOrder.get(); }
    std::size_t GetCount() const { return m_map.size(); }

private:
    std::unordered_map<std::string, CExpValue*> m_map;
    std::unique_ptr<std::vector<CExpValue*>> m_pOrder;
};

// The system-function table of the engine; the library fills it.
class CSystemFun {
public:
    CMapVariabile& GetFunctions() { return m_functions; }

private:
    CMapVariabile m_functions;
};

// The formula data source.
class CKtDataSource {
public:
    CKtDataSource(int source, int32_t flags) : m_source(source), m_flags(flags) {}
    int GetSource() const { return m_source; }
    int32_t GetFlags() const { return m_flags; }

private:
    int m_source;
    int32_t m_flags;
};

// Makes the data source the engine's current one (one process-wide pointer, replaced by each
// call) and returns the single system-function object.
CSystemFun* RegisterCurrentDataSource(CKtDataSource* source);
CKtDataSource* GetCurrentDataSource();

// Cuts text at runs of delimiter characters (empty tokens dropped); out is emptied first.
int SplitTokens(const std::string& text, const std::string& delimiters,
                std::vector<std::string>& out);

} // namespace formula_host
