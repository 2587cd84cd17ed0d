// The formulas shipped with the program: the indicators, screening conditions, trading systems
// and colour K-lines of the four formula trees, in the formula language.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace formula {

class CExpression;

// Formula kinds of the four trees.
inline constexpr uint8_t kSystemKindTech = 1;
inline constexpr uint8_t kSystemKindCondition = 2;
inline constexpr uint8_t kSystemKindTrading = 4;
inline constexpr uint8_t kSystemKindColourK = 8;

// Where an indicator is drawn: over the K-line or in a pane of its own (the editor's choice).
inline constexpr uint32_t kPlaceMainChart = 8;
inline constexpr uint32_t kPlaceSubChart = 16;

struct SystemFormulaParam {
    const char* name;
    double value;
    double min;
    double max;
};

struct SystemFormula {
    uint8_t kind;
    const char* group;       // the group in the kind's tree
    const char* name;
    const char* description; // the short text beside the name
    uint32_t place;          // kPlaceMainChart or kPlaceSubChart
    bool common;             // one of the common indicators
    std::vector<SystemFormulaParam> params;
    std::string text;
    const char* notes;       // the usage note
};

// Every shipped formula, by tree and group.
const std::vector<SystemFormula>& SystemFormulaSet();
// The shipped formula of that name (ASCII letters without regard to case) and kind, or null.
const SystemFormula* FindSystemFormula(const std::string& name, uint8_t kind);
// The tree caption of a kind ("技术指标", ...), empty for others.
std::string SystemTreeName(uint8_t kind);
// A fresh, uncompiled record of the shipped formula with its texts, style and parameters.
std::unique_ptr<CExpression> MakeSystemFormula(const SystemFormula& shipped);

} // namespace formula
