// Display texts that replace values in the quote table for chosen markets
// (Setting/NegativeIndex.ini and one ini file per market class), and the memo index files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/instruments/MemoIndexRecord.h"

struct CodeInfo;

inline constexpr const char* kNegativeIndexFile = "NegativeIndex.ini";

// Lists the market classes of "SHOWVALUE" and releases every loaded text map.
void LoadNegativeIndexList();
// Loads (load 1) or unloads (0) the texts of the market's class; the number of loaded markets.
int LoadNegativeIndexMarket(uint16_t market, int load);
// The text stored under code + "-" + column id for the market's class; out is emptied first.
void GetNegativeIndexText(const std::string& textKey, uint16_t market, std::string& out);

// The records of Memo/<code>/<code>.idx in place of the array's old ones; the array size.
int ReadMemoIndexFile(const CodeInfo* key, std::vector<MemoIndexRecord>& records);
