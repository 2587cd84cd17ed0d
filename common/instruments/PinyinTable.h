// Pinyin initials of Chinese characters (from pyjc.dat) and the 16-byte abbreviation of a name.
#pragma once

#include <string>
#include <string_view>

// Empties the table and loads Setting/pyjc.dat when it exists; returns the number of
// characters known afterwards.
int LoadPinyinTable();
// Loads the given file in place of the default one (same rules).
int LoadPinyinTableFrom(const std::string& file);
void FreePinyinTable();

// Initials of one GBK character (1 or 2 bytes): capital letters joined by ",", or empty.
std::string GetCharInitials(std::string_view gbkChar);

// Writes the abbreviation of a GBK name into out (outSize bytes, 16 when not positive, at most
// 16 are used): four 4-letter alternatives at 0, 4, 8 and 12, NUL-padded.
void BuildPinyinAbbrev(std::string_view gbkName, char* out, int outSize = 16);
