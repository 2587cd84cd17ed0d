// The settings of a trading-system test: the formula, market model, buy and close rules and the
// parameter ranges of an optimisation.
#pragma once

#include "formula/data/LineCondition.h"
#include "formula/data/SingleSelCondition.h"

#include <cstdint>
#include <string>
#include <vector>

struct CodeInfo;
struct StockUserInfo;

namespace plat {
class Archive;
}

namespace formula {

class CExpression;
struct TExchCaclResult;

// Kinds of the settings objects.
inline constexpr uint8_t kExchKindExp = 1;
inline constexpr uint8_t kExchKindModel = 2;
inline constexpr uint8_t kExchKindBuy = 3;
inline constexpr uint8_t kExchKindSell = 4;
inline constexpr uint8_t kExchKindOptimize = 5;

class TExchHead {
public:
    explicit TExchHead(uint8_t kind) : m_kind(kind) {}
    virtual ~TExchHead() = default;
    uint8_t Kind() const { return m_kind; }
    // The base form stores or loads the kind byte alone.
    virtual void Serialize(plat::Archive& ar);

protected:
    uint8_t m_kind;
};

class TExchExp : public TExchHead {
public:
    TExchExp() : TExchHead(kExchKindExp) {}
    CExpression* formula = nullptr; // not owned
    int32_t periodCode = 6;
    int32_t exRights = 1;
};

using ResolveStockFn = StockUserInfo* (*)(const CodeInfo* code);

class TExchModel : public TExchHead {
public:
    TExchModel() : TExchHead(kExchKindModel) {}
    // Fields as the settings file holds them; the stocks as code and market. Loading keeps what
    // was read before a cut and drops stocks resolveStock does not give.
    void Serialize(plat::Archive& ar) override;

    int32_t perStock = 1; // 0: whole-market model, one cash pool
    int16_t maxHeld = 30;
    int32_t buyAll = 1;
    int16_t maxBuyPerBar = 10;
    int32_t option1 = 1;
    int32_t option2 = 0;
    SingleSelCondition sortCondition;
    double initialCapital = 100000.0;
    ResolveStockFn resolveStock = nullptr;
    std::vector<StockUserInfo*> stocks; // the main program's records, not owned
};

// Kinds of the buy condition beyond the comparisons: the line's own value decides.
inline constexpr uint8_t kBuyKindConditionFormula = 8;
inline constexpr uint8_t kBuyKindTradingSystem = 9;
inline constexpr uint8_t kBuyKindColourKLine = 10;
// The buy page's name of the formula's first line: the request then names no line.
inline constexpr const char* kFirstLineName = "第1条指标线";

class TExchBuy : public TExchHead {
public:
    TExchBuy() : TExchHead(kExchKindBuy) {}
    // Fields in file order; the two library-wide dates go between testDays and excludeForced.
    void Serialize(plat::Archive& ar) override;
    // Resets the condition and takes the last output line's name (the default for an unnamed
    // one, or when the formula has none or is not in the library).
    void SetFormula(const CExpression* formula, const std::string& defaultLine);

    int32_t testDays = 0;
    int32_t excludeForced = 0;
    std::string lineName;
    LineCondition condition;
    int16_t buyMode = 0;
    float buyAmount = 30.0f;
    int16_t repeatMode = 0;
    float repeatPercent = 50.0f;
    int32_t ignoreRepeat = 0;
    int16_t ignoreCount = 10;
};

class TExchSell : public TExchHead {
public:
    TExchSell() : TExchHead(kExchKindSell) {}
    void Serialize(plat::Archive& ar) override;

    int32_t closeAfterOn = 1;
    int32_t takeProfitOn = 0;
    int32_t stopLossOn = 0;
    int32_t drawdownOn = 0;
    int32_t sidewaysOn = 0;
    float closeAfterPeriods = 20.0f;
    float takeProfitPercent = 10.0f;
    float stopLossPercent = 4.0f;
    int16_t drawdownPercent = 4;
    int16_t sidewaysPercent = 4;
    int16_t drawdownPeriods = 10;
    int16_t sidewaysPeriods = 20;
};

// One parameter's range; the name is GBK, NUL-terminated.
struct TExchParamRange {
    static constexpr size_t kNameBytes = 64;
    char name[kNameBytes] = {};
    double minValue = 0.0;
    double maxValue = 0.0;
    double step = 0.0;
};

inline constexpr char kMarkOptimised = 'y';
inline constexpr char kMarkKept = 'n';

class TExchOptimize : public TExchHead {
public:
    TExchOptimize() : TExchHead(kExchKindOptimize) {}
    TExchOptimize(const TExchOptimize& other) : TExchOptimize() { CopyFrom(other); }
    TExchOptimize& operator=(const TExchOptimize& other);
    // Counts, the ranges and the marks as one string; loading takes at most capacity ranges'
    // worth of marks and keeps the records of a cut file that were whole.
    void Serialize(plat::Archive& ar) override;

    bool IsValid() const;
    bool IsMarked(int i) const;
    void Clear();
    bool Allocate(int capacity);
    int MarkedCount() const;
    // Product of the marked ranges' value counts, saturating at INT64_MAX; 0 when nothing counts.
    int64_t CombinationCount() const;
    int MarkedIndex(int k) const;
    // Puts combination c into the run's values (the last marked parameter is the lowest digit).
    bool SetRunValues(int64_t combination, TExchCaclResult* run) const;
    void CopyFrom(const TExchOptimize& other);
    // Ranges from the formula's numeric parameters; narrow marks all of them around their values.
    bool LoadFromFormula(const CExpression* formula, bool narrow);

    int32_t paramCount = 0;
    int32_t capacity = 0;
    std::vector<TExchParamRange> ranges; // capacity entries when allocated
    std::vector<char> marks;             // likewise
};

// The values of one range: trunc((max - min) / step) + 1 (step 0 divides by 1), at least 0;
// value k is min + k * step, never above max, and min for k < 0.
int64_t ValueCount(const TExchParamRange& range);
double RangeValue(const TExchParamRange& range, int64_t k);

} // namespace formula
