// The right-hand quote table's picked price as an order ticket for the order-entry bar.
#pragma once

#include <array>
#include <cstdint>

class CDlgToolBarInfoXiaDan;
struct RTableClickRecord;

// The main window's order-entry bar; null without a main window or a bar.
CDlgToolBarInfoXiaDan* FindOrderEntryBar();

// The request record the bar reads: the kind byte, the 52-byte instrument image, the price as a
// float and a zero word.
inline constexpr std::size_t kTicketRequestSize = 61;
std::array<std::uint8_t, kTicketRequestSize> BuildTicketRequest(const RTableClickRecord& record);

// Hands the record to the order-entry bar ("Compile Drag Data" 3344), which passes it on to the
// trading client for an instrument of its list. False without a record, an instrument or a bar.
bool SendTicketToOrderBar(const RTableClickRecord* record);
