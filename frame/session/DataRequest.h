// Sending a request packet on the connection that serves its server kind.
#pragma once

#include "data/comm/LoginAccount.h"

#include <cstdint>
#include <functional>
#include <string>

namespace plat {
struct RemoteWindow;
}

// Send flags the callers pass on.
inline constexpr std::uint32_t kSendAlsoLocal = 0x1;
inline constexpr std::uint32_t kSendLocalOnly = 0x8;
inline constexpr std::uint32_t kSendOnlyIfServed = 0x400;

// Sends the packet (UI thread only; other threads send nothing). Without multi-server mode the
// kind is 1. The bytes sent, 0 when nothing went out.
int SendDataRequest(const std::uint8_t* packet, int length, std::uint32_t flags, int kind);

// Tests see what would be sent; an empty function goes back to the connections.
using DataRequestSender = std::function<int(const std::uint8_t* packet, int length, std::uint32_t flags, int kind)>;
void SetDataRequestSenderForTests(DataRequestSender sender);

// The local store's commands (0x0C12 a request, 0x0C11 an answer to keep); tests see them
// instead of the store.
inline constexpr std::int32_t kOptionReadFromDisk = 0x6661;
using LocalStoreSender = std::function<int(const struct DiskCommandRecord& record)>;
void SetLocalStoreSenderForTests(LocalStoreSender sender);
// Answers kept always (and information answers); others only while kOptionReadFromDisk is on.
bool IsAlwaysKeptAnswer(std::uint16_t type);
// Hands the answer to the local store with the common trade date; the store's result.
int StoreAnswerLocally(const std::uint8_t* answer, int length, int length2);

// Relay mode (off in the terminal; tools that open their own connections may set it): a request
// a connection would carry goes to the peer program instead, as a copy-data record of kind
// kRelayCopyDataKind holding the request bytes; the peer's answer is the send's result.
inline constexpr std::intptr_t kRelayCopyDataKind = 1024;
bool IsRelayMode();
void SetRelayMode(bool on);
void SetRelayPeer(const plat::RemoteWindow& peer);


// The trade date of Shanghai (0x1100) and Shenzhen (0x1200) when both tables exist and agree,
// else 0.
std::int32_t GetCommonTradeDate();
// The number of server kinds connected.
std::int16_t GetConnectionCount();
// With a kind (not -1): whether it is the site's main server kind; with -1: whether the login
// type is that of the kind. True when the site record cannot be read.
bool IsSiteMainServerLogin(int loginType, int kind);
// Writes the buffer to the path (Setting/temp.txt for an empty one), whole or not at all; the
// path written, empty when nothing was written.
std::string SaveBufferToFile(const std::uint8_t* data, int length, const std::string& path);
