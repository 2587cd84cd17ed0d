// The keyboard lookup's market-type order (Setting/KeyboardOrder.ini) and the lists the frame
// hands the lookup.
#pragma once

#include "formula/data/ExchangeRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CKtBourseInfo;
namespace plat::profile {
class Document;
}

using formula::KtStockPosition;

// OstOpenExpress code and request kind that replace the lookup's market-type list.
inline constexpr int kExpressCodeKeyboardOrder = 0x500;
inline constexpr std::int32_t kExpressKindKeyboardOrder = 0x500;
inline constexpr const char* kKeyboardOrderFile = "KeyboardOrder.ini";

using KeyboardOrderMap = std::unordered_map<std::string, int>;
using KeyboardAssignedMap = std::unordered_map<int, std::unique_ptr<KtStockPosition>>;
using KeyboardPositionList = std::vector<std::unique_ptr<KtStockPosition>>;

// The per-market step: appends one slot per listed type of the table to positions, puts the
// types the order map places into assigned and writes the keys of the others into the file's
// document (saved once by the caller).
void CollectMarketTypePositions(KeyboardPositionList& positions, CKtBourseInfo* table, plat::profile::Document& file,
                                const std::string& section, KeyboardAssignedMap& assigned,
                                const KeyboardOrderMap& order, const std::vector<std::uint16_t>& menuTypes);
// The whole order over every market table (no formula library needed).
KeyboardPositionList BuildKeyboardOrderList();
// Builds the order and hands it to the keyboard lookup; nothing without the formula library.
void LoadKeyboardOrder();
