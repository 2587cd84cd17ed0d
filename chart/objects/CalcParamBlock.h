// The formula selection shared by the chart objects, the figures (formula name = technique name) and the quote grids' custom columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Low byte of the flags: the formula kind (1, 2, 4 or 8).
inline constexpr std::uint16_t kCalcReloadFormula = 4096;
inline constexpr std::uint16_t kCalcNameStored = 2048;

struct CalcParamBlock {
    std::string formulaName;
    std::string secondName;  // set for indicator formulas
    std::string paramText;
    std::uint16_t flags = 0;
    std::vector<std::string> list;

    int FormulaKind() const { return flags & 0xFF; }
};
