// Loading a companion library by file name from the program folder (never the search path).
#pragma once

#include "platform/system/Library.h"

#include <string>

// The absolute path of a library name: a name with a folder stays as it is, a bare name is
// looked up in the program folder.
std::string NamedLibraryPath(const std::string& name);
bool LoadNamedLibrary(plat::Library& library, const std::string& name);
// Logs the missing library and ends the program with a failure status.
[[noreturn]] void ExitForMissingLibrary(const std::string& path, const std::string& error, int status);
