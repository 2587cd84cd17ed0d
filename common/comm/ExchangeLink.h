// What the order-entry bar and the simulated-trading client say to each other: the copy-data
// kinds and sizes of their records, the commands, and the registered message that carries a
// command across (a plain number in wParam, so it is taken from another program).
#pragma once

#include <cstddef>
#include <cstdint>

namespace exchangelink {

// Client to bar.
inline constexpr std::intptr_t kAttachKind = 5;          // ClientAttachInfo
inline constexpr std::size_t kAttachSize = 20;
inline constexpr std::size_t kAttachWindowAt = 8;        // the client's trading window
inline constexpr std::size_t kAttachProcessAt = 12;      // the client's process id
inline constexpr std::intptr_t kSessionKind = 312;       // ClientSessionInfo
inline constexpr std::size_t kSessionSize = 268;
// Bar to client.
inline constexpr std::intptr_t kTicketKind = 106;        // TicketRequest
inline constexpr std::size_t kTicketSize = 52;
inline constexpr std::intptr_t kPricePushKind = 100;     // PricePush (the bar sends none)
inline constexpr std::size_t kPricePushReadSize = 27;    // what the client reads of it
inline constexpr std::size_t kTicketReadSize = 13;       // side byte and instrument code
inline constexpr std::size_t kTicketSideAt = 0;
inline constexpr std::size_t kTicketCodeAt = 7;
inline constexpr std::uint8_t kTicketSideBuy = 5;        // any other side byte is a sell
// Commands (WM_COMMAND ids in the client).
inline constexpr std::uintptr_t kCommandClose = 2;
inline constexpr std::uintptr_t kCommandLogin = 2035;
// The registered message a command crosses with: wParam the command, lParam 0.
inline constexpr const char* kCommandMessage = "OST Exchange Command";
// How long the bar waits for the client to take a command or a record.
inline constexpr int kSendTimeoutMs = 3000;

} // namespace exchangelink
