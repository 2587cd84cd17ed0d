// A formula, or one line of a formula, used as a value; or a combined screening condition.
#pragma once

#include "formula/engine/DoubleValue.h"
#include "formula/engine/Value.h"

namespace formula {

class CMapVariabile;

// The last series computed for a formula value.
struct SeriesCache {
    DoubleValue* series = nullptr;
    int32_t firstBar = 0;
    int32_t count = 0;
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

private:
    void FreeCondition();
    void ClearCache() { m_cache = SeriesCache(); }
    void FreeAttributes();

    SeriesCache m_cache;
    CMapVariabile* m_attributes = nullptr;
};

} // namespace formula
