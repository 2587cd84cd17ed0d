#include "comm/core/SecondLogin.h"

#include <cstring>

namespace {

constexpr const char* kAccountLinePrefix = "account=";
constexpr std::size_t kAccountDigits = 5;
constexpr const char* kCookieOpen = "[cookie]{";
constexpr std::size_t kAccountLineOffset = 30;
constexpr std::size_t kCookieOffset = 44;
constexpr std::size_t kCookieLengthOffset = 53;
constexpr std::size_t kCookieCloseOffset = 57;
// The length field counts from behind the first 6 bytes; the text from offset 30.
constexpr std::int32_t kAnswerTextBias = 24;

}  // namespace

CommBytes BuildSecondLoginPacket(const std::string& account, std::span<const std::uint8_t> extra)
{
    CommBytes packet(kSecondLoginDataOffset + extra.size(), 0);
    CommPutU16(packet.data(), kSecondLoginType);
    CommPutI32(packet.data() + 2, std::int32_t(packet.size() - kSecondLoginHeadSize));
    CommPutU16(packet.data() + 6, kSecondLoginSubType);
    std::string digits = account.substr(0, kAccountDigits);
    digits.insert(0, kAccountDigits - digits.size(), '0');
    const std::string line = kAccountLinePrefix + digits + "\n";
    std::memcpy(packet.data() + kAccountLineOffset, line.data(), line.size());
    std::memcpy(packet.data() + kCookieOffset, kCookieOpen, std::strlen(kCookieOpen));
    CommPutI32(packet.data() + kCookieLengthOffset, std::int32_t(extra.size()));
    packet[kCookieCloseOffset] = '}';
    if (!extra.empty())
        std::memcpy(packet.data() + kSecondLoginDataOffset, extra.data(), extra.size());
    return packet;
}

std::map<std::string, std::vector<std::string>> ParseSecondLoginItems(std::span<const std::uint8_t> text)
{
    std::map<std::string, std::vector<std::string>> items;
    const auto* p = reinterpret_cast<const char*>(text.data());
    const std::size_t size = text.size();
    std::size_t pos = 0;
    while (pos < size) {
        if (p[pos] == '\n' || p[pos] == '\r' || p[pos] == '\0') {
            ++pos;
            continue;
        }
        if (p[pos] == '[') {
            const void* close = std::memchr(p + pos, ']', size - pos);
            if (!close)
                break;
            const std::size_t keyEnd = static_cast<const char*>(close) - p;
            std::string key(p + pos + 1, keyEnd - pos - 1);
            std::size_t at = keyEnd + 1;
            if (at < size && p[at] == '{')
                ++at;
            if (size - at < 5)
                break;
            const std::int32_t n = CommGetI32(text.data() + at);
            at += 5;  // the length and the closing brace the sender writes
            if (n < 0 || std::size_t(n) > size - at)
                break;
            if (!key.empty())
                items[key].emplace_back(p + at, std::size_t(n));
            pos = at + std::size_t(n);
            continue;
        }
        const void* nl = std::memchr(p + pos, '\n', size - pos);
        const std::size_t end = nl ? std::size_t(static_cast<const char*>(nl) - p) : size;
        const std::string line(p + pos, end - pos);
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos && eq > 0)
            items[line.substr(0, eq)].push_back(line.substr(eq + 1));
        pos = end + 1;
    }
    return items;
}

std::optional<std::span<const std::uint8_t>> SecondLoginAnswerText(std::span<const std::uint8_t> packet)
{
    if (packet.size() < kSecondLoginTextOffset || CommGetU16(packet.data()) != kSecondLoginType)
        return std::nullopt;
    const std::int32_t length = CommGetI32(packet.data() + 2);
    if (length < kAnswerTextBias || std::size_t(length) > packet.size() - kSecondLoginHeadSize)
        return std::nullopt;
    return packet.subspan(kSecondLoginTextOffset, std::size_t(length - kAnswerTextBias));
}

bool SecondLoginAccepted(const std::map<std::string, std::vector<std::string>>& items)
{
    const auto it = items.find("errno");
    return it != items.end() && !it->second.empty() && it->second.front() == "0";
}

std::string TextLoginQuery(const std::string& sn, const std::string& pw)
{
    return "ball=5&w=0&ww=0&srv=1001&lg=TRUE&SN=" + sn + "&User=1&PW=" + pw;
}

CommBytes BuildTextLoginPacket(const std::string& sn, const std::string& pw)
{
    const std::string text = TextLoginQuery(sn, pw);
    CommBytes packet(kTextLoginHeadSize + text.size(), 0);
    CommPutU16(packet.data(), kTextLoginType);
    CommPutI32(packet.data() + 2, std::int32_t(text.size()));
    std::memcpy(packet.data() + kTextLoginHeadSize, text.data(), text.size());
    return packet;
}
