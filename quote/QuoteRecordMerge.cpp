// The merge of a real-time body into the one a grid showed last.
#include "quote/QuoteRecordMerge.h"

#include <climits>

#include "common/instruments/RealTimeRecord.h"

namespace {

std::int32_t BodyI32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::int32_t(std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
                        (std::uint32_t(b[at + 3]) << 24));
}

// The words of every class's body that a record may leave empty: open, high, low, the latest
// price, the total volume and the amount.
constexpr std::size_t kMergedWords[] = {kBodyOpen, kBodyHigh, kBodyLow, kBodyLast, kBodyTotalVolume, 20};
constexpr std::size_t kMergedEnd = 24;

}  // namespace

bool QuoteRecordMerge::IsAbsent(std::int32_t value) { return value == 0 || value == INT_MAX || value == INT_MIN; }

bool QuoteRecordMerge::Merge(const CodeInfo& code, const std::uint8_t* body, int size,
                             std::vector<std::uint8_t>* shown)
{
    if (!body || size <= 0 || !shown)
        return false;
    shown->assign(body, body + size);
    std::vector<std::uint8_t>& kept = m_kept[{code.market, code.codeText()}];
    if (std::size_t(size) < kMergedEnd) {
        kept = *shown;
        return true;
    }
    const bool keptPrice = kept.size() >= kMergedEnd && !IsAbsent(BodyI32(kept, kBodyLast));
    if (IsAbsent(BodyI32(*shown, kBodyLast)) && keptPrice)
        return false;
    if (kept.size() >= kMergedEnd)
        for (const std::size_t at : kMergedWords)
            if (IsAbsent(BodyI32(*shown, at)) && !IsAbsent(BodyI32(kept, at)))
                std::copy(kept.begin() + std::ptrdiff_t(at), kept.begin() + std::ptrdiff_t(at + 4),
                          shown->begin() + std::ptrdiff_t(at));
    kept = *shown;
    return true;
}
