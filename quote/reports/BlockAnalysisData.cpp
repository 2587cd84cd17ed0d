#include "quote/reports/BlockAnalysisData.h"

#include "common/instruments/CodeInfo.h"
#include "formula/data/CompileDataRequests.h"

#include <cstring>

static_assert(BlockMemberQuote::kSize >= formula::kMemberRecordMinSize);

namespace {

void PutI32(std::uint8_t* at, std::int32_t v)
{
    const auto u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(u >> (8 * i));
}

std::int32_t GetI32(const std::uint8_t* at)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(at[i]) << (8 * i);
    return std::int32_t(u);
}

} // namespace

void BlockMemberQuote::SetCode(const CodeInfo& code) { code.toBytes(bytes.data()); }
void BlockMemberQuote::SetOpen(std::int32_t v) { PutI32(bytes.data() + kOpenAt, v); }
void BlockMemberQuote::SetNewest(std::int32_t v) { PutI32(bytes.data() + formula::kMemberLatestAt, v); }
void BlockMemberQuote::SetHands(std::int32_t v) { PutI32(bytes.data() + formula::kMemberVolumeAt, v); }
void BlockMemberQuote::SetAmount(float v)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    PutI32(bytes.data() + formula::kMemberAmountAt, std::int32_t(u));
}
std::int32_t BlockMemberQuote::Open() const { return GetI32(bytes.data() + kOpenAt); }
std::int32_t BlockMemberQuote::Newest() const { return GetI32(bytes.data() + formula::kMemberLatestAt); }
std::int32_t BlockMemberQuote::Hands() const { return GetI32(bytes.data() + formula::kMemberVolumeAt); }
float BlockMemberQuote::Amount() const
{
    const auto u = std::uint32_t(GetI32(bytes.data() + formula::kMemberAmountAt));
    float v = 0;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

int BlockAnalysisData::FindBlockIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i] && blocks[i]->name == name) return int(i);
    return -1;
}

BlockAnalysisData& GetBlockAnalysisData()
{
    static BlockAnalysisData data;
    return data;
}
