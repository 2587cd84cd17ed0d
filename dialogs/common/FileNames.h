// Safe plain file names for names the user or a server proposes, and names not taken yet.
#pragma once

#include <string>

// The base name of a plain file name, its extension (without the dot) in extension. A name
// that is empty, holds a path or wildcard character (\ / : * ? " < > |) or a control
// character, or is "." or "..", gives "临时" with the extension "tmp".
std::string MakeSafeFileName(const std::string& name, std::string& extension);

// The name when no file of it exists (relative to the current folder, or in folder when one is
// given), else the first of base1.ext, base2.ext, ... that does not; an unsafe name stands for
// "临时.tmp". The result is a name only, without the folder.
std::string MakeUniqueFileName(const std::string& name, const std::string& folder = {});
