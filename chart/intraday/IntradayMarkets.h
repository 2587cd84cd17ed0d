// Market tests and small tables of the intraday page: volume units, price-only markets, the
// time-axis step and the price scale of a data kind.
#pragma once

#include <cstdint>

struct CodeInfo;

// A mainland index (stock category, an exchange, type 0 or 14): volumes shown as they arrive.
bool IsUnitVolumeMarket(std::uint16_t market);
// Foreign markets and forex except the classes 0x4400, 0x4900 and 0x5900: no average line.
bool IsPriceOnlyMarket(std::uint16_t market);
// Futures and foreign markets: their quote block carries a reference price (the previous
// settlement) at byte 40 and the previous close at 92, where a share's block has its third bid
// and its fourth ask's volume.
bool HasReferencePrice(std::uint16_t market);
// Markets that trade into the weekend, and markets with a long break, by bourse or market word.
bool IsWeekendMarket(std::uint16_t market);
bool IsLongBreakMarket(std::uint16_t market);
// Minutes between two labelled time-axis positions of an intraday figure.
int GetTimeAxisStep(const CodeInfo* code);
// 1000 for the data kinds 0, 2 to 11, 22, 23 and 26, else 1.
int GetPriceScaleOfKind(int kind);
