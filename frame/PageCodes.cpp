#include "frame/PageCodes.h"

#include "host/RequestBytes.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr std::uint8_t kSubscriptionKindBits = 1 << 2;  // server kind 1 in bits 2-7
constexpr std::uint32_t kSubscriptionKey = 3;
constexpr std::uint32_t kSubscriptionFields = 0x3F;
constexpr std::uint32_t kSubscriptionMode = 1;
constexpr std::uint16_t kSubscriptionOption = 3;
constexpr std::size_t kPacketHeader = 20;
constexpr std::size_t kTextAt = 28;
constexpr std::size_t kTextUnitExtra = 9;

} // namespace

std::vector<std::vector<std::uint8_t>> BuildCodeSubscriptionRequests(const std::vector<CodeInfo>& codes)
{
    std::vector<std::vector<std::uint8_t>> packets;
    for (std::size_t first = 0; first < codes.size(); first += kMaxSubscriptionCodes) {
        const std::size_t n = std::min(kMaxSubscriptionCodes, codes.size() - first);
        std::vector<std::uint8_t> packet(kPacketHeader + 8 * n, 0);
        PutRequestU16(packet, 0, kRequestCodeSubscription);
        packet[3] = kSubscriptionKindBits;
        PutRequestU32(packet, 4, kSubscriptionKey);
        PutRequestU32(packet, 8, kSubscriptionFields);
        PutRequestU32(packet, 12, kSubscriptionMode);
        PutRequestU16(packet, 16, std::uint16_t(n));
        PutRequestU16(packet, 18, kSubscriptionOption);
        for (std::size_t i = 0; i < n; ++i) codes[first + i].toBytes(packet.data() + kPacketHeader + 8 * i);
        packets.push_back(std::move(packet));
    }
    return packets;
}

std::vector<CodeInfo> UniqueParamCodes(const std::vector<ReqCodeParam>& params)
{
    std::vector<CodeInfo> codes;
    std::set<std::string> seen;
    for (const ReqCodeParam& p : params)
        if (seen.insert(p.code.codeText()).second) codes.push_back(p.code);
    return codes;
}

std::vector<std::uint8_t> BuildTextRequest(std::string_view text, std::uint8_t requestByte, std::uint16_t* length,
                                           std::int32_t value)
{
    if (length) *length = 0;
    const std::size_t units = (text.size() + kTextUnitExtra + 7) / 8;
    const std::size_t total = kPacketHeader + 8 * units;
    if (total > 0xFFFF) return {};
    std::vector<std::uint8_t> packet(total, 0);
    PutRequestU16(packet, 0, kRequestInfoText);
    packet[2] = requestByte;
    PutRequestU16(packet, 16, std::uint16_t(units));
    PutRequestU32(packet, 20, std::uint32_t(value));
    PutRequestU32(packet, 24, std::uint32_t(text.size()));
    if (!text.empty()) std::memcpy(packet.data() + kTextAt, text.data(), text.size());
    if (length) *length = std::uint16_t(total);
    return packet;
}

namespace {
CKtView* g_pMiniWindowPage = nullptr;
} // namespace

void SetMiniWindowPage(CKtView* page) { g_pMiniWindowPage = page; }
CKtView* GetMiniWindowPage() { return g_pMiniWindowPage; }
