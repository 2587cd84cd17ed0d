// The packets of the second login protocol (0x1DBB account and cookie packet, its answer) and
// of the text login (0x07B6), all sent unframed.
#pragma once

#include "comm/core/CommFrame.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr std::uint16_t kSecondLoginType = 0x1DBB;
constexpr std::uint16_t kSecondLoginSubType = 0xFA01;
constexpr std::size_t kSecondLoginHeadSize = 6;      // type and the length of what follows
constexpr std::size_t kSecondLoginTextOffset = 30;   // the items begin here
constexpr std::size_t kSecondLoginDataOffset = 58;
constexpr std::uint16_t kTextLoginType = 0x07B6;
constexpr std::size_t kTextLoginHeadSize = 6;

// Values of the settings the peer checks; the defaults are ours.
inline constexpr const char* kSecondLoginDefaultAccount = "10001";
inline constexpr const char* kTextLoginDefaultSn = "ORVEXSN0000000000000000000000001";
inline constexpr const char* kTextLoginDefaultPw = "00000000000000000000000000000000";

// {0x1DBB, n + 52, 0xFA01, zeros, "account=" + five digits + "\n", "[cookie]{", n, '}', data}.
CommBytes BuildSecondLoginPacket(const std::string& account, std::span<const std::uint8_t> extra);

// The items of an answer's text: "key=value\n" lines and "[key]{" + int32 n + one byte + n
// bytes blocks; values per key in order, empty keys skipped. A block running past the text
// ends the parse with what was read.
std::map<std::string, std::vector<std::string>> ParseSecondLoginItems(std::span<const std::uint8_t> text);

// The text of a whole 0x1DBB answer packet (from offset 30, its length field minus 24), or
// nothing when the packet is too short for what it announces.
std::optional<std::span<const std::uint8_t>> SecondLoginAnswerText(std::span<const std::uint8_t> packet);

// True when the answer's "errno" is "0".
bool SecondLoginAccepted(const std::map<std::string, std::vector<std::string>>& items);

// The query text of the text login (111 characters with the settings' SN and PW).
std::string TextLoginQuery(const std::string& sn, const std::string& pw);
// {0x07B6, int32 text length, text}.
CommBytes BuildTextLoginPacket(const std::string& sn, const std::string& pw);
