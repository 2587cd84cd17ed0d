// One screening or alarm condition on one formula: its kind, period, tested line and comparison.
#pragma once

#include <cstdint>
#include <string>

namespace plat {
class Archive;
}

namespace formula {

// Comparison operators; 255 is none.
enum SelCompareOperator : uint8_t {
    kCompareAbove = 0,
    kCompareBelow = 1,
    kCompareEqual = 2,
    kCompareBetween = 3,
    kCompareCrossUp = 4,
    kCompareCrossDown = 5,
    kCompareCrossUpAfter = 6,   // crosses above the second value after the first value's periods
    kCompareCrossDownAfter = 7, // breaks below it likewise
    kCompareNone = 255,
};

// The operator codes of the kinds that compare no line.
inline constexpr uint8_t kOperatorOfExplorer = 8;
inline constexpr uint8_t kOperatorOfSystem = 9;
inline constexpr uint8_t kOperatorOfKColor = 10;

struct SelCompare {
    uint8_t op = kCompareNone;
    std::string first;
    std::string second;
};

// The kind of a condition that compares an indicator line.
inline constexpr int32_t kSelKindLineCompare = 18;
inline constexpr int32_t kSelKindUnset = int32_t(0x80000000);
inline constexpr int16_t kSelPeriodUnset = 64;

// The condition record as the condition windows hand it over.
struct SelConditionInfo {
    std::string name;
    int32_t kind = kSelKindUnset;
    int16_t period = kSelPeriodUnset;
    std::string lineName;
    SelCompare compare;
};

// The display text of a comparison: operator name and values without trailing zeros.
std::string DescribeCompare(const SelCompare& compare);
// "1分钟线" .. "多日线" for periods 1-9, else empty; index gets code - 1 (or -1).
std::string PeriodName(int period, int* index = nullptr);

class SingleSelCondition {
public:
    SingleSelCondition() = default;
    virtual ~SingleSelCondition() = default;

    // Describes the condition for a label (the screening run's name, for example).
    virtual void Describe(std::string& out, const std::string& label) const;

    // Takes the fields of the record; the word of the windows (Word14) keeps its value.
    void Copy(const SelConditionInfo& from);
    // Storing writes the record; loading reads it. False once the archive failed.
    bool Serialize(plat::Archive& ar);

    SelConditionInfo info;
    int32_t word14 = 0; // neither stored nor copied
};

} // namespace formula
