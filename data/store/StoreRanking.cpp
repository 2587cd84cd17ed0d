// The local store's field table and ranking: candidates from a market's index table.
#include "data/store/DataManagerBase.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "common/DataRecordHelpers.h"
#include "data/files/KtTrendFile.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/MarketTypes.h"
#include "data/store/PacketBytes.h"
#include "data/store/StoreSources.h"
#include "common/instruments/MarketClass.h"
#include "common/instruments/RealTimeRecordSize.h"

namespace {

constexpr int kRankItemSize = 144;
constexpr int kRankCodeAt = 16;
constexpr int kRankReferenceAt = 24;
constexpr int kRankRealTimeAt = 32;
constexpr int kWorstRankRecord = 296;
constexpr int kListSelectorsFrom = 0x1300;
constexpr int32_t kMissingAscending = INT32_MAX;
constexpr int32_t kMissingDescending = INT32_MIN;

// One candidate: its code and its stored record, as the index table holds them.
struct Candidate {
    const uint8_t* entry = nullptr;  // 8-byte code, then the 310-byte stored record
    CodeInfo code() const { return CodeInfo::fromBytes(entry); }
    const uint8_t* stored() const { return entry + CodeInfo::kImageSize; }
};

// The index entries of the selector's market table that the selector takes in; the table's
// buffer stays valid while the table's file is open.
std::vector<Candidate> CollectCandidates(uint16_t selector)
{
    std::vector<Candidate> out;
    CKtBourseInfo* table = MarketTableOf(selector);
    if (!table || !IsTrendFileReady(table->trendFile()))
        return out;
    int count = 0;
    const CKtDisk::CHqDataBuffer* index = table->trendFile()->ReadIndexTable(&count);
    if (!index)
        return out;
    count = std::min<int>(count, int(index->size() / kTrendIndexEntrySize));
    const bool sameWord = (selector & 0xFFF0) < kListSelectorsFrom;
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = index->data() + std::size_t(i) * kTrendIndexEntrySize;
        const uint16_t market = pkt::U16(entry, 0);
        const bool take = sameWord ? market == selector
                                   : (market & 0xF) == (selector & 0xF) &&
                                         ((market & 0x100) == (selector & 0x100) ||
                                          (market & 0x200) == (selector & 0x200));
        if (take)
            out.push_back({entry});
    }
    return out;
}

int32_t Rt(const uint8_t* rt, int at) { return pkt::I32(rt, at); }

// Keys are kept inside the 32-bit range and never equal either missing marker.
int32_t Saturate(int64_t v, int32_t)
{
    return int32_t(std::clamp<int64_t>(v, int64_t(INT32_MIN) + 1, int64_t(INT32_MAX) - 1));
}

void FillRankItem(uint8_t* item, const Candidate& c, int column)
{
    std::memcpy(item + kRankCodeAt, c.entry, CodeInfo::kImageSize);
    std::memcpy(item + kRankRealTimeAt, c.stored() + kRealTimeAt, kRealTimeMaxSize);
    const CodeInfo code = c.code();
    const CKtBourseInfo* table = MarketTableOf(code.market);
    const StockUserInfo* stock = table ? table->FindRecordByKey(code) : nullptr;
    if (stock && !(stock->key == code))
        stock = nullptr;
    int32_t reference = 0;
    switch (column) {
    case 10049:
    case 10050:
    case 10057:
    case 10059:
    case 10070:
        reference = stock ? stock->preClose : 0;
        break;
    case 10060:
    case 10123:
        reference = stock ? int32_t(stock->volumeBase) : 0;
        break;
    case 10052:
        reference = pkt::I32(c.stored(), kOtherDataAt + 4);
        break;
    default:
        break;
    }
    pkt::Put<int32_t>(item, kRankReferenceAt, reference);
}

