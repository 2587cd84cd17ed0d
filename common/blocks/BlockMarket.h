// The two market tables the program fills itself: blocks as instruments (class 0x1400) and
// instruments under their former names (class 0xF000, from Setting/oldname.ini).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CKtBourseInfo;

constexpr uint16_t kBlockMarketWord = 0x1401;
constexpr uint16_t kFormerNameMarketWord = 0xF001;
inline constexpr const char* kFormerNameFile = "oldname.ini";

// 1 when the block table is up to date or was rebuilt; 0 without a block table or blocks.
int BuildBlockMarket(bool force);
// Adds the user's blocks the table doesn't hold yet; 1 when records were added.
int RegisterUserBlocks(CKtBourseInfo* table);
// 1 when the former-name table is up to date or was rebuilt; 0 when oldname.ini is missing,
// there is no table or the file holds no key.
int LoadFormerNames(bool force);
// Fills records after type 0's count from one section; the number of records used.
int AddFormerNames(const std::vector<std::string>& keys, const std::string& section,
                   const std::string& file, uint16_t market, CKtBourseInfo* table);
