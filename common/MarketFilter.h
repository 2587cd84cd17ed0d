// The market filter text and the set of markets the user may not view.
#pragma once

#include <cstdint>
#include <string>

// Filter entries are |hhhh| and |hhhh-NAME| (hexadecimal market word, upper case); the marker
// "ERRORFILTER" filters every market. Nothing fills it by default, so it filters nothing.
void SetMarketFilterText(const std::string& text);
std::string GetMarketFilterText();

// TRUE when the market (or the market with that name) is in the filter text; FALSE for 0.
bool IsMarketFiltered(uint16_t market, const std::string& name);

// The restricted-market set, filled from the server's configuration text.
void ClearRestrictedMarkets();
void AddRestrictedMarket(uint16_t market);

// TRUE when a non-zero market word is in the restricted-market set.
bool IsMarketViewRestricted(uint16_t market);
