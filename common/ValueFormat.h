// Number formatting for every table and chart: sign against a reference, divisor, decimals,
// the units 万/亿; and the market, exchange and weekday display names.
#pragma once

#include <cstdint>
#include <string>

// Flag bits of the formatters.
constexpr uint16_t kFmtNoPlus = 1;        // above the reference: space instead of "+"
constexpr uint16_t kFmtNoMinus = 2;       // below the reference: space instead of "-"
constexpr uint16_t kFmtPercent = 4;       // append "%"
constexpr uint16_t kFmtBlankZero = 8;     // zero gives the blank text
constexpr uint16_t kFmtZeroDecimal = 0x10;  // FormatLongValue: zero gives " 0.00"
constexpr uint16_t kFmtZeroPercent = 0x20;  // FormatLongValue: zero gives " 0.00%"

// " －": what a table shows for no value.
const std::string& NoValueText();
// The value with a fixed number of decimals ("%.nf"), nothing else.
std::string FormatFixedDecimals(double value, int decimals);
// The same text under the name the quote table's cells use.
inline const std::string& GetEmptyValueText() { return NoValueText(); }
// " ": the blank text.
const std::string& BlankText();

// decimals: n > 0 n decimals; 0 whole units with automatic 万/亿; -n zero-padded to n digits.
// The text replaces out (the original wrote into an unchecked caller buffer).
void FormatDoubleValue(double value, int32_t reference, int32_t divisor, int16_t decimals,
                       std::string& out, uint16_t flags);
void FormatLongValue(int32_t value, int32_t reference, int32_t divisor, int16_t decimals,
                     std::string& out, uint16_t flags);
// Forwarders with the same further arguments.
void FormatValue(double value, int32_t reference, int32_t divisor, int16_t decimals,
                 std::string& out, uint16_t flags);
void FormatUnsignedValue(uint32_t value, int32_t reference, int32_t divisor, int16_t decimals,
                         std::string& out, uint16_t flags);
void FormatIntValue(int32_t value, int32_t reference, int32_t divisor, int16_t decimals,
                    std::string& out, uint16_t flags);

// Display name of the exchange of a market's table (first type's word), or empty.
void GetExchangeName(std::string& out, uint16_t market);
// Exchange name of a pseudo-market or category; the synthetic "all" types have their own names.
// A null market gives an empty name.
void GetMarketCategoryName(std::string& out, const uint16_t* market, int flag = 0);
// 1 "周日" ... 7 "周六"; anything else empty.
void GetWeekdayName(std::string& out, int day);

// The name of an exchange from a type's market word (the table walked by GetExchangeName).
std::string ExchangeNameOfWord(uint16_t word);
// The name of a range entry of a market word: the exchange name, the share markets named too.
std::string RangeNameOfWord(uint16_t word);
