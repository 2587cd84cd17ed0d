// Links of the information tree files (Setting/InfoTree.ini and its kin): one section's keys,
// or all sections in file order.
#pragma once

#include <string>

// The value of the key named `key` (any case), or without a key of the index-th key with a
// non-empty value, in one section of Setting/<file>; the key's name goes to title. Empty when
// none matches.
std::string FindSectionLink(const std::string& file, int index, std::string* title, const std::string& section,
                            const std::string* key);
// The same over every section of the file, counting on across sections; the section's name
// goes to section when given.
std::string FindTreeItemLink(const std::string& file, int index, std::string* title, std::string* section,
                             const std::string* key);
