#include "common/comm/DataAnswer.h"

#include "platform/system/Zlib.h"

#include <cstring>

namespace {

std::int32_t AnswerI32(const std::uint8_t* p) { std::int32_t v; std::memcpy(&v, p, 4); return v; }
std::int16_t AnswerI16(const std::uint8_t* p) { std::int16_t v; std::memcpy(&v, p, 2); return v; }

} // namespace

std::uint16_t AnswerType(const std::uint8_t* data, int length)
{
    return data && length >= 2 ? std::uint16_t(data[0] | data[1] << 8) : 0;
}

bool IsLoginAnswerType(std::uint16_t type) { return type == 0x0102 || (type >= 0x0107 && type <= 0x010A); }

bool IsInfoAnswerType(std::uint16_t type) { return (type >= 0x0501 && type <= 0x0505) || type == 0x0A08; }

std::vector<std::pair<const std::uint8_t*, int>> SplitCombinedAnswer(const std::uint8_t* data, int received)
{
    std::vector<std::pair<const std::uint8_t*, int>> parts;
    if (!data || received < 18) return parts;
    const int count = AnswerI16(data + 16);
    if (count <= 0 || 18 + 2 * count > received) return parts;
    int offset = 18 + 2 * count;
    for (int i = 0; i < count; ++i) {
        const int length = AnswerI16(data + 18 + 2 * i);
        if (length < 0 || length > received - offset) break;
        parts.emplace_back(data + offset, length);
        offset += length;
    }
    return parts;
}

const std::uint8_t* UnpackCompressedPacket(const std::uint8_t* packet, CommEventRecord* record,
                                           std::vector<std::uint8_t>& out, std::string* error, std::int64_t limit)
{
    if (error) error->clear();
    if (!packet) return nullptr;
    if (!record) {
        if (error) *error = "数据解开1！";
        return nullptr;
    }
    if (record->received < 2 || AnswerType(packet, record->received) != kAnswerCompressed) return packet;
    if (record->total < kCompressedHeaderSize || record->received < kCompressedHeaderSize) {
        if (error) *error = "数据解开2！";
        return nullptr;
    }
    // The server's lengths are summed in 64 bits: no sum of two int32 overflows there.
    const std::int64_t packed = AnswerI32(packet + 4);
    const std::int64_t unpacked = AnswerI32(packet + 8);
    const std::int64_t total = record->total;
    const std::int64_t received = record->received;
    if (packed <= 0 || unpacked <= 0 || unpacked >= kMaxUnpackedLength || unpacked > limit ||
        total != packed + kCompressedHeaderSize || packed > received - (kCompressedHeaderSize - 1))
        return nullptr;
    auto expanded = plat::zlibUncompress({packet + 12, std::size_t(packed)}, std::size_t(unpacked));
    if (!expanded) return nullptr;
    // One level is expanded here (the library may have opened one before): a compressed answer
    // inside is refused, so no nesting is unwound without end.
    if (AnswerType(expanded->data(), int(expanded->size())) == kAnswerCompressed) return nullptr;
    out = std::move(*expanded);
    record->data = out.data();
    record->total = record->received = std::int32_t(out.size());
    return out.data();
}

bool ReadLoginAnswer(const std::uint8_t* data, int length, LoginAnswer& answer)
{
    if (!data || length < kLoginAnswerHead) return false;
    answer.type = AnswerType(data, length);
    answer.delayFactor = std::int8_t(data[3]);
    answer.serverId = AnswerI32(data + 4);
    answer.loginKind = std::uint16_t(AnswerI16(data + 8));
    answer.flags = std::uint16_t(AnswerI16(data + 10));
    answer.status = AnswerI16(data + 16);
    answer.textLength = AnswerI32(data + 20);
    answer.text.clear();
    answer.block14.clear();
    if (answer.textLength < 0 || answer.textLength > length - kLoginAnswerHead) return false;
    answer.text.assign(reinterpret_cast<const char*>(data + kLoginAnswerHead), std::size_t(answer.textLength));
    // Optional blocks after the text and its NUL.
    int at = kLoginAnswerHead + answer.textLength + 1;
    int left = length - at;
    if (answer.status == 0) {
        if ((answer.flags & 0x200) && left >= 78) { at += 78; left -= 78; }
        else if ((answer.flags & 0x800) && left >= 24) { at += 24; left -= 24; }
        if ((answer.flags & 0x8000) && left >= 14) answer.block14.assign(data + at, data + at + 14);
    }
    return true;
}

int HongKongDelayOf(const LoginAnswer& answer)
{
    if (!(answer.flags & kLoginFlagDelayedHk)) return 0;
    return answer.delayFactor > 0 ? answer.delayFactor * 10 : 1;
}
