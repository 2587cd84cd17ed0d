// The quote request of the index status strip: its instruments, the exchange-rate block
// (kForexRateBlock) and the extra instruments the frames add.
#pragma once

#include "common/blocks/BlockFiles.h"
#include "common/instruments/CodeInfo.h"

#include <cstdint>
#include <vector>

inline constexpr std::uint16_t kRequestFloatQuotes = 0x0A02;

class CKtChildFrame;
struct StockUserInfo;

// The process-wide extra instruments of the strip's request.
std::vector<CodeInfo>& FloatWatchExtraCodes();

// Appends one request 0x0A02 for server kind 1 over every strip entry, the block's instruments
// and the extra ones (each instrument once); the number of requests added.
int LoadFloatWatchCodes(std::vector<std::vector<std::uint8_t>>& requests);

// The instruments of the floating quote view, for a frame's combined request: appended to the
// list unless an instrument of the same name is in it.
void AddFloatPanelCodes(CKtChildFrame* frame, std::vector<StockUserInfo*>* list);
