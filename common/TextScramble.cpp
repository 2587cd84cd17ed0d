#include "common/TextScramble.h"

#include "common/Base64Codec.h"

#include <algorithm>
#include <cstring>

namespace {

std::string UpToZero(const std::string& text) { return text.substr(0, text.find('\0')); }

// Reversed with upper and lower case swapped: its own inverse.
std::string MirrorCase(std::string text)
{
    std::reverse(text.begin(), text.end());
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::string ScrambleText(const std::string& text)
{
    Base64Codec codec;
    return MirrorCase(codec.EncodeString(UpToZero(text)));
}

std::string UnscrambleText(const std::string& text)
{
    const std::string base64 = MirrorCase(UpToZero(text));
    Base64Codec codec;
    const std::uint8_t* bytes = codec.Decode(base64.data(), int(base64.size()));
    if (!bytes)
        return {};
    const std::size_t most = base64.size() / 4 * 3;
    return std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), most));
}
