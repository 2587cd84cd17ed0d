// Base of everything a formula can name: constants, parameters, functions, formulas and lines.
#pragma once

#include <cstdint>
#include <string>

namespace plat {
class Archive;
}

namespace formula {

class CExpression;
struct ExpCalcContext;
struct CLineProperty;

// Flag word of a value.
inline constexpr uint32_t kValueOutputLine = 0x00200000;
inline constexpr uint32_t kValueUnnamedLine = 0x00400000;
inline constexpr uint32_t kValueFormula = 0x00800000;
inline constexpr uint32_t kValueNumeric = 0x01000000;
inline constexpr uint32_t kValueFunction = 0x02000000;
inline constexpr uint32_t kValueReferencePart = 0x04000000;
inline constexpr uint32_t kValueCombinedCondition = 0x08000000;
inline constexpr uint32_t kValueAtLeastParams = 0x10000000;

// The formula manager's search: the text to look for, the line built from what matched, which
// texts to search (0x200 name, 0x400 brief, 0x800 explanation).
struct FindRequest {
    std::string search;
    std::string result;
    uint32_t flags = 0;
};
inline constexpr uint32_t kFindName = 0x200;
inline constexpr uint32_t kFindBrief = 0x400;
inline constexpr uint32_t kFindExplain = 0x800;

class CValue {
public:
    CValue() = default;
    CValue(const CValue&) = delete;
    CValue& operator=(const CValue&) = delete;
    virtual ~CValue() = default;

    // Stores or loads the value's record; the base has none.
    virtual void Serialize(plat::Archive& ar) {}

    // Stores the data pointer without freeing the previous one.
    virtual void SetData(void* data) { m_data = data; }
    virtual double GetValue(ExpCalcContext* frame) { return 0.0; }
    virtual int CalcSeries(CLineProperty* line, int firstBar, int barCount, ExpCalcContext* target,
                           void* seriesCache)
    {
        return 0;
    }
    virtual void Reparse() {}
    virtual CExpression* GetExpression() { return nullptr; }
    virtual CExpression* GetValidExpression() { return nullptr; }
    virtual void* GetData() { return nullptr; }
    virtual void FreeTree() {}
    virtual void Reset() {}
    virtual std::string GetKey() const { return {}; }
    virtual std::string GetExplain() { return {}; }
    virtual int Find(FindRequest& request)
    {
        request.search.clear();
        return 0;
    }

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    void AddFlags(uint32_t flags) { m_flags |= flags; }
    bool HasFlags(uint32_t flags) const { return (m_flags & flags) != 0; }

protected:
    std::string m_name;
    void* m_data = nullptr; // not owned by the base; each kind says what it holds
    uint32_t m_flags = 0;
};

} // namespace formula
