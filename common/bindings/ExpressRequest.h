// The request records handed to the formula library's OstOpenExpress (in process only: they
// carry addresses that are valid for the call).
#pragma once

#include "formula/data/ExchangeRecords.h"

#include <cstdint>

// OstOpenExpress code and request kind of the keyboard lookup window.
inline constexpr int kExpressCodeLookup = 5;
inline constexpr std::int32_t kExpressKindKeyboardLookup = 0x600;
inline constexpr std::int32_t kExpressLookupValue = 80;
inline constexpr std::uint32_t kLookupFlagPlaced = 1;
inline constexpr std::uint32_t kLookupFlagTarget = 8;

// Where the lookup window goes (the screen rectangle of its anchor edge) and which window
// takes what it finds: the formula library's own record.
using KeyboardLookupRecord = formula::KeyboardPosInfo;

// The request: an initial text (none), the kind's record, the kind, a value, three further words.
using ExpressRequest = formula::ExpressRequest;
