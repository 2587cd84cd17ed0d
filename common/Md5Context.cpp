#include "common/Md5Context.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kBlockSize = 64;

// Per-round shift amounts and the sine table, RFC 1321 section 3.4.
constexpr std::uint32_t kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};

std::uint32_t rotl(std::uint32_t v, std::uint32_t n) { return (v << n) | (v >> (32 - n)); }

}  // namespace

Md5Context::Md5Context() : m_state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void Md5Context::Update(const void* data, std::size_t count)
{
    if (m_bFinal || count == 0)
        return;
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::size_t used = static_cast<std::size_t>((m_bitCount / 8) % kBlockSize);
    m_bitCount += static_cast<std::uint64_t>(count) * 8;
    while (count > 0) {
        const std::size_t take = std::min(count, kBlockSize - used);
        std::memcpy(m_buffer.data() + used, in, take);
        used += take;
        in += take;
        count -= take;
        if (used == kBlockSize) {
            Transform(m_buffer.data());
            used = 0;
        }
    }
}

const std::array<std::uint8_t, 16>& Md5Context::Final()
{
    if (m_bFinal)
        return m_digest;
    const std::uint64_t bits = m_bitCount;
    const std::size_t used = static_cast<std::size_t>((bits / 8) % kBlockSize);
    // One 0x80 byte, zeros up to 56 mod 64, then the bit count little-endian.
    std::uint8_t pad[kBlockSize * 2] = {0x80};
    const std::size_t padLen = used < 56 ? 56 - used : 120 - used;
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    Update(pad, padLen);
    Update(length, sizeof length);
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            m_digest[i * 4 + b] = static_cast<std::uint8_t>(m_state[i] >> (8 * b));
    m_bFinal = true;
    return m_digest;
}

void Md5Context::Transform(const std::uint8_t* block)
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = std::uint32_t(block[i * 4]) | std::uint32_t(block[i * 4 + 1]) << 8 |
               std::uint32_t(block[i * 4 + 2]) << 16 | std::uint32_t(block[i * 4 + 3]) << 24;
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const std::uint32_t next = b + rotl(a + f + kSine[i] + x[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

std::string Md5HexDigest(std::string_view bytes)
{
    Md5Context context;
    context.Update(bytes.data(), bytes.size());
    const auto& digest = context.Final();
    std::string hex;
    hex.reserve(32);
    char pair[3];
    for (const std::uint8_t byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(byte));
        hex += pair;
    }
    return hex;
}
