#include "comm/core/LoginPacket.h"

#include "comm/core/ConnectBlock.h"
#include "comm/core/Des.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kPasswordBlockChars = 16;

DesBlock BlockOf(const std::string& text, std::size_t from)
{
    DesBlock b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = from + i < text.size() ? std::uint8_t(text[from + i]) : 0;
    return b;
}

void CopyField(CommBytes& packet, std::size_t offset, const std::string& text)
{
    std::memcpy(packet.data() + offset, text.data(), std::min(text.size(), kLoginFieldWidth));
}

}  // namespace

std::string EncipherPassword(const std::string& password, const std::string& key)
{
    std::string text = password.substr(0, kPasswordBlockChars);
    text.resize(kPasswordBlockChars, ' ');
    const DesBlock a = BlockOf(text, 0);
    const DesBlock b = BlockOf(text, 8);
    const DesBlock c1 = DesDecrypt(BlockOf(key, 0), a);
    const DesBlock c2 = DesDecrypt(c1, b);
    const DesBlock c3 = DesDecrypt(c2, a);
    std::string out;
    char hex[8];
    for (std::size_t i = 0; i < c3.size(); ++i) {
        std::snprintf(hex, sizeof hex, "%02X%02X", c3[i], c2[i]);
        out += hex;
    }
    return out;
}

CommBytes BuildLoginPacket(const LoginPacketInput& input)
{
    CommBytes packet(kLoginPacketSize, 0);
    CommPutU16(packet.data(), std::uint16_t(input.kind));
    CommPutI32(packet.data() + 4, kLoginProtocolWord);
    CommPutU16(packet.data() + 16, std::uint16_t(kLoginUnits));
    std::uint16_t flags = kLoginFlagAlways;
    std::string password = EncipherPassword(input.password, input.key);
    if (input.flags & kCommFlagLoginVariant2) {
        flags |= kLoginFlagPlain;
        password = input.password;
    } else {
        flags |= kLoginFlagEnciphered;
        if (input.flags & kCommFlagLoginVariant)
            flags |= kLoginFlagVariant;
    }
    CommPutU16(packet.data() + 18, flags);
    CopyField(packet, kLoginPasswordOffset, password);
    CopyField(packet, kLoginUserOffset, input.user);
    CopyField(packet, kLoginClientOffset, kLoginClientText);
    return packet;
}

CommBytes BlankLoginPassword(CommBytes packet)
{
    if (packet.size() > kLoginPasswordOffset) {
        const std::size_t end = std::min(packet.size(), kLoginPasswordOffset + kLoginFieldWidth);
        std::fill(packet.begin() + std::ptrdiff_t(kLoginPasswordOffset), packet.begin() + std::ptrdiff_t(end), 0);
    }
    return packet;
}
