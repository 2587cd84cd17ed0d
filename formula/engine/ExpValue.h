// A formula, or one line of a formula, used as a value; or a combined screening condition.
#pragma once

#include "formula/engine/DoubleValue.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace formula {

class CKtDataSource;
class CMapVariabile;
struct FormulaImportRecord;

// The value at bar 0 of an output line's drawing attribute (one entry of its attribute list),
// and into *kind the kind its keyword marks it with: 1 colour, 2 line style; -1 when the value
// carries no kind (a plain number or a drawing style). The missing value when it has no formula.
double EvaluateLineAttribute(CValue* attribute, CKtDataSource* source, int* kind);

// The byte a stored formula value starts with: nothing, a formula, a combined condition.
inline constexpr uint8_t kStoredNothing = 0;
inline constexpr uint8_t kStoredFormula = 1;
inline constexpr uint8_t kStoredCondition = 2;

struct SeriesCache;

// A number that names the values of one computed series: the line whose cache holds them, and
// the lines computed from them, know them by it. Never 0.
uint64_t NewSeriesContent();

// A line's series computed beside an earlier line of its formula, before the host asks for it,
// with what it was computed from. It serves the line's calculation that comes right after
// (calculation number `calculation` of the thread) while the data source is the same and every
// line it read still holds the values it read.
struct SeriesAhead {
    std::unique_ptr<ExpCalcContext> frame; // owns the series
    uint64_t content = 0;                  // names its values
    CKtDataSource* source = nullptr;
    uint32_t owner = 0;
    uint64_t calculation = 0;
    struct Read {
        const SeriesCache* line;
        uint64_t content;
        int32_t count;
    };
    std::vector<Read> reads;
};

// A line computed whole as a price field of its data source shifted by a constant number of
// bars (LC:=REF(CLOSE,1)): the series it was written into and the source's load it read. While
// the line's cache still holds that series and the source that load, an operator chain reads the
// field shifted in place of the series, which then holds the very same values.
struct FieldShift {
    const DoubleValue* series = nullptr;
    int32_t count = 0;
    const CKtDataSource* source = nullptr;
    uint64_t load = 0;
};

// The last series computed for a formula value.
struct SeriesCache {
    DoubleValue* series = nullptr;
    int32_t firstBar = 0;
    int32_t count = 0;
    // Names the values series holds over count (0: unknown), kept by the line's calculation.
    uint64_t content = 0;
    std::unique_ptr<SeriesAhead> ahead;
    FieldShift shift;
    bool IsValid() const { return series && count > 0; }
};

class CExpValue : public CValue {
public:
    CExpValue() { m_flags = kValueFormula; }
    ~CExpValue() override;

    double GetValue(ExpCalcContext* frame) override;
    // seriesCache is not read: the value keeps its own.
    int CalcSeries(CLineProperty* line, int firstBar, int barCount, ExpCalcContext* target,
                   void* seriesCache) override;
    void Reparse() override;
    CExpression* GetExpression() override;
    CExpression* GetValidExpression() override;
    void* GetData() override { return m_data; }
    void FreeTree() override;
    void Reset() override;
    std::string GetKey() const override;
    std::string GetExplain() override { return {}; }
    int Find(FindRequest& request) override;
    // Storing writes the marker byte and the record; loading reads the record alone (the file
    // reader takes the marker), making the formula or condition when there is none.
    void Serialize(plat::Archive& ar) override;
    // Fills the value's formula (made when missing) from another or from an imported record.
    virtual void CopyFormula(const CExpression* other);
    virtual void ImportFormula(const FormulaImportRecord* record);

    bool IsCombinedCondition() const { return HasFlags(kValueCombinedCondition); }
    // The formula this value owns (null in combined-condition mode).
    CExpression* Formula() const;
    void SetFormula(CExpression* formula) { SetData(formula); }

    void AddAttribute(CValue* value);
    CMapVariabile* GetAttributes() const { return m_attributes; }
    SeriesCache& GetSeriesCache() { return m_cache; }
    int Rename(CMapVariabile* map, const std::string& newName);

    // How a combined condition is freed and named; the condition records install these.
    using ConditionFreeFn = void (*)(void* condition);
    using ConditionNameFn = std::string (*)(const void* condition);
    static void SetConditionHooks(ConditionFreeFn freeFn, ConditionNameFn nameFn);
    // How a combined condition is stored and loaded (loading makes it when null); returns it.
    using ConditionSerializeFn = void* (*)(plat::Archive& ar, void* condition);
    static void SetConditionSerializer(ConditionSerializeFn fn);

private:
    void FreeCondition();
    void ClearCache() { m_cache = SeriesCache(); }
    void FreeAttributes();

    SeriesCache m_cache;
    CMapVariabile* m_attributes = nullptr;
};

} // namespace formula
