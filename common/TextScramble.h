// The keyless scrambling of saved passwords: Base64, reversed, letter case swapped. It keeps a
// text from being read at a glance and protects nothing; old saved values must still read.
#pragma once

#include <string>

// The bytes up to the first zero byte, scrambled; "" for "".
std::string ScrambleText(const std::string& text);
// The inverse: the decoded bytes up to the first zero byte; "" for a text that is no scrambled
// Base64 (a length not a multiple of 4, a character outside the alphabet and "=").
std::string UnscrambleText(const std::string& text);
