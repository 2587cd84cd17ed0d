// Splitting a text at any of several delimiter characters.
#pragma once

#include <string>
#include <vector>

// Clears out and appends the non-empty pieces of text between delimiter characters.
int SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out);
