// Lists the section names of an ini file, or the keys and values of one section.
#pragma once

#include <string>
#include <vector>

// Appends the section names in file order; the number of names in sections afterwards, 0 for
// a missing or empty file (sections then stay as they were).
int EnumIniSections(std::string file, std::vector<std::string>& sections);

// Appends the section's keys and, when values is given, their values (cut to 1022
// characters) in file order; the number of keys afterwards, 0 for a missing or empty file.
int EnumIniKeys(std::string file, const std::string& section, std::vector<std::string>& keys,
                std::vector<std::string>* values);
