// Base64 with the standard alphabet and "=" padding, into a buffer the codec owns.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// 0-63 for the alphabet's characters, 64 for "=", -1 for any other character.
int Base64CharValue(char c);

class Base64Codec {
public:
    Base64Codec() = default;
    Base64Codec(const Base64Codec&) = delete;
    Base64Codec& operator=(const Base64Codec&) = delete;

    // Zero-terminated text of 4 characters per 3 bytes; valid until the next call.
    const char* Encode(const void* bytes, int count);
    const char* EncodeString(std::string_view bytes);
    // The decoded bytes, zero-filled behind them so they read as text; padding gives zero
    // bytes rather than a shorter result. Null for a negative length or one not a multiple of
    // 4, or a character outside the alphabet and "=".
    const std::uint8_t* Decode(const char* text, int length);

private:
    std::vector<std::uint8_t> m_buffer;
};
