#include "common/comm/RequestHeader.h"

int ServerKindOfLoginType(std::int32_t loginType)
{
    for (int kind = 1; kind <= 6; ++kind)
        if (kLoginTypeByKind[kind] == loginType)
            return kind;
    return 0;
}

int RequestKindFromBits(std::uint8_t kindBits)
{
    const int raw = (kindBits >> 2) & 0x3F;
    return raw >= 32 ? raw - 64 : raw;
}

void SetRequestServerKind(std::uint8_t* header, int length, std::int32_t loginType)
{
    if (!header || length < static_cast<int>(kRequestWithCodeSize))
        return;
    const int kind = ServerKindOfLoginType(loginType);
    header[kReqKindBits] = std::uint8_t((header[kReqKindBits] & 0x03) | ((kind & 0x3F) << 2));
}

std::uint32_t GetRequestOwnerWord(const std::uint8_t* header, std::size_t length)
{
    if (!header || length < kRequestHeaderSize)
        return 0;
    const std::uint8_t* p = header + kReqKey;
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

bool SetRequestOwnerWord(std::uint8_t* header, std::size_t length, std::uint32_t word)
{
    if (!header || length < kRequestHeaderSize)
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        header[kReqKey + i] = std::uint8_t(word >> (8 * i));
    return true;
}
