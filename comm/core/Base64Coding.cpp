#include "comm/core/Base64Coding.h"

#include <array>

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kLineWidth = 72;
constexpr int kSkip = -2;
constexpr int kInvalid = -1;

// Built on first use.
const std::array<int, 256>& DecodeTable()
{
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        t.fill(kInvalid);
        for (int i = 0; i < 64; ++i)
            t[std::uint8_t(kAlphabet[i])] = i;
        for (char c : {'\r', '\n', '\t', ' '})
            t[std::uint8_t(c)] = kSkip;
        return t;
    }();
    return table;
}

}  // namespace

std::string CBase64Coding::Encode(const std::vector<std::uint8_t>& bytes, bool lineBreaks)
{
    std::string out;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            out.push_back(kAlphabet[(v >> shift) & 0x3F]);
        if (lineBreaks && out.size() % kLineWidth == 0)
            out += "\r\n";
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        if (rest == 2)
            v |= std::uint32_t(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 0x3F]);
        out.push_back(kAlphabet[(v >> 12) & 0x3F]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=');
        out.push_back('=');
    }
    return out;
}

std::string CBase64Coding::Encode(const std::string& text, bool lineBreaks)
{
    return Encode(std::vector<std::uint8_t>(text.begin(), text.end()), lineBreaks);
}

std::optional<std::vector<std::uint8_t>> CBase64Coding::Decode(const std::string& text)
{
    const auto& table = DecodeTable();
    std::vector<std::uint8_t> out;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=')
            break;
        const int v = table[std::uint8_t(c)];
        if (v == kSkip)
            continue;
        if (v == kInvalid)
            return std::nullopt;
        bits = (bits << 6) | std::uint32_t(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(std::uint8_t(bits >> count));
        }
    }
    return out;
}
