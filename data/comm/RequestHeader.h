// The 20-byte header every quote request starts with: its field offsets and the clearing a
// request builder does before it fills them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class RequestPacket {
public:
    static constexpr std::size_t kTypeAt = 0;    // uint16 request type
    static constexpr std::size_t kSerialAt = 2;  // byte: the request index
    static constexpr std::size_t kKindAt = 3;    // byte: bits 2 to 7 the server kind
    static constexpr std::size_t kOwnerAt = 4;   // uint32 owner word, echoed in the answer
    static constexpr std::size_t kCodeAt = 8;    // 8-byte code record
    static constexpr std::size_t kCountAt = 16;  // uint16 code count
    static constexpr std::size_t kWordAt = 18;   // uint16
    static constexpr std::size_t kSize = 20;

    // A view of a request buffer of `length` bytes.
    RequestPacket(std::uint8_t* bytes, std::size_t length) : m_bytes(bytes), m_length(length) {}

    // Clears type, kind byte, owner, count and the word after it; the request index and the
    // code record stay. False (nothing touched) for a buffer shorter than a header.
    bool Reset()
    {
        if (!m_bytes || m_length < kSize) return false;
        Put<std::uint16_t>(kTypeAt, 0);
        m_bytes[kKindAt] = 0;
        Put<std::uint32_t>(kOwnerAt, 0);
        Put<std::uint16_t>(kCountAt, 0);
        Put<std::uint16_t>(kWordAt, 0);
        return true;
    }
    // A fresh request: the code record and the 8 bytes after the header (when the buffer has
    // them) zeroed, then Reset. False (nothing touched) for a buffer shorter than a header.
    bool Init()
    {
        if (!m_bytes || m_length < kSize) return false;
        std::memset(m_bytes + kCodeAt, 0, kCountAt - kCodeAt);
        if (m_length >= kSize + 8) std::memset(m_bytes + kSize, 0, 8);
        return Reset();
    }
    // A little-endian field; the caller keeps `at` inside the buffer.
    template <typename T>
    void Put(std::size_t at, T value)
    {
        std::memcpy(m_bytes + at, &value, sizeof value);
    }

private:
    std::uint8_t* m_bytes;
    std::size_t m_length;
};
