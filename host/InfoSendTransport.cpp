#include "host/InfoSendTransport.h"

#include <utility>

namespace {

InfoSendTransport& transport()
{
    static InfoSendTransport installed;
    return installed;
}

} // namespace

void SetInfoSendTransport(InfoSendTransport to) { transport() = std::move(to); }

bool SendInfoPacket(std::vector<std::uint8_t> packet)
{
    if (!transport()) return false;
    transport()(std::move(packet));
    return true;
}
