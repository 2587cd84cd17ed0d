#include "chart/objects/SplitLayoutRecord.h"

std::int32_t SplitLayoutRecord::GetInt(int offset) const
{
    if (offset < 0 || offset + 4 > kSize)
        return 0;
    const std::uint8_t* p = bytes.data() + offset;
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

void SplitLayoutRecord::SetInt(int offset, std::int32_t value)
{
    if (offset < 0 || offset + 4 > kSize)
        return;
    const auto v = std::uint32_t(value);
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(offset + i)] = std::uint8_t(v >> (8 * i));
}

void InitSplitLayoutRecord(SplitLayoutRecord& record)
{
    record.bytes.fill(0);
    record.SetInt(SplitLayoutRecord::kFirstValueOffset, 0);
    record.SetInt(SplitLayoutRecord::kSecondValueOffset, SplitLayoutRecord::kSecondValueStart);
}
