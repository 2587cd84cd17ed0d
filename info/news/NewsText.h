// Text helpers of the flash news: the code-page step of pushed and fetched texts and the
// decimal reading of number texts.
#pragma once

#include <string>
#include <string_view>

// Text stays UTF-8 inside the program: the conversion only marks invalid sequences with "?".
void ConvertUtf8ToAnsi(std::string& text);

// A decimal integer as atoi reads it: leading blanks and a sign allowed, reading stops at the
// first non-digit; 0 when there is no digit. Saturates at the int range.
int ReadDecimalInt(std::string_view text);
