// What the library reads of the caller's connect block: the flag word, the server kind and its
// name, the handle word, and the in-memory proxy record of a connection.
#pragma once

#include "common/settings/CommSettingsRecords.h"

#include <cstdint>
#include <string>

// Bits of the flag word.
constexpr std::uint32_t kCommFlagPlainLogin = 0x1;
constexpr std::uint32_t kCommFlagConnectedAtOnce = 0x2;
constexpr std::uint32_t kCommFlagNoEvents = 0x4;
constexpr std::uint32_t kCommFlagRawMode = 0x10;
constexpr std::uint32_t kCommFlagRawToFile = 0x20;
constexpr std::uint32_t kCommFlagSendExtraFirst = 0x40;
constexpr std::uint32_t kCommFlagTextLogin = 0x200;
constexpr std::uint32_t kCommFlagPassThroughUser = 0x400;
constexpr std::uint32_t kCommFlagOwnLogin = 0x800;
constexpr std::uint32_t kCommFlagLoginVariant = 0x1000;
constexpr std::uint32_t kCommFlagNeverCompress = 0x2000;
constexpr std::uint32_t kCommFlagInflate = 0x4000;
constexpr std::uint32_t kCommFlagNoLogin = 0x8000;
constexpr std::uint32_t kCommFlagFrameMarker = 0x10000;
constexpr std::uint32_t kCommFlagRawPassThrough = 0x20000;
constexpr std::uint32_t kCommFlagLoginVariant2 = 0x100000;

// The server kind when the block names none, and the mask of the kind that events carry.
constexpr int kCommDefaultServerKind = 0x102;
constexpr int kCommEventKindMask = 0xFF0F;

// The int16 at 340 sign-extended, with bits 16-31 from the uint16 at 504.
std::uint32_t CommFlagWord(const CommConnectInfo& block);
// The int16 at 496 sign-extended OR the int32 at 354; 0x102 when both are zero.
int CommServerKind(const CommConnectInfo& block);
// The kind as events carry it.
inline int CommEventKind(int kind) { return kind & kCommEventKindMask; }
// The monitor's name of a kind ("股票" ... "未知服务器"), UTF-8.
std::string CommServerKindName(int kind);

// The handle word at 346: 0 until a session exists, then the session's handle.
inline std::uint32_t CommHandleWord(const CommConnectInfo& block) { return block.U32(CommConnectInfo::kHandleOut); }
inline void SetCommHandleWord(CommConnectInfo& block, std::uint32_t handle)
{
    block.SetU32(CommConnectInfo::kHandleOut, handle);
}

// The proxy of a connection, built from the settings or given by an in-process caller; texts
// are the raw bytes the proxy is sent.
struct CommProxyRecord {
    std::string user;
    std::string password;
    std::string address;
    int port = 0;
    int type = 0;
    std::string credential;  // the tunnels' Basic credential text, made on first use
};

// The proxy fields of a stored proxy record.
CommProxyRecord CommProxyFrom(const ProxyInfo& proxy);
