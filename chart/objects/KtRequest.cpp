#include "chart/objects/KtRequest.h"

#include "chart/objects/RequestBatch.h"

#include "common/instruments/CodeInfo.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "host/RequestSerials.h"
#include "platform/base/HandleTable.h"

#include <cstring>
#include <unordered_map>

namespace {

std::uint8_t g_ktRequestSerial = 0;

std::uint16_t ReadReplyU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::int32_t ReadReplyI32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

// The type word, or false when the packet cannot hold one.
bool ReplyTypeOf(const std::uint8_t* packet, int length, std::uint16_t& type)
{
    if (!packet || length < 2)
        return false;
    type = ReadReplyU16(packet);
    return true;
}

// The item count of a list answer; -1 when the header is not all there.
std::int64_t ReplyItemCount(const std::uint8_t* packet, int length)
{
    if (!packet || length < kRequestHeaderSize)
        return -1;
    return ReadReplyI32(packet + kRequestCountAt);
}

// The serial of the last request each owner sent. Answers are read on the UI thread, where the
// requests are sent too. Owners come and go with their windows: past the bound it starts again.
std::unordered_map<std::uint32_t, host::RequestSerials>& SentSerials()
{
    static std::unordered_map<std::uint32_t, host::RequestSerials> serials;
    return serials;
}
constexpr std::size_t kSentOwnersBound = 4096;

void NoteOneRequest(const std::uint8_t* p, std::size_t length)
{
    if (length < std::size_t(kRequestOwnerAt) + 4)
        return;
    const std::uint32_t owner = std::uint32_t(ReadReplyI32(p + kRequestOwnerAt));
    if (owner == plat::HandleTable::kNoHandle)
        return;
    auto& serials = SentSerials();
    if (serials.size() >= kSentOwnersBound && !serials.count(owner))
        serials.clear();
    serials[owner].Asked(p[kRequestSerialAt]);
}

} // namespace

std::uint8_t NextRequestSerial(std::int8_t step)
{
    g_ktRequestSerial = std::uint8_t(g_ktRequestSerial + std::uint8_t(step));
    return g_ktRequestSerial;
}

bool IsReplyType(const std::uint8_t* packet, int length, std::uint16_t type)
{
    std::uint16_t t = 0;
    return ReplyTypeOf(packet, length, t) && t == (type == 0 ? kReplyQuotePush : type);
}

bool IsPushReply(const std::uint8_t* packet, int length)
{
    std::uint16_t t = 0;
    return ReplyTypeOf(packet, length, t) && (t & kReplyPushMask) == kReplyPushClass;
}

bool IsCurrentReply(const std::uint8_t* packet, int length)
{
    if (IsPushReply(packet, length))
        return true;
    if (!packet || length <= kRequestSerialAt)
        return false;
    const std::uint8_t serial = packet[kRequestSerialAt];
    if (serial == g_ktRequestSerial)
        return true;
    if (length < kRequestOwnerAt + 4)
        return false;
    const auto& serials = SentSerials();
    const auto it = serials.find(std::uint32_t(ReadReplyI32(packet + kRequestOwnerAt)));
    return it != serials.end() && it->second.Answers(serial);
}

void NoteSentRequest(const std::uint8_t* packet, int length)
{
    if (!packet || length < 2)
        return;
    const std::size_t size = std::size_t(length);
    if (ReadReplyU16(packet) != kRequestCombined) {
        NoteOneRequest(packet, size);
        return;
    }
    if (size < std::size_t(kCombinedHeadSize))
        return;
    const std::size_t n = ReadReplyU16(packet + kRequestCountAt);
    if (size < std::size_t(kCombinedHeadSize) + 2 * n)
        return;
    std::size_t at = std::size_t(kCombinedHeadSize) + 2 * n;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t len = ReadReplyU16(packet + std::size_t(kCombinedHeadSize) + 2 * i);
        if (len > size - at)
            return;
        std::size_t sub = at;
        at += len;
        if (len >= std::size_t(kRequestStampSize) && ReadReplyU16(packet + sub) == kRequestStamp) {
            sub += kRequestStampSize;
            len -= kRequestStampSize;
        }
        NoteOneRequest(packet + sub, len);
    }
}

void ForgetSentRequests() { SentSerials().clear(); }

bool IsInitReply(const std::uint8_t* packet, int length)
{
    std::uint16_t t = 0;
    return ReplyTypeOf(packet, length, t) && (t == kReplyInitPush || t == kReplyInitAnswer);
}

bool IsBrokerQueuePush(const std::uint8_t* packet, int length)
{
    std::uint16_t t = 0;
    return ReplyTypeOf(packet, length, t) && t == kReplyBrokerQueuePush;
}

int FindReplyItemOffset(const std::uint8_t* packet, int length, const CodeInfo* code, ReplyItemLayout layout)
{
    const std::int64_t count = ReplyItemCount(packet, length);
    if (!code || count <= 0)
        return -1;
    const std::int64_t countAt = layout == kReplyItemsOfQuotes ? 8 : 16;
    const std::int64_t base = layout == kReplyItemsOfQuotes ? 12 : 20;
    const std::int64_t step = layout == kReplyItemsOfQuotes ? 24 : 8;
    std::int64_t at = kRequestCodesAt;
    for (std::int64_t i = 0; i < count; ++i) {
        if (at + countAt + 4 > length)
            return -1;
        const std::int32_t c = ReadReplyI32(packet + at + countAt);
        if (c < 0)
            return -1;
        const std::int64_t size = base + step * c;
        if (at + size > length)
            return -1;
        const CodeInfo itemCode = CodeInfo::fromBytes(packet + at);
        if (IsSameCode(&itemCode, code))
            return int(at - kRequestCodesAt);
        at += size;
    }
    return -1;
}

int FindRealTimeItems(const std::uint8_t* packet, int length, const CodeInfo* code, const std::uint8_t** out,
                      std::vector<const std::uint8_t*>* all)
{
    const int none = all ? int(all->size()) : -1;
    const std::int64_t count = ReplyItemCount(packet, length);
    if (!code || count <= 0)
        return none;
    const std::uint8_t* item = packet + kRequestCodesAt;
    const std::uint8_t* end = packet + length;
    for (std::int64_t i = 0; i < count; ++i) {
        if (end - item < CodeInfo::kImageSize)
            break;
        const CodeInfo itemCode = CodeInfo::fromBytes(item);
        int size = 0;
        const std::uint8_t* next = NextRealTimeRecord(item, &itemCode, &size, nullptr, 0);
        if (size <= 0 || end - item < size)
            break;
        if (IsSameCode(&itemCode, code)) {
            if (!all) {
                if (out)
                    *out = item;
                return int(i);
            }
            all->push_back(item);
        }
        item = next;
    }
    return all ? int(all->size()) : -1;
}

int FindReplyItemByCode(const std::uint8_t* packet, int length, const std::uint8_t** out, const CodeInfo* code)
{
    return FindRealTimeItems(packet, length, code, out, nullptr);
}

std::uint16_t MarketCategoryOf(std::uint16_t market) { return std::uint16_t(market & 0xF000); }
std::uint16_t MarketExchangeOf(std::uint16_t market) { return std::uint16_t(market & 0x0F00); }
std::uint16_t MarketTypeOf(std::uint16_t market) { return std::uint16_t(market & 0x000F); }

bool IsStockMarketWord(std::uint16_t market)
{
    const std::uint16_t type = MarketTypeOf(market);
    return MarketCategoryOf(market) == 0x1000 && MarketExchangeOf(market) != 0 && (type == 0 || type == 14);
}