// The key of one item; false when the column has no key rule.
bool ComputeRankKey(const uint8_t* item, int column, int32_t missing, int32_t& key)
{
    const uint8_t* rt = item + kRankRealTimeAt;
    const int64_t last = Rt(rt, 12);
    const int64_t vol = uint32_t(Rt(rt, 16));
    const int64_t ref = pkt::I32(item, kRankReferenceAt);
    const int slot = FinanceFieldSlot(column);
    if (slot >= 0) {
        key = Rt(rt, 4 * slot);
        return true;
    }
    const auto sum = [&](int from) {
        int64_t s = 0;
        for (int i = 0; i < 5; ++i)
            s += Rt(rt, from + 8 * i);
        return s;
    };
    const CodeInfo code = CodeInfo::fromBytes(item + kRankCodeAt);
    key = missing;
    switch (column) {
    case 10050:
        if (ref != 0 && last != 0)
            key = Saturate((last - ref) * 10000, missing);
        return true;
    case 10057:
        if (ref != 0 && last != 0)
            key = Saturate((last - ref) * 10000 / ref, missing);
        return true;
    case 10070:
        if (ref > 0 && last > 0)
            key = Saturate((int64_t(Rt(rt, 4)) - Rt(rt, 8)) * 10000 / ref, missing);
        return true;
    case 10060: {
        int m = GetMarketTypeMinuteBase(0x1100);
        if (m == 0)
            m = 1;
        const double x = double(ref) * m / 24000.0;
        if (x != 0 && last > 0)
            key = Saturate(int64_t(double(vol) / x), missing);
        return true;
    }
    case 10071: {
        const int64_t bids = sum(28), asks = sum(68);
        if (bids + asks > 0 && last > 0)
            key = Saturate(int64_t(double(bids - asks) / double(bids + asks) * 10000), missing);
        return true;
    }
    case 10072:
        if (last > 0)
            key = Saturate(sum(28) - sum(68), missing);
        return true;
    case 10122: {
        double v = GetFinanceFieldValueEx(FindFinanceData(&code), &code);
        if (v == kInvalidFinanceValue)
            v = 0;
        if (last > 0 && v != 0)
            key = Saturate(int64_t(v > 10000 ? double(vol) / (v / 10000) : double(vol) / v), missing);
        return true;
    }
    case 10124: {
        const HisFinanceData* finance = FindFinanceData(&code);
        double v = finance ? GetFinanceFieldValue(finance, kFinanceEquityField) : 0;
        if (v == kInvalidFinanceValue)
            v = 0;
        if (last > 0 && v != 0)
            key = Saturate(int64_t(double(last) / v), missing);
        return true;
    }
    case 10052:
    case 10175:
    case 10059:
    case 10123:
        key = Saturate(ref, missing);
        return true;
    case 10065:
    case 10066:
        key = 0;
        return true;
    case 10069:
        if (vol != 0) {
            float amount = 0;
            std::memcpy(&amount, rt + 20, sizeof amount);
            key = Saturate(int64_t(double(amount) * 10000 / double(vol)), missing);
        }
        return true;
    default:
        return false;
    }
}

// One key per item; false when the column has no key rule. valid counts the keys present.
bool ComputeRankKeys(const std::vector<uint8_t>& items, int count, int column, bool descending,
                     std::vector<int32_t>& keys, int& valid)
{
    const int32_t missing = descending ? kMissingDescending : kMissingAscending;
    keys.assign(std::size_t(count), missing);
    valid = 0;
    for (int i = 0; i < count; ++i) {
        if (!ComputeRankKey(items.data() + std::size_t(kRankItemSize) * i, column, missing, keys[i]))
            return false;
        if (keys[i] != missing)
            ++valid;
    }
    return true;
}

// Quicksort of the item numbers by key: the last element of a range as pivot, a scan from each
// end, then both parts.
void SortRankItems(std::vector<int16_t>& order, const std::vector<int32_t>& keys, bool descending, int lo, int hi)
{
    while (lo < hi) {
        const int32_t pivot = keys[order[hi]];
        const auto before = [&](int32_t a) { return descending ? a > pivot : a < pivot; };
        const auto after = [&](int32_t a) { return descending ? a < pivot : a > pivot; };
        int i = lo - 1;
        int j = hi;
        for (;;) {
            while (before(keys[order[++i]])) {
            }
            while (j > lo && after(keys[order[--j]])) {
            }
            if (i >= j)
                break;
            std::swap(order[i], order[j]);
        }
        std::swap(order[i], order[hi]);
        // The smaller part by recursion, the larger in the loop, so deep ranges don't overflow.
        if (i - lo < hi - i) {
            SortRankItems(order, keys, descending, lo, i - 1);
            lo = i + 1;
        } else {
            SortRankItems(order, keys, descending, i + 1, hi);
            hi = i - 1;
        }
    }
}

} // namespace

