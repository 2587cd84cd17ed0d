// What draw-line trading exchanges with a trading window: the lookup of that window, the order
// serial counter, the close-time text, and the copy-data records 211, 315, 316 and 208.
#pragma once

#include "common/LineOrder.h"
#include "platform/ui/Ipc.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// A trading window found for an account, with the account's name as outgoing records carry it.
struct TradeWindowLink {
    plat::RemoteWindow window;
    std::string accountText;
};

// The trading window of an account. None is there in this system: false, unless a test put
// its own lookup.
bool FindTradeWindow(const std::string& account, TradeWindowLink* found);
using TradeWindowFinder = std::function<bool(const std::string& account, TradeWindowLink* found)>;
void SetTradeWindowFinderForTests(TradeWindowFinder finder);

// The account an order belongs to: at most 80 characters, blanks trimmed at both ends.
std::string GetOrderAccount(const LineOrder& order);

// [画线交易] 起始编号 of the application profile plus 1, written back and returned.
std::int32_t NextLineOrderSerial();
// "hh:mm..." as today's date (market time) at that hour and minute, seconds 0; 0 without a colon.
std::int32_t ParseCloseTime(const std::string& text, std::int64_t nowUtc);

// Copy-data kinds and sizes.
inline constexpr std::intptr_t kPositionRecordKind = 211;
inline constexpr std::size_t kPositionQuerySize = 22;
inline constexpr std::size_t kPositionReplySize = 162;
inline constexpr std::intptr_t kLineOrderCancelKind = 315;
inline constexpr std::size_t kLineOrderCancelSize = 2074;
inline constexpr std::intptr_t kLineOrderTriggerKind = 316;
inline constexpr std::size_t kLineOrderTriggerSize = 588;
inline constexpr std::intptr_t kLineOrderResultKind = 208;
// A result record must be longer than this.
inline constexpr std::size_t kLineOrderResultMinSize = 1109;

// The position query of a ticket: its window, the side, the instrument's code (10 characters).
std::array<std::uint8_t, kPositionQuerySize> PositionQuery(plat::WindowId ticket, std::int32_t side,
                                                           const std::string& code);
// The trigger of a stored order: the tool window, the serial, the account, the trader's block.
std::array<std::uint8_t, kLineOrderTriggerSize> LineOrderTrigger(plat::WindowId tool, const LineOrder& order,
                                                                 const std::string& accountText);
// The cancel of an order: its core's first block, the tool window, the account, the trader's block.
std::array<std::uint8_t, kLineOrderCancelSize> LineOrderCancel(plat::WindowId tool, const LineOrder& order,
                                                               const std::string& accountText);

// The trading window's answer to a position query (162 bytes).
struct PositionReply {
    static constexpr std::size_t kCanOpenAt = 58;
    static constexpr std::size_t kHoldingAt = 90;
    static constexpr std::size_t kBalanceAt = 122;
    static constexpr std::size_t kTextBytes = 32;
    static constexpr std::size_t kClosableFirstAt = 154;
    static constexpr std::size_t kClosableSecondAt = 158;
    static_assert(kClosableSecondAt + 4 == kPositionReplySize);

    std::string strCanOpen;
    std::string strHolding;
    std::string strBalance;
    std::int32_t nClosableFirst = 0;   // with the first side button checked
    std::int32_t nClosableSecond = 0;  // with the second
    // False for fewer than kPositionReplySize bytes.
    static bool Read(const void* data, std::size_t size, PositionReply* out);
};

// A result record of the trading window.
struct LineOrderResult {
    static constexpr std::size_t kSubStateAt = 285;
    static constexpr std::size_t kStateAt = 306;
    static constexpr std::size_t kMessageAt = 310;
    static constexpr std::size_t kBlockAt = 566;
    static_assert(kBlockAt + LineOrder::kTraderBlockSize == kLineOrderResultMinSize + 1);

    std::int32_t nKind = 0;
    std::int32_t nSerial = 0;
    std::uint8_t nSubState = 0;
    std::int32_t nState = 0;
    std::string strMessage;  // UTF-8
    std::array<std::uint8_t, LineOrder::kTraderBlockSize> block{};

    // False for a record of at most kLineOrderResultMinSize bytes.
    static bool Read(const void* data, std::size_t size, LineOrderResult* out);
};
