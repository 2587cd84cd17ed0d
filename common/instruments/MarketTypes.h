// Questions about the instrument types of a market word: counts, price units, decimals,
// minutes and menu command ids.
#pragma once

#include <cstdint>
#include <string>

#include "common/instruments/KtBourseInfo.h"

// The type entry of the word (entry 0 for an index outside the table's types); null without
// a table.
const MarketTypeEntry* GetMarketTypeEntry(int market);
int GetMarketTypeCount(int market);
int GetMarketTypeStart(int market);
int GetBourseUnitOfCode(const CodeInfo* key);
// What a stored price unit divides by: 1-10 count decimal digits, a unit above 10 is the divisor
// itself and a market without a unit (0 or less) prices in thousandths.
double PriceDivisorOfUnit(int unit);
// The divisor of the key's market type by that rule; a key without a type divides by 1000.
double GetBoursePriceDivisor(const CodeInfo* key);
int GetBourseDecimalsOfCode(const CodeInfo* key);
int GetDecimalsOfRecord(const StockUserInfo* record);
// Decimals a price of the instrument shows: the type's, but none for the silver contracts and by
// pair for forex (4, the yen 3, the coins 2); 2 without a key.
int GetPriceDecimals(const CodeInfo* key);
// What a stored price of the key's market divides by (1 without a key).
int GetPriceUnit(const CodeInfo* key);
// A type's unit field of 0-10 counts decimal digits, above 10 it is the divisor itself; 1 for a
// market without a type entry.
int GetPriceUnitOfMarket(int market);
// Decimal digits of the market's price unit (1000: 3); 3 while no stock manager exists.
int GetMarketPriceDecimals(int market);
// 10 to the power of GetMarketPriceDecimals: integer quote prices divided by it are prices.
int GetMarketPriceUnit(int market);
int GetMarketTypeMinutes(int market);
int GetMarketTypeMinuteBase(int market);

int GetTypeCommandBase(int category);
int CategoryMenuBaseId(int category);
// The composite-ranking command of a category's quote-table command and back; 0 when there is
// none. The mainland categories rank on kMktCompositeRankingFirst..Last, the Hong Kong ones on
// their own run (common/CommonCommandIds.h): their ids moved by the mainland offset would land on
// the tool commands (the replay panel's among them).
int RankingCommandOfCategory(int categoryCommand);
int CategoryOfRankingCommand(int rankingCommand);
// Command id of the type (class plus type index) in any table; -1 when none has it.
int GetTypeCommandId(int marketClass, int type);
// Market word of the type that carries the id; -1 when none.
int GetMarketOfCommandId(int id);

int SetStockInfoDataOfMarket(const std::string& code, int market, const StockInfoData& data);
const StockInfoData* GetStockInfoDataOfMarket(const std::string& code, int market);
