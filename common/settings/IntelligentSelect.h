// The intelligent screening's files in the settings folder: "IntelligentGroup.ini" holds the
// groups of ready-made screenings (a section per group, a key per condition formula) and
// "IntelligentSelect.ini" the stocks each screening selected (a section per screening, a key per
// stock: an exchange letter, then the six code characters).
#pragma once

#include "common/instruments/CodeInfo.h"

#include <string>
#include <vector>

inline constexpr const char* kIntelligentGroupFile = "IntelligentGroup.ini";
inline constexpr const char* kIntelligentSelectFile = "IntelligentSelect.ini";

// 'H' for a six-character code of a Shanghai market, 'Z' for one of a Shenzhen market, '*' for
// any other code (another market's, a shorter one), then the code. The letters are this
// program's own form of the key: a market word does not fit one character.
std::string IntelligentStockKey(const CodeInfo& code);
// The code of a stock key: its last six characters, a key of six or fewer the code from its
// start, after a '*' the characters that follow; the market the class of the exchange letter of
// a key of seven, else 0 (any market).
CodeInfo CodeOfIntelligentKey(const std::string& key);

struct IntelligentSelection {
    std::string screening;
    std::vector<CodeInfo> stocks;
};
// Makes the file hold each screening's section with its stocks' keys, in the order given (a
// screening given twice once, with its last stocks; one without stocks as an empty section),
// after the sections of the other screenings, which stay; in one atomic write. False when the
// file cannot be read or written, or a screening's name cannot be a section's.
bool WriteIntelligentSelections(const std::vector<IntelligentSelection>& ran, const std::string& file);
