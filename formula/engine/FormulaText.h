// Small text utilities of the formula tools: tokens, trailing semicolons, numbers, period names.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace formula {

std::string AppendChar(const std::string& text, char c);
// Splits at any of the delimiters, dropping empty pieces; returns the count.
int TokenizeToArray(const std::string& text, const std::string& delimiters, std::vector<std::string>& out);
// The pieces joined with the separator after each one, the last included.
std::string JoinTokens(const std::string& text, const std::string& delimiters, const char* separator);
void EnsureTrailingSemicolon(std::string& text);
// Drops trailing zeros of a decimal number and a leading zero of "0x": 12.500 -> 12.5.
std::string TrimNumberText(std::string text);
// The start of a UTF-8 text counted in GBK bytes (a character outside ASCII takes two): whole
// characters are taken while fewer than maxBytes bytes have been taken, so the last one may
// pass the limit by one byte; control characters are dropped.
std::string CutTextAtLength(const std::string& text, int maxBytes);

// The nine period names in table order ("1分钟线" .. "多日线").
const std::vector<std::string>& PeriodNames();
// Adds the names to a combo box through the callback; nothing without one.
void FillPeriodCombo(const std::function<void(const std::string&)>& addItem);
// 1-based position of the name, 6 (日线) for any other text.
int PeriodIndexFromName(const std::string& name);
// "大于", "小于", "等于", "介于", "上穿", "下破"; count is set to 6.
const std::vector<std::string>& GetConditionOperatorNames(int& count);

} // namespace formula
