// Puts the shipped formulas into the formula files of the settings folder: a missing file is
// written whole; an existing one gets the shipped formulas it lacks and the new versions of those
// the user never changed, and keeps every formula the user edited or deleted.
#pragma once

#include <cstdint>
#include <string>

namespace formula {

class CExpression;

// The folder of the formula files under the settings folder.
inline constexpr const char* kFormulaFolder = "Indicators/";
// The profile section that remembers, per formula, the digest of the version last shipped.
inline constexpr const char* kShippedSection = "系统公式";

struct SystemInstallResult {
    int filesWritten = 0;
    int formulasAdded = 0;
    int formulasUpdated = 0;
    int filesRefused = 0; // unreadable files: set aside and started afresh, or left when they can't move
};

// indicators: the Indicators/ folder (made when missing); profile: the ini file for the digests.
SystemInstallResult InstallSystemFormulas(const std::string& indicators, const std::string& profile);

// Writes the intelligent screening's groups file into the settings folder when it has none, or
// one without a section that it can read: the
// ready-made screenings among the shipped condition formulas, each in a group named after its
// group of the condition tree, in the order shipped.
// True when the folder has the file.
bool InstallScreeningGroups(const std::string& settingFolder);

// The digest of what a user can change in a formula: its text and its parameters.
uint32_t FormulaDigest(const CExpression& formula);

} // namespace formula
