// File helpers: the advance-settings file, numbered temporary names and file dates.
#pragma once

#include <string>

// Setting/AdvanceFile.cfg under the program folder, computed once per run.
std::string GetAdvanceFilePath();

// The folder (ending with "/") followed by a number above that of every numbered file in it
// (the leading digits of each file name; names without digits count 0); folder + "1" for an
// empty or missing folder.
std::string MakeNextNumberedPath(const std::string& folder);

// Local date of the file's last change as YYYYMMDD; 0 when the file is missing.
int GetFileDateYYYYMMDD(const std::string& path);
