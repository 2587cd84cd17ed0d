// The market class name of an instrument's code, as print titles and captions show it.
#pragma once

#include <string>

struct CodeInfo;

// "上证", "深证", "上证基金", "上证债券", "上证权证", "深证债券", "深证权证", "港股", ... ;
// empty for a null code or a market without a class name.
std::string GetMarketClassName(const CodeInfo* code);
