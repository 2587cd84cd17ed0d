// Base64 of RFC 4648 with "=" padding: the proxy credentials of the HTTP tunnel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CBase64Coding {
public:
    // With line breaks a CR LF follows a complete group of three input bytes whenever the text
    // written so far (the breaks included) is a multiple of 72 characters long.
    static std::string Encode(const std::vector<std::uint8_t>& bytes, bool lineBreaks);
    static std::string Encode(const std::string& text, bool lineBreaks);
    // CR, LF, tab and blank are skipped and "=" ends the data; any other character outside the
    // alphabet fails.
    static std::optional<std::vector<std::uint8_t>> Decode(const std::string& text);
};
