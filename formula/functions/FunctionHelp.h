// The help texts of the system functions, read from Setting/FunctionHelp.cfg.
#pragma once

#include <string>

namespace formula {

inline constexpr const char* kFunctionHelpFile = "FunctionHelp.cfg";
inline constexpr const char* kSettingFolder = "Setting";
// Each value is read into a buffer of this many bytes with its terminator.
inline constexpr size_t kHelpValueBuffer = 1023;

// The value of the key in the function's section; empty when the file, section or key is missing.
std::string ReadFunctionHelp(const std::string& section, const std::string& key);

} // namespace formula
