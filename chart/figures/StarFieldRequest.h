// The star field's column-value request (0x0202) and the reading of its answer and pushes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/instruments/CodeInfo.h"

inline constexpr std::uint16_t kStarFieldRequestType = 0x0202;
inline constexpr int kStarFieldRequestHead = 44;      // the list and market forms without codes
inline constexpr int kStarFieldBlockRequestSize = 468;
inline constexpr int kStarFieldBlockNameBytes = 32;
inline constexpr std::uint16_t kStarFormList = 0x0800;
inline constexpr std::uint16_t kStarFormBlock = 0x0400;
inline constexpr std::uint16_t kStarCategoryBlock = 0x0200;
inline constexpr std::uint16_t kStarCategoryList = 0x0300;
inline constexpr std::uint16_t kStarCategoryKindMask = 0x0F00;
inline constexpr std::uint16_t kStarMarketAllOfType = 0x40;
// The answer: masks at 16 and 20, record-area length at 24, records from 28.
inline constexpr int kStarAnswerRecordsAt = 28;

// What the request is made of.
struct StarFieldRequestArgs {
    std::uint16_t categoryKind = 0;  // bits 0x0F00: 0x0200 block, 0x0300 list, else a market
    CodeInfo market;                 // the market form's code (its market word chooses the form)
    std::string blockNameUtf8;       // the block form's name
    std::vector<CodeInfo> codes;     // the list form's codes (empty entries for null instruments)
    CodeInfo instrument;             // the header's instrument
    std::uint8_t serial = 0;
    std::uint32_t owner = 0;         // the page's handle
    int xColumn = 0;
    int yColumn = 0;
};

// The two field masks of the columns (mask 1 with the latest-price bit); false when the
// columns need no request fields.
bool StarFieldMasks(int xColumn, int yColumn, std::uint32_t* mask1, std::uint32_t* mask2);
// The request bytes; empty when the columns need no fields or a list has no codes.
std::vector<std::uint8_t> BuildStarFieldRequest(const StarFieldRequestArgs& args);
// The market word sent for a market category: bit 0x40 asks for all of a market type.
std::uint16_t StarFieldMarketForm(std::uint16_t market);

// One record of an answer or a push.
struct StarFieldRecord {
    CodeInfo code;
    std::uint32_t quote[28] = {};
    std::uint32_t extension[6] = {};
};

// The whole records of a 0x0202 answer of length bytes; masks go to mask1/mask2 when given.
// A record area that runs past the answer, or a record cut short, ends the reading.
std::vector<StarFieldRecord> ReadStarFieldAnswer(const std::uint8_t* packet, int length,
                                                 std::uint32_t* mask1 = nullptr, std::uint32_t* mask2 = nullptr);
// The code, 24-byte extension block and quote record of each whole push record.
struct StarFieldPushRecord {
    CodeInfo code;
    const std::uint8_t* extension = nullptr;
    const std::uint8_t* quote = nullptr;
    int quoteSize = 0;
};
std::vector<StarFieldPushRecord> ReadStarFieldPush(const std::uint8_t* packet, int length);
// A record of the answer stands for a star: a stock-market instrument that is not an index.
bool IsStarFieldStock(std::uint16_t market);
