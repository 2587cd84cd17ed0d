#include "chart/RequestBatch.h"

#include "data/comm/RequestHeader.h"

#include <atomic>
#include <limits>

namespace {

std::atomic<unsigned> g_requestSerial{0};

constexpr std::size_t kCombinedCount = 16;
constexpr std::size_t kCombinedLengths = 18;
constexpr std::size_t kMaxPart = std::numeric_limits<std::int16_t>::max();

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::size_t v)
{
    out[at] = std::uint8_t(v & 0xFF);
    out[at + 1] = std::uint8_t((v >> 8) & 0xFF);
}

} // namespace

std::uint8_t NextRequestSerial()
{
    return std::uint8_t(g_requestSerial.fetch_add(1) % 127 + 1);
}

std::vector<std::uint8_t> PackCombinedRequest(std::uint8_t serial, const std::vector<std::vector<std::uint8_t>>& requests)
{
    std::vector<const std::vector<std::uint8_t>*> parts;
    for (const auto& r : requests)
        if (!r.empty() && r.size() <= kMaxPart && parts.size() < kMaxPart) parts.push_back(&r);
    if (parts.empty()) return {};
    std::vector<std::uint8_t> out(kCombinedLengths + 2 * parts.size(), 0);
    PutU16(out, kReqType, kRequestCombined);
    out[kReqIndex] = serial;
    if (parts.front()->size() > kReqKindBits) out[kReqKindBits] = (*parts.front())[kReqKindBits];
    PutU16(out, kCombinedCount, parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) PutU16(out, kCombinedLengths + 2 * i, parts[i]->size());
    for (const auto* p : parts) out.insert(out.end(), p->begin(), p->end());
    return out;
}

int BuildCombinedRequest(std::uint8_t serial, const std::vector<std::vector<std::uint8_t>>& requests,
                         const std::vector<CodeInfo>&, int, const RequestSender& send)
{
    const std::vector<std::uint8_t> packet = PackCombinedRequest(serial, requests);
    if (packet.empty() || !send) return 0;
    send(packet.data(), int(packet.size()));
    return int(packet.size());
}
