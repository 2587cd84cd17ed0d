// The built-in column groups and their entries, made by the dictionary's build.
#pragma once

class CMapWordToPtrEx;
#include <string>

// Creates, fills and registers the nineteen groups in their order; the registry must be empty.
void BuildBuiltInColumnGroups();
// The 24 columns every market group starts with.
void AddCommonColumns(CMapWordToPtrEx* group, std::string& buffer, const std::string& section);
