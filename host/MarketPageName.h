// The names of the layouts a market has of its own for a page kind, by the page style family.
#pragma once

#include "host/CommandIds.h"

#include <string>

struct CodeInfo;

// Gold futures: class 0x4400, sub-market 1.
bool IsGoldFuturesMarket(int market);
// The family of the style ID: 'A' (bit 4), 'B' (bit 2), 0 (bit 1 alone: no market pages), 'C'.
char MarketPageFamily(int styleId);
// The name of the market's layout for the kind in the current page style into name, and 1;
// 0 with name untouched when there is none (index codes of the stock exchanges never have one).
int GetMarketPageName(const CodeInfo* code, int pageKind, std::string& name);
// The same with the style ID given (what the current style's answer is made of).
int GetMarketPageNameForStyle(const CodeInfo* code, int pageKind, int styleId, std::string& name);
