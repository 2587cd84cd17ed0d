// The user's own information entries (Setting/userdefinfo.ini), counted across sections.
#pragma once

#include <string>

inline constexpr const char* kUserDefInfoFile = "userdefinfo.ini";

// Walks the file's sections and their keys in order, counting the keys with a value from 0; gives the
// value of the key counted `entry` (or of the key named `wanted` when that is given) and its key
// name and section (either may be null). Empty when there is none.
std::string ReadUserDefInfoEntry(const std::string& fileName, int entry, std::string* keyName,
                                 std::string* section, const std::string* wanted = nullptr);
