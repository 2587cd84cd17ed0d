#include "host/StockPoolRequest.h"

#include "platform/base/Text.h"

#include <algorithm>

std::vector<std::uint8_t> BuildStockPoolRequest(std::uint8_t serial, std::uint32_t tag, const std::string& utf8Name)
{
    std::vector<std::uint8_t> packet(kStockPoolRequestSize, 0);
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        packet[at] = std::uint8_t(v);
        packet[at + 1] = std::uint8_t(v >> 8);
    };
    put16(0, kStockPoolRequestType);
    put16(2, serial);
    for (int i = 0; i < 4; ++i) packet[4 + std::size_t(i)] = std::uint8_t(tag >> (8 * i));
    put16(16, std::uint16_t(kStockPoolRequestSize));
    const std::string name = plat::toGbk(utf8Name);
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 32), packet.begin() + 24);
    return packet;
}
