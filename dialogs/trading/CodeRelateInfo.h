// The trading side's instrument data (Exchange/JySetting/MoniCodeData.dat): the order price
// step and the trading system's form of a code, in two process-wide tables read from the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct CodeInfo;

// One 476-byte record of the file, read field by field (little-endian, GBK texts).
struct CodeRelateInfo {
    static constexpr std::size_t kSize = 476;
    static constexpr std::size_t kCodeAt = 0, kCodeBytes = 40;
    static constexpr std::size_t kSecondAt = 40, kSecondBytes = 21;
    static constexpr std::size_t kTradeCodeAt = 61, kTradeCodeBytes = 87;
    static constexpr std::size_t kMultiplierAt = 148;
    static constexpr std::size_t kPriceStepAt = 152;
    static constexpr std::size_t kAltDecimalsAt = 208;
    static constexpr std::size_t kLongMarginAt = 296;
    static constexpr std::size_t kShortMarginAt = 312;
    static constexpr std::size_t kOpenFeeRateAt = 392;
    static constexpr std::size_t kOpenFeeAt = 400;
    static constexpr std::size_t kCloseFeeRateAt = 408;
    static constexpr std::size_t kCloseFeeAt = 416;
    static constexpr std::size_t kDecimalsAt = 464;
    static_assert(kTradeCodeAt + kTradeCodeBytes == kMultiplierAt);
    static_assert(kDecimalsAt + 4 <= kSize);

    std::string strCode;       // UTF-8
    std::string strSecond;
    std::string strTradeCode;  // as stored, blanks kept
    std::int32_t nMultiplier = 0;
    double dPriceStep = 0;
    std::int32_t nAltDecimals = 0;
    double dLongMargin = 0;
    double dShortMargin = 0;
    double dOpenFeeRate = 0;
    double dOpenFee = 0;
    double dCloseFeeRate = 0;
    double dCloseFee = 0;
    std::int32_t nDecimals = 0;

    // Reads one record from kSize bytes.
    static CodeRelateInfo FromBytes(const std::uint8_t* bytes);
};

// The file's path below the program folder.
std::string CodeRelateInfoPath();
// Fills the record table on first use; the number of its entries. A table with entries is never
// read again; a missing, empty or damaged file (length not a multiple of 476) loads nothing.
int LoadCodeRelateInfo();
// The record of a quote code (letter case ignored), or null. Loads the table first.
const CodeRelateInfo* FindCodeRelateInfo(const std::string& code);
// Fills the trading-code table (upper-cased, trimmed trading code -> the stored text); 0.
int LoadTradeCodes();
// The trading system's code of an instrument: the stored trading code whose key equals the
// instrument's code text as it is, else the code text itself.
std::string GetTradeCode(const CodeInfo& code);
// Tests: empties both tables.
void ResetCodeRelateTablesForTests();
