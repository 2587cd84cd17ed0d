// The 220-byte login packet a session sends its quote server, and the encipherment of its
// password.
#pragma once

#include "comm/core/CommFrame.h"

#include <cstdint>
#include <string>

constexpr std::size_t kLoginPacketSize = 220;
constexpr std::int32_t kLoginProtocolWord = 0x7F200130;
constexpr std::int16_t kLoginUnits = 25;
constexpr std::size_t kLoginUserOffset = 20;
constexpr std::size_t kLoginPasswordOffset = 84;
constexpr std::size_t kLoginClientOffset = 152;
constexpr std::size_t kLoginFieldWidth = 64;
constexpr std::uint16_t kLoginFlagAlways = 0x0200;
constexpr std::uint16_t kLoginFlagPlain = 0x0002;
constexpr std::uint16_t kLoginFlagEnciphered = 0x0008;
constexpr std::uint16_t kLoginFlagVariant = 0x0400;
// The key the quote servers use unless the settings name another.
inline constexpr const char* kLoginDefaultKey = "QUIVERTA";
inline constexpr const char* kLoginClientText = "Orvex";

// What the packet is built from: the session's kind, flag word, user name and password (raw
// bytes) and the key setting.
struct LoginPacketInput {
    int kind = 0;
    std::uint32_t flags = 0;
    std::string user;
    std::string password;
    std::string key = kLoginDefaultKey;
};

CommBytes BuildLoginPacket(const LoginPacketInput& input);
// The login packet as the communication log keeps it: the password field zero-filled (the
// enciphered text is what the server checks, so it would log in again). Other bytes as given.
CommBytes BlankLoginPassword(CommBytes packet);

// 32 upper-case hex digits: C1 = D(K, A), C2 = D(C1, B), C3 = D(C2, A) over the password padded
// or cut to 16 characters, written C3[i] then C2[i] for each byte position.
std::string EncipherPassword(const std::string& password, const std::string& key);
