// Numbers as text with the point, whatever locale the process runs in: stored files, packets
// and the program's own texts use the point, while the toolkit takes the C library's locale
// from the environment (a decimal-comma locale would print "12,50" and stop reading at ",").
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace plat {

// snprintf / vsnprintf in the "C" locale: same arguments and result, the point always.
int formatC(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int vformatC(char* buffer, std::size_t size, const char* format, std::va_list args);
// The whole text of a vsnprintf in the "C" locale, however long.
std::string vformatTextC(const char* format, std::va_list args);
// The text of "%.<decimals>f" in the "C" locale, without going through a format string: a table
// repaint formats thousands of prices a second.
std::string formatFixed(double value, int decimals);

// strtod / atof in the "C" locale: a comma ends the number, as in any stored text.
double strtodC(const char* text, char** end = nullptr);
double atofC(const char* text);

}  // namespace plat
