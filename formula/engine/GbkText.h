// Conversion of formula text between the program's UTF-8 and the GBK bytes the lexer reads.
#pragma once

#include <string>
#include <string_view>

namespace formula {

// Formula source, names cut out of it and the full-width tables are GBK; everything the engine
// hands out (names, keys, error texts) is UTF-8.
std::string ToGbk(std::string_view utf8);
std::string FromGbk(std::string_view gbk);

} // namespace formula
