// Quote field values read from an instrument's real-time record by field id, the masks a list
// of fields needs, and the optional tail blocks of a login answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct StockUserInfo;

constexpr int kOtherDataSize = 24;
constexpr int kLoginExtraA = 78;
constexpr int kLoginExtraB = 24;
constexpr int kLoginExtraC = 14;

// The name of a quote field: the string of its id; empty for an id without one.
std::string GetQuoteFieldName(int id);
// ORs the mask bits of every id of the 0-ended list; true when a mask is not 0.
bool GetQuoteFieldMasks(const int* ids, uint32_t& maskA, uint32_t& maskB);
// The value of a quote or finance field; 0 without what it needs. quoteSize bounds the words
// read from the quote record; other is the 24-byte other-data block.
double GetQuoteFieldValue(const uint8_t* quote, size_t quoteSize, const uint8_t* other,
                          const StockUserInfo* stock, int divisor, int id);
// The categories (word AND 0xF000) are equal.
bool IsSameMarketCategory(int a, int b);
// Copies the tail blocks of a login answer of answerSize bytes (the event's length is
// eventLength); the answer's flag word.
uint16_t ReadLoginAnswerExtras(const uint8_t* answer, size_t answerSize, int32_t eventLength,
                               uint8_t* blockA, uint8_t* blockB, uint8_t* blockC);