void CDataManagerBase::AnswerFieldTable(const uint8_t* p, int n)
{
    if (!CheckRequestBody(p, n, 20, 0))
        return;
    const uint8_t* body = p + kRequestHeadSize;
    const uint32_t maskA = pkt::Get<uint32_t>(body, 0);
    const uint32_t maskB = pkt::Get<uint32_t>(body, 4);
    const std::vector<Candidate> candidates = CollectCandidates(pkt::U16(body, 8));
    if (candidates.empty())
        return;
    const std::size_t s = 8 + 4 * std::size_t(std::popcount(maskA)) + 4 * std::size_t(std::popcount(maskB));
    std::vector<uint8_t> answer(28 + s * candidates.size(), 0);
    CopyAnswerHeader(answer.data(), p);
    pkt::Put<uint32_t>(answer.data(), 16, maskA);
    pkt::Put<uint32_t>(answer.data(), 20, maskB);
    pkt::Put<int32_t>(answer.data(), 24, int32_t(s * candidates.size()));
    uint8_t* out = answer.data() + 28;
    for (const Candidate& c : candidates) {
        std::memcpy(out, c.entry, CodeInfo::kImageSize);
        const CodeInfo code = c.code();
        if ((code.market & 0xF000) != 0x4000) {
            const uint8_t* rt = c.stored() + kRealTimeAt;
            const uint8_t* other = c.stored() + kOtherDataAt;
            std::size_t at = CodeInfo::kImageSize;
            for (int bit = 0; bit < 28; ++bit) {
                if (!(maskA & (1u << bit)))
                    continue;
                int from = -1;
                if (bit < 12)
                    from = 4 * bit;
                else if (bit >= 16 && bit < 22)
                    from = 64 + 4 * (bit - 16);
                else if (bit == 26)
                    from = 104;
                if (from >= 0)
                    std::memcpy(out + at, rt + from, 4);
                at += 4;
            }
            for (int bit = 0; bit < 6; ++bit) {
                if (!(maskB & (1u << bit)))
                    continue;
                if (bit != 4)
                    std::memcpy(out + at, other + 4 * bit, 4);
                at += 4;
            }
        }
        out += s;
    }
    PostAnswer(answer.data(), int(answer.size()));
}

void CDataManagerBase::AnswerRanking(const uint8_t* p, int n)
{
    if (!CheckRequestBody(p, n, 24, 0))
        return;
    const uint8_t* body = p + kRequestHeadSize;
    const int start = pkt::I16(body, 2);
    const int count = pkt::I16(body, 4);
    const bool descending = pkt::I16(body, 6) != 0;
    const int column = pkt::I32(body, 8);
    if (start < 0 || count < 1)
        return;
    std::vector<Candidate> candidates = CollectCandidates(pkt::U16(body, 0));
    // Item numbers are 16-bit.
    if (candidates.size() > std::size_t(INT16_MAX))
        candidates.resize(INT16_MAX);
    const int total = int(candidates.size());
    std::vector<uint8_t> items(std::size_t(kRankItemSize) * total, 0);
    for (int i = 0; i < total; ++i)
        FillRankItem(items.data() + std::size_t(kRankItemSize) * i, candidates[i], column);
    std::vector<int32_t> keys;
    int valid = 0;
    if (!ComputeRankKeys(items, total, column, descending, keys, valid))
        return;
    std::vector<int16_t> order(total);
    for (int i = 0; i < total; ++i)
        order[i] = int16_t(i);
    if (total > 1)
        SortRankItems(order, keys, descending, 0, total - 1);
    const int end = std::min(start + count, total);
    const int rows = end - start;
    if (rows <= 0)
        return;
    std::vector<uint8_t> answer(kRequestHeadSize + std::size_t(kWorstRankRecord) * (rows + 1), 0);
    CopyAnswerHeader(answer.data(), p);
    pkt::Put<int16_t>(answer.data(), 16, int16_t(rows));
    std::memcpy(answer.data() + 8, candidates.front().entry, CodeInfo::kImageSize);
    std::size_t at = kRequestHeadSize;
    uint8_t record[kStoredRecordSize];
    for (int pos = start; pos < end; ++pos) {
        const uint8_t* item = items.data() + std::size_t(kRankItemSize) * order[pos];
        const CodeInfo code = CodeInfo::fromBytes(item + kRankCodeAt);
        const int rt = RealTimeRecordSize(&code);
        if (rt == 0)
            continue;
        code.toBytes(answer.data() + at);
        if (pos < valid) {
            if (ReadStoredRecord(code, record))
                std::memcpy(answer.data() + at + 8, record + kOtherDataAt, kOtherDataSize);
            std::memcpy(answer.data() + at + kQuoteRecordPrefix, item + kRankRealTimeAt, rt);
        }
        at += kQuoteRecordPrefix + rt;
    }
    PostAnswer(answer.data(), int(answer.size()));
}
