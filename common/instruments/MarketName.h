// Display and folder names of the market words.
#pragma once

#include <string>

// The name of the market's category (market AND 0xFFF0), e.g. "国内股票-上证证券" for 0x1101;
// a category without a name gives the whole market word in lower-case hexadecimal ("5f50").
std::string GetMarketName(int market);
