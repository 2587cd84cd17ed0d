#include "data/comm/RequestHeader.h"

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
