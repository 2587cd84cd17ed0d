// The quote-list request of a list of instruments (child frame libraries and chart objects).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct StockUserInfo;

inline constexpr std::uint16_t kRequestGridQuoteList = 0x0E05;
inline constexpr std::uint16_t kRequestListQuotes = 0x0201;
inline constexpr std::uint16_t kRequestRanking = 0x0203;
// Ranking markets of user lists: the list's own codes go with the request.
inline constexpr std::int16_t kListRankingMarket = 0x0800;
inline constexpr std::int16_t kOtherRankingMarket = 0x0418;
// The flags word of the request header.
inline constexpr int kRequestFlagsAt = 18;

// A 0x0201 request of 20 + 8 n bytes with the codes in list order (a null entry stays zero);
// null and *length 0 for an empty list. The non-null instruments go to outList when given.
std::unique_ptr<std::uint8_t[]> BuildQuoteListRequest(const std::vector<StockUserInfo*>& list, std::uint8_t serial,
                                                      std::uint16_t* length, std::uint32_t owner,
                                                      std::vector<StockUserInfo*>* outList);

// Little-endian stores of the request builders and reads of the answer walks.
void PutRequestU16(std::uint8_t* at, std::uint16_t value);
void PutRequestU32(std::uint8_t* at, std::uint32_t value);
std::uint16_t GetAnswerU16(const std::uint8_t* at);
std::int32_t GetAnswerI32(const std::uint8_t* at);

// The record from its byte 8: with bit 0x4000 of the server feature word and a head previous
// close other than 0, *target takes it.
void ApplyHeadPreviousClose(const std::uint8_t* header, std::int32_t* target, std::uint16_t featureWord);
// The same into the instrument, stamped as a quoted previous close whenever the head carries one.
void ApplyQuotedPreClose(const std::uint8_t* header, StockUserInfo* stock, std::uint16_t featureWord);
