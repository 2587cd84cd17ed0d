// The records of the dial-up library's calls, byte for byte as the library reads and writes
// them: dial parameters, phone-book entries, active connections and a connection's status.
#pragma once

#include "common/settings/CommSettingsRecords.h"

#include <cstdint>

constexpr std::size_t kRasDialParamsSize = 1064;
constexpr std::size_t kRasEntryNameSize = 532;
constexpr std::size_t kRasConnSize = 720;
constexpr std::size_t kRasConnStatusSize = 288;

// Connection states the dialogs act on, and the notifier's message.
constexpr std::int32_t kRasOpenPort = 0;
constexpr std::int32_t kRasPortOpened = 1;
constexpr std::int32_t kRasConnectDevice = 2;
constexpr std::int32_t kRasAuthenticate = 5;
constexpr std::int32_t kRasStartAuthentication = 19;
constexpr std::int32_t kRasLogonNetwork = 21;
constexpr std::int32_t kRasConnected = 0x2000;
constexpr std::int32_t kRasDisconnected = 0x2001;
constexpr std::uint32_t kRasDialEventMessage = 0xCCCD;

// Dial parameters of one phone-book entry.
struct RasDialParams : CommRecordBytes<kRasDialParamsSize> {
    static constexpr std::size_t kSize = 0;
    static constexpr std::size_t kEntryName = 4;
    static constexpr std::size_t kPhoneNumber = 261;
    static constexpr std::size_t kCallbackNumber = 390;
    static constexpr std::size_t kUserName = 519;
    static constexpr std::size_t kPassword = 776;
    static constexpr std::size_t kDomain = 1033;
    static constexpr std::size_t kSubEntry = 1052;
    static constexpr std::size_t kCallbackId = 1056;
    static constexpr std::size_t kIfIndex = 1060;
    static constexpr std::size_t kEntryNameWidth = 257;
    static constexpr std::size_t kPhoneNumberWidth = 129;
    static constexpr std::size_t kUserNameWidth = 257;
    static constexpr std::size_t kPasswordWidth = 257;
    static constexpr std::size_t kDomainWidth = 16;

    RasDialParams() { SetU32(kSize, kRasDialParamsSize); }
};
static_assert(sizeof(RasDialParams) == kRasDialParamsSize);

// One phone-book entry as the entry list gives it.
struct RasEntryName : CommRecordBytes<kRasEntryNameSize> {
    static constexpr std::size_t kSize = 0;
    static constexpr std::size_t kEntryName = 4;
    static constexpr std::size_t kFlags = 264;
    static constexpr std::size_t kPhonebookPath = 268;
    static constexpr std::size_t kEntryNameWidth = 257;
    static constexpr std::size_t kPhonebookPathWidth = 261;

    RasEntryName() { SetU32(kSize, kRasEntryNameSize); }
};
static_assert(sizeof(RasEntryName) == kRasEntryNameSize);

// One active connection; its handle is the 32-bit word the other calls take.
struct RasConn : CommRecordBytes<kRasConnSize> {
    static constexpr std::size_t kSize = 0;
    static constexpr std::size_t kHandle = 4;
    static constexpr std::size_t kEntryName = 8;
    static constexpr std::size_t kDeviceType = 265;
    static constexpr std::size_t kDeviceName = 282;
    static constexpr std::size_t kPhonebook = 411;
    static constexpr std::size_t kSubEntry = 672;
    static constexpr std::size_t kEntryNameWidth = 257;

    RasConn() { SetU32(kSize, kRasConnSize); }
};
static_assert(sizeof(RasConn) == kRasConnSize);

// The state of one connection.
struct RasConnStatus : CommRecordBytes<kRasConnStatusSize> {
    static constexpr std::size_t kSize = 0;
    static constexpr std::size_t kState = 4;
    static constexpr std::size_t kError = 8;
    static constexpr std::size_t kDeviceType = 12;
    static constexpr std::size_t kDeviceName = 29;
    static constexpr std::size_t kPhoneNumber = 158;

    RasConnStatus() { SetU32(kSize, kRasConnStatusSize); }
};
static_assert(sizeof(RasConnStatus) == kRasConnStatusSize);
