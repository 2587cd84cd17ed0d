#include "formula/data/HistoryFinance.h"

#include "formula/data/BlockCodes.h"
#include "platform/base/Path.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>

namespace formula {

namespace {

std::int32_t I32At(const std::uint8_t* p)
{
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

float F32At(const std::uint8_t* p)
{
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void PutF32(std::uint8_t* p, float v) { std::memcpy(p, &v, sizeof v); }

inline constexpr int kHistoryFloats = kHistoryItemCount * 2;

} // namespace

int BinarySearch(const BinarySearchDescriptor& d, std::int64_t key)
{
    if (!d.base || d.elementSize < d.keyOffset + 4)
        return -1;
    int lo = d.first, hi = d.last;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const std::uint8_t* at = d.base + std::size_t(mid) * d.elementSize + d.keyOffset;
        std::int64_t k;
        if (d.keyType == SearchKey::UInt32) {
            std::uint32_t u;
            std::memcpy(&u, at, sizeof u);
            k = u;
        } else {
            k = I32At(at);
        }
        if (k == key)
            return mid;
        if (k < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

int HistoryItemNumber(const std::string& name)
{
    int n = 0;
    const char* end = name.data() + name.size();
    const auto [p, ec] = std::from_chars(name.data(), end, n);
    if (ec != std::errc() || p != end || n < 1 || n > kHistoryItemCount)
        return 0;
    return n;
}

bool ReadHistoryRecords(const std::string& code, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    const std::string file = code + ".dat";
    if (code.empty() || !plat::isSafeFileName(file))
        return false;
    std::string data;
    const std::string path = plat::resolvePath(plat::programDir() + kFinanceDataFolder + file);
    if (!plat::readFile(path, data, kHistoryFileMaxBytes))
        return false;
    // Only whole records: a cut-off tail is not read.
    const std::size_t whole = data.size() / kHistoryRecordSize * kHistoryRecordSize;
    bytes.assign(data.begin(), data.begin() + long(whole));
    return true;
}

void HistoryFinanceBuffer::Clear()
{
    m_bytes.clear();
    m_key.clear();
}

bool HistoryFinanceBuffer::LoadCode(const std::string& code)
{
    Clear();
    if (!ReadHistoryRecords(code, m_bytes))
        return false;
    m_key = code;
    return true;
}

bool HistoryFinanceBuffer::LoadBlock(const std::string& block, std::int32_t startDate, std::int32_t endDate)
{
    Clear();
    std::vector<std::string> codes;
    if (!ReadBlockCodes(block, codes))
        return false;
    struct Sum {
        std::vector<std::uint8_t> record;
        int count = 0;
    };
    std::map<std::int32_t, Sum> byDate; // ordered by report date, so the result searches
    std::vector<std::uint8_t> records;
    for (const std::string& code : codes) {
        if (!ReadHistoryRecords(code, records))
            continue;
        for (std::size_t at = 0; at + kHistoryRecordSize <= records.size(); at += kHistoryRecordSize) {
            const std::uint8_t* r = records.data() + at;
            const std::int32_t date = I32At(r + kHistoryDateAt);
            if (date < startDate || date > endDate)
                continue;
            Sum& sum = byDate[date];
            if (sum.count++ == 0) {
                sum.record.assign(r, r + kHistoryRecordSize);
                continue;
            }
            for (int k = 0; k < kHistoryFloats; ++k) {
                std::uint8_t* f = sum.record.data() + kHistoryItemsAt + 4 * k;
                PutF32(f, F32At(f) + F32At(r + kHistoryItemsAt + 4 * k));
            }
        }
    }
    for (auto& [date, sum] : byDate) {
        for (int k = 0; k < kHistoryFloats; ++k) {
            std::uint8_t* f = sum.record.data() + kHistoryItemsAt + 4 * k;
            PutF32(f, F32At(f) / float(sum.count));
        }
        m_bytes.insert(m_bytes.end(), sum.record.begin(), sum.record.end());
    }
    m_key = block;
    return true;
}

std::int32_t HistoryFinanceBuffer::DateAt(int index) const
{
    if (index < 0 || index >= Count())
        return 0;
    return I32At(m_bytes.data() + std::size_t(index) * kHistoryRecordSize + kHistoryDateAt);
}

float HistoryFinanceBuffer::ItemAt(int index, int item) const
{
    if (index < 0 || index >= Count() || item < 1 || item > kHistoryItemCount)
        return 0.0f;
    return F32At(m_bytes.data() + std::size_t(index) * kHistoryRecordSize + kHistoryItemsAt + 8 * (item - 1));
}

int HistoryFinanceBuffer::FindDate(std::int32_t date) const
{
    BinarySearchDescriptor d;
    d.base = m_bytes.data();
    d.elementSize = kHistoryRecordSize;
    d.keyOffset = kHistoryDateAt;
    d.first = 0;
    d.last = Count() - 1;
    return BinarySearch(d, date);
}

} // namespace formula
