// The market's own layouts for a page kind that the page attributes know or offer.
#pragma once

#include "host/MarketPageName.h"

#include <string>

struct CodeInfo;

// GetMarketPageName; a name the page attributes do not know yet is offered to the user as a new
// page first. The result of GetMarketPageName in every case.
int EnsureMarketPage(const CodeInfo* code, int pageKind, std::string& name);
// GetMarketPageName, but 1 only when the page attributes know a page of that name (nothing is
// offered): the page keys switch in place when the market has no layout of its own yet.
int FindMarketPage(const CodeInfo* code, int pageKind, std::string& name);
