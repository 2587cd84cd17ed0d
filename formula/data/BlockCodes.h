// The code texts of a block file Block/<name>.blk, read in each of its stored forms.
#pragma once

#include <string>
#include <vector>

namespace formula {

inline constexpr const char* kBlockDataFolder = "Block/";

// The six-character codes of the block in file order; false when the name is not a safe file
// name or the file is missing or of no known form.
bool ReadBlockCodes(const std::string& name, std::vector<std::string>& codes);

} // namespace formula
