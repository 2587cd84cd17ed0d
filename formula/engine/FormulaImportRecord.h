// A formula read from another program's file, as the formula manager's import hands it over.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace formula {

// Import kind codes and the formula kinds they give.
inline constexpr int kImportSystem = 1;    // trading system
inline constexpr int kImportTechLine = 3;  // indicator drawn over the bars (style 8)
inline constexpr int kImportTech = 4;      // indicator (style 16)
inline constexpr int kImportKColor = 5;    // coloured K-line
inline constexpr int kImportExplorer = 0;  // screening condition

struct FormulaImportParam {
    std::string name;
    double value = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
};

struct FormulaImportRecord {
    std::optional<int> kind; // without it the record imports nothing
    std::optional<std::string> source, description, notes, wizard;
    std::vector<FormulaImportParam> params;
};

} // namespace formula
