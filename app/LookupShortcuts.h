// The number shortcuts a fresh install offers in the keyboard lookup.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The shortcut lines of the lookup for the market tables, the composite rankings and 自选股: the typed
// number and its value "name;kind;parameter;market word".
const std::vector<std::pair<std::string, std::string>>& DefaultLookupShortcuts();

// Writes the default shortcuts into KeyShortCut.ini under the current style when the file has no
// section of that style yet; a section the user has is left as it is. True when written.
bool InstallLookupShortcuts();
