#include "dialogs/LineTradeOrderRecord.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint64_t OrderReadLe(const std::uint8_t* p, int n)
{
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

void OrderWriteLe(std::uint8_t* p, std::uint64_t v, int n)
{
    for (int i = 0; i < n; ++i, v >>= 8)
        p[i] = std::uint8_t(v & 0xFF);
}

} // namespace

bool LineTradeOrderRecord::Assign(std::span<const std::uint8_t> data)
{
    if (data.size() != std::size_t(kSize))
        return false;
    std::copy(data.begin(), data.end(), bytes.begin());
    return true;
}

void LineTradeOrderRecord::GetSegment(std::int32_t pixels[4], double points[4]) const
{
    const std::uint8_t* p = bytes.data() + kSegmentOffset;
    for (int i = 0; i < 4; ++i)
        pixels[i] = std::int32_t(std::uint32_t(OrderReadLe(p + 4 * i, 4)));
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t raw = OrderReadLe(p + 16 + 8 * i, 8);
        std::memcpy(&points[i], &raw, 8);
    }
}

void LineTradeOrderRecord::SetSegment(const std::int32_t pixels[4], const double points[4])
{
    std::uint8_t* p = bytes.data() + kSegmentOffset;
    for (int i = 0; i < 4; ++i)
        OrderWriteLe(p + 4 * i, std::uint32_t(pixels[i]), 4);
    for (int i = 0; i < 4; ++i) {
        std::uint64_t raw = 0;
        std::memcpy(&raw, &points[i], 8);
        OrderWriteLe(p + 16 + 8 * i, raw, 8);
    }
}
