// Typed calls into the dial-up library that the configuration base binds: phone-book entries,
// dial parameters, dialling, hanging up, error texts and active connections.
#pragma once

#include "common/settings/DialupRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The notifier the dial call reports its progress to, from a thread of the library:
// (kRasDialEventMessage, connection state, error code or 0).
using RasDialNotifier = void (*)(std::uint32_t message, std::int32_t state, std::uint32_t error);

// The eight entries, as the library exports them (plain C calls; 0 is success).
using RasEnumEntriesFn = std::uint32_t(const char* reserved, const char* phonebook, std::uint8_t* entries,
                                       std::uint32_t* bytes, std::uint32_t* count);
using RasGetEntryDialParamsFn = std::uint32_t(const char* phonebook, std::uint8_t* params, std::int32_t* hasPassword);
using RasSetEntryDialParamsFn = std::uint32_t(const char* phonebook, const std::uint8_t* params,
                                              std::int32_t removePassword);
using RasDialFn = std::uint32_t(const void* extensions, const char* phonebook, const std::uint8_t* params,
                                std::uint32_t notifierType, RasDialNotifier notifier, std::uint32_t* connection);
using RasHangUpFn = std::uint32_t(std::uint32_t connection);
using RasGetErrorStringFn = std::uint32_t(std::uint32_t error, char* buffer, std::uint32_t size);
using RasEnumConnectionsFn = std::uint32_t(std::uint8_t* connections, std::uint32_t* bytes, std::uint32_t* count);
using RasGetConnectStatusFn = std::uint32_t(std::uint32_t connection, std::uint8_t* status);

// The names the table binds, in its order.
inline constexpr std::array<const char*, 8> kDialupEntryNames = {
    "RasEnumEntriesA", "RasGetEntryDialParamsA", "RasSetEntryDialParamsA", "RasDialA",
    "RasHangUpA", "RasGetErrorStringA", "RasEnumConnectionsA", "RasGetConnectStatusA"};

// What a call answers when the library is not bound.
constexpr std::uint32_t kDialupNotBound = 0xFFFFFFFFu;
// The error text buffer of the dialogs.
constexpr std::size_t kDialupErrorTextSize = 256;

namespace DialupApi {

// Keeps the library loaded and the process-wide table bound while a holder lives.
struct Binding;

// Loads the library at the absolute path and binds all eight entries, or none (the library is
// then freed); a table already bound is shared. Null when the library or an entry is missing.
std::shared_ptr<Binding> Bind(const std::string& absolutePath);
bool IsBound();

// The phone book's entries, at most `limit`; 0 or the library's error.
std::uint32_t EnumEntries(std::vector<RasEntryName>& entries, std::size_t limit);
std::uint32_t GetEntryDialParams(RasDialParams& params, bool& hasPassword);
std::uint32_t SetEntryDialParams(const RasDialParams& params, bool removePassword);
std::uint32_t Dial(const RasDialParams& params, RasDialNotifier notifier, std::uint32_t& connection);
std::uint32_t HangUp(std::uint32_t connection);
// The library's text for an error (GBK from the library, UTF-8 here); empty when it has none.
std::string GetErrorString(std::uint32_t error);
// The active connections, at most `limit`.
std::uint32_t EnumConnections(std::vector<RasConn>& connections, std::size_t limit);
std::uint32_t GetConnectStatus(std::uint32_t connection, RasConnStatus& status);

}  // namespace DialupApi
