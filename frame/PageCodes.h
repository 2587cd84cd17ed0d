// The request packets the child frame builds from its pages' codes: the code subscription and
// the text request of the information server.
#pragma once

#include "chart/objects/ReqCodeParam.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The code subscription request 0x0A10 (server kind 1).
inline constexpr std::uint16_t kRequestCodeSubscription = 0x0A10;
// The text request of the information server.
inline constexpr std::uint16_t kRequestInfoText = 0x0506;
// Codes one subscription request holds: its 16-bit length 20 + 8n must not wrap.
inline constexpr std::size_t kMaxSubscriptionCodes = (0xFFFF - 20) / 8;

// The subscription requests of the codes in order: one packet per kMaxSubscriptionCodes codes,
// none for no code.
std::vector<std::vector<std::uint8_t>> BuildCodeSubscriptionRequests(const std::vector<CodeInfo>& codes);

// The codes of the entries without repeats of a code text (the first kept).
std::vector<CodeInfo> UniqueParamCodes(const std::vector<ReqCodeParam>& params);

// The text request: n = the 8-byte units that hold the text length plus 9, *length = 20 + 8n.
// Empty (and *length 0) when that length would not fit its 16-bit field.
std::vector<std::uint8_t> BuildTextRequest(std::string_view text, std::uint8_t requestByte, std::uint16_t* length,
                                           std::int32_t value);

class CKtView;
// The page the mini window embeds (null: none); the mini window reports it as it changes.
void SetMiniWindowPage(CKtView* page);
CKtView* GetMiniWindowPage();
