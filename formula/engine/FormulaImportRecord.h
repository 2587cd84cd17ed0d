// A formula read from another program's file, as the formula manager's import hands it over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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

// The value block of a foreign formula record: a 32-bit count and seven 32-bit floats.
inline constexpr size_t kForeignValueBlockBytes = 32;
inline constexpr int kForeignValueBlockFloats = 7;
// Whether the first 32 bytes form a value block: no non-zero value below 1e-7 in size (nor one
// that is no number), and as many non-zero values as the count says. False for fewer bytes.
bool CheckForeignValueBlock(std::span<const uint8_t> block);

} // namespace formula
