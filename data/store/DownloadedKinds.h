// Handlers of downloaded data kinds: finance and ex-rights tables, the packed real-time stream
// of non-stock instruments, real-time commentary and its providers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StockUserInfo;

inline constexpr const char* kCommentaryKey = "实时解盘";
constexpr int kCommentaryItemHead = 76;

// The instrument of an answer header's code (market word not 0), or null.
StockUserInfo* FindAnswerStock(const uint8_t* header);
// 1 after installing "curfinance.fin" or "exright.dat" (names without case), else 0.
int InstallFinanceOrExRights(const uint8_t* data, int length, const std::string& fileName);
// The non-stock records of a packed real-time answer into their stored records; 0 for none.
int InstallNonStockQuotes(const uint8_t* answer, int length);
// One pushed commentary item (76 bytes + its text, length bytes available) into the
// provider's index file and, for long items, a content file.
void SaveRealtimeCommentary(const uint8_t* item, int length, const std::string& provider, int serverKind);
// The provider name of a number from Setting/serversetting.ini; names, when given, gets every
// provider; loginType the section's login type (-1 when none).
std::string GetCommentaryProvider(std::string& out, int number, std::vector<std::string>* names, int* loginType);
