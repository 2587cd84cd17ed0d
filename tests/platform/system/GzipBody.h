// Builds gzip and zlib ("deflate") coded bodies for the HTTP decoding tests.
#pragma once

#include "platform/system/Zlib.h"

#include <cstdint>
#include <span>
#include <string>

namespace plat_test {

// The zlib stream: what a server sends for "Content-Encoding: deflate".
inline std::string deflateBody(const std::string& text)
{
    const auto packed = plat::zlibCompress(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return packed ? std::string(packed->begin(), packed->end()) : std::string();
}

// The gzip member: header, the raw deflate data of the zlib stream, CRC-32 and length.
inline std::string gzipBody(const std::string& text)
{
    const std::string z = deflateBody(text);
    if (z.size() < 6)
        return {};
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    out += z.substr(2, z.size() - 6);
    auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put32(plat::crc32(text.data(), text.size()));
    put32(static_cast<std::uint32_t>(text.size()));
    return out;
}

inline std::string rawAnswer(const std::string& statusLine, const std::string& headers, const std::string& body)
{
    return statusLine + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace plat_test
