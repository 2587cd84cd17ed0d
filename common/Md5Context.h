// The MD5 message digest (RFC 1321) of the account, login and news requests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Md5Context {
public:
    Md5Context();

    // Adds bytes to the message; ignored once the digest is final.
    void Update(const void* data, std::size_t count);
    // Pads the message and fixes the digest; later calls return the same digest.
    const std::array<std::uint8_t, 16>& Final();
    bool IsFinal() const { return m_bFinal; }

private:
    void Transform(const std::uint8_t* block);

    std::array<std::uint32_t, 4> m_state{};
    std::uint64_t m_bitCount = 0;
    std::array<std::uint8_t, 64> m_buffer{};
    std::array<std::uint8_t, 16> m_digest{};
    bool m_bFinal = false;
};

// The digest of exactly these bytes (zero bytes included) as 32 lower-case hex characters.
std::string Md5HexDigest(std::string_view bytes);
