// A text array of the info services (the lines of a settings text, a row of a QRM answer), and
// the reading of a settings text's lines into one.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CQRMStringArray : public std::vector<std::string> {
public:
    using std::vector<std::string>::vector;
    CQRMStringArray() = default;
    CQRMStringArray(std::vector<std::string> lines) : std::vector<std::string>(std::move(lines)) {}
};

// The lines of the text file (split at "\r\n"; lines beginning with ";" or "；" dropped) in
// place of the array's; 1 when the file gave a line. A file that cannot be read gets the default
// text written into it (when there is one) and 0 is returned.
int ReadTextLines(std::vector<std::string>& lines, const std::string& file, const std::string& defaultText);
