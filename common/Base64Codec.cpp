#include "common/Base64Codec.h"

#include <utility>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kPadValue = 64;

}  // namespace

int Base64CharValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    if (c == '=')
        return kPadValue;
    return -1;
}

const char* Base64Codec::Encode(const void* bytes, int count)
{
    if (count < 0 || (count > 0 && bytes == nullptr))
        count = 0;
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    m_buffer.assign(static_cast<std::size_t>((count - count % 3 + 3) * 4 / 3 + 1), 0);
    std::size_t out = 0;
    for (int i = 0; i < count; i += 3) {
        const int left = count - i;
        const std::uint32_t v = std::uint32_t(in[i]) << 16 |
                                (left > 1 ? std::uint32_t(in[i + 1]) << 8 : 0) |
                                (left > 2 ? std::uint32_t(in[i + 2]) : 0);
        m_buffer[out++] = kAlphabet[(v >> 18) & 63];
        m_buffer[out++] = kAlphabet[(v >> 12) & 63];
        m_buffer[out++] = left > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        m_buffer[out++] = left > 2 ? kAlphabet[v & 63] : '=';
    }
    return reinterpret_cast<const char*>(m_buffer.data());
}

const char* Base64Codec::EncodeString(std::string_view bytes)
{
    return Encode(bytes.data(), static_cast<int>(bytes.size()));
}

const std::uint8_t* Base64Codec::Decode(const char* text, int length)
{
    if (length < 0 || length % 4 != 0 || (length > 0 && text == nullptr))
        return nullptr;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(length) * 3 / 4 + 1, 0);
    for (int i = 0; i < length; i += 4) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const int value = Base64CharValue(text[i + k]);
            if (value < 0)
                return nullptr;
            // "=" adds zero bits wherever it stands.
            v = v << 6 | (value == kPadValue ? 0u : static_cast<std::uint32_t>(value));
        }
        const std::size_t at = static_cast<std::size_t>(i) / 4 * 3;
        out[at] = static_cast<std::uint8_t>(v >> 16);
        out[at + 1] = static_cast<std::uint8_t>(v >> 8);
        out[at + 2] = static_cast<std::uint8_t>(v);
    }
    m_buffer = std::move(out);
    return m_buffer.data();
}
