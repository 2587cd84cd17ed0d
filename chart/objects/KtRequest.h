// The request serial of the chart objects and the filters that recognise their answers.
#pragma once

#include <cstdint>
#include <vector>

struct CodeInfo;

// The request and answer header.
inline constexpr int kRequestTypeAt = 0;
inline constexpr int kRequestSerialAt = 2;
inline constexpr int kRequestKindAt = 3;
inline constexpr int kRequestOwnerAt = 4;
inline constexpr int kRequestCodeAt = 8;
inline constexpr int kRequestCountAt = 16;
inline constexpr int kRequestCodesAt = 20;
inline constexpr int kRequestHeaderSize = 20;

inline constexpr std::uint16_t kReplyQuotePush = 0x0A01;
inline constexpr std::uint16_t kReplyBrokerQueuePush = 0x0A05;
inline constexpr std::uint16_t kReplyInitPush = 0x0A06;
inline constexpr std::uint16_t kReplyInitAnswer = 0x0B09;
inline constexpr std::uint16_t kReplyPushMask = 0xFF00;
inline constexpr std::uint16_t kReplyPushClass = 0x0A00;

// Adds step to the process-wide one-byte serial (wrapping) and answers it; 0 reads it.
std::uint8_t NextRequestSerial(std::int8_t step);

// Type 0 stands for 0x0A01.
bool IsReplyType(const std::uint8_t* packet, int length, std::uint16_t type);
// Pushes always; other answers when they carry the current serial or the serial of the last
// request their owner sent (a later request of someone else, such as the index strip's refresh,
// leaves an answer still on its way good; the owner's own newer request makes it stale).
bool IsCurrentReply(const std::uint8_t* packet, int length);
// Notes the owner and serial of each request in a packet going out (a combined one: each of its
// requests), for IsCurrentReply.
void NoteSentRequest(const std::uint8_t* packet, int length);
// Forgets every owner's last serial (tests).
void ForgetSentRequests();
bool IsPushReply(const std::uint8_t* packet, int length);
bool IsInitReply(const std::uint8_t* packet, int length);
bool IsBrokerQueuePush(const std::uint8_t* packet, int length);

// How the items of a list answer are sized.
enum ReplyItemLayout {
    kReplyItemsOfQuotes,  // 12 + 24 c, c the i32 at item offset 8
    kReplyItemsOfCodes,   // 20 + 8 c, c the i32 at item offset 16
};
// Offset from byte 20 of the first whole item that starts with the code; -1 when none, or
// when the items run past the length.
int FindReplyItemOffset(const std::uint8_t* packet, int length, const CodeInfo* code, ReplyItemLayout layout);
// Real-time items of an answer that start with the code: with `all` every match is appended
// and the array's count answered; else the first goes to *out and its index is answered, -1
// when none. Only whole items inside the length are read.
int FindRealTimeItems(const std::uint8_t* packet, int length, const CodeInfo* code, const std::uint8_t** out,
                      std::vector<const std::uint8_t*>* all);
int FindReplyItemByCode(const std::uint8_t* packet, int length, const std::uint8_t** out, const CodeInfo* code);

// Parts of a market word.
std::uint16_t MarketCategoryOf(std::uint16_t market);
std::uint16_t MarketExchangeOf(std::uint16_t market);
std::uint16_t MarketTypeOf(std::uint16_t market);
bool IsStockMarketWord(std::uint16_t market);
