#include "host/StockPoolRequest.h"

#include "host/RequestBytes.h"
#include "platform/base/Text.h"

#include <algorithm>

std::vector<std::uint8_t> BuildStockPoolRequest(std::uint8_t serial, std::uint32_t tag, const std::string& utf8Name)
{
    std::vector<std::uint8_t> packet(kStockPoolRequestSize, 0);
    PutRequestU16(packet, 0, kStockPoolRequestType);
    PutRequestU16(packet, 2, serial);
    PutRequestU32(packet, 4, tag);
    PutRequestU16(packet, 16, std::uint16_t(kStockPoolRequestSize));
    const std::string name = plat::toGbk(utf8Name);
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 32), packet.begin() + 24);
    return packet;
}
