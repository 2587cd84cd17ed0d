#include "formula/data/KtDataSource.h"

#include "formula/engine/SharedObjectTable.h"
#include "formula/engine/WideRecords.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace formula {

namespace {

inline constexpr uint32_t kStoredNoValue = 0x7FFFFFFF;
inline constexpr uint16_t kCategoryMask = 0xF000;
inline constexpr uint16_t kExchangeMask = 0x0F00;
inline constexpr uint16_t kTypeMask = 0x000F;
inline constexpr uint16_t kCategoryExchange = 0x1000;
inline constexpr int kBarDateWord = 0;
inline constexpr int kBarAmountWord = 5;
inline constexpr int kBarVolumeWord = 6;
inline constexpr int kBarNetValueWord = 7;
// Byte offset of each field's word in a bar record, by field code.
inline constexpr int kFieldWord[kFieldCount + 1] = {0, 1, 2, 3, 4, kBarVolumeWord, kBarAmountWord, kBarDateWord,
                                                    kBarNetValueWord};

const char kShanghaiIndex[] = "1A0001";
const char kShenzhenIndex[] = "2A01";

uint32_t WordAt(const uint8_t* record, int word)
{
    uint32_t v;
    std::memcpy(&v, record + 4 * word, sizeof v);
    return v;
}

// Each record's signed word over the divisor into values[first .. count - 1], no value where
// the word is the stored mark; host data a value held is let go. Four records (where the
// processor has the wide lanes) or two take one division: a screening converts a close of every
// bar of thousands of files, and the scalar divisions were most of that; each quotient is the one
// a division of its own gives.
#if defined(__x86_64__) && defined(__GNUC__)
// The same four records at a time in the wide lanes, from first: the first record it left.
__attribute__((target("avx2"))) int DivideFourAtATime(const uint8_t* base, size_t recordSize, size_t word,
                                                      DoubleValue* values, int first, int count, double divisor)
{
    const __m256d by = _mm256_set1_pd(divisor);
    const __m256d none = _mm256_set1_pd(kNoValue);
    const __m128i mark = _mm_set1_epi32(int32_t(kStoredNoValue));
    int i = first;
    for (; i + 3 < count; i += 4) {
        const uint8_t* at = base + size_t(i) * recordSize + word;
        // The words put in their lanes one by one: four stores and a wide load of them would
        // wait on each other.
        __m128i raw = _mm_cvtsi32_si128(int32_t(WordAt(at, 0)));
        raw = _mm_insert_epi32(raw, int32_t(WordAt(at + recordSize, 0)), 1);
        raw = _mm_insert_epi32(raw, int32_t(WordAt(at + 2 * recordSize, 0)), 2);
        raw = _mm_insert_epi32(raw, int32_t(WordAt(at + 3 * recordSize, 0)), 3);
        const __m256d q = _mm256_div_pd(_mm256_cvtepi32_pd(raw), by);
        const __m256d marked = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpeq_epi32(raw, mark)));
        if (values[i].handle | values[i + 1].handle | values[i + 2].handle | values[i + 3].handle)
            for (int k = 0; k < 4; ++k)
                if (values[i + k].handle)
                    values[i + k].ReleaseData();
        PutFourRecords(values + i, _mm256_blendv_pd(q, none, marked));
    }
    _mm256_zeroupper();
    return i;
}
#endif

void DivideWords(const uint8_t* base, size_t recordSize, size_t word, DoubleValue* values, int first, int count,
                 double divisor)
{
    using Pair = double __attribute__((vector_size(16)));
    const Pair by = {divisor, divisor};
    int i = first;
#if defined(__x86_64__) && defined(__GNUC__)
    if (count - first >= 4 && HasWideLanes())
        i = DivideFourAtATime(base, recordSize, word, values, first, count, divisor);
#endif
    for (; i + 1 < count; i += 2) {
        uint32_t a, b;
        std::memcpy(&a, base + size_t(i) * recordSize + word, sizeof a);
        std::memcpy(&b, base + size_t(i + 1) * recordSize + word, sizeof b);
        const Pair q = Pair{double(static_cast<int32_t>(a)), double(static_cast<int32_t>(b))} / by;
        if (values[i].handle)
            values[i].ReleaseData();
        if (values[i + 1].handle)
            values[i + 1].ReleaseData();
        values[i].value = a == kStoredNoValue ? kNoValue : q[0];
        values[i + 1].value = b == kStoredNoValue ? kNoValue : q[1];
    }
    for (; i < count; ++i) {
        uint32_t raw;
        std::memcpy(&raw, base + size_t(i) * recordSize + word, sizeof raw);
        if (values[i].handle)
            values[i].ReleaseData();
        values[i].value = raw == kStoredNoValue ? kNoValue : static_cast<int32_t>(raw) / divisor;
    }
}

struct PeriodEntry { int code; int32_t unit; int32_t multiple; };
inline constexpr PeriodEntry kPeriods[] = {
    {1, 0xC0, 1}, {2, 0x30, 1}, {3, 0x30, 3}, {4, 0x30, 6}, {5, 0x30, 12}, {6, 0x10, 1}, {7, 0x10, 7},
    {8, 0x10, 30}, {10, 0x30, 36}, {11, 0x30, 24}, {12, 0x30, 48}, {13, 0x10, 90}, {14, 0x10, 360},
};

// Unique across sources, so a source made where another was never takes its numbers.
std::atomic<uint64_t> g_loadNumbers{0};
uint64_t NextLoadNumber() { return g_loadNumbers.fetch_add(1, std::memory_order_relaxed) + 1; }

} // namespace

bool IsIndexMarket(uint16_t market)
{
    const uint16_t type = market & kTypeMask;
    return (market & kCategoryMask) == kCategoryExchange && (market & kExchangeMask) != 0 && (type == 0 || type == 14);
}

CKtDataSource::CKtDataSource(const DataSourceCodeBlock* block, uint32_t createFlags)
    : m_createFlags(createFlags), m_loadNumber(NextLoadNumber())
{
    if (block)
        m_block = *block;
}

CKtDataSource::~CKtDataSource() { FreeFieldValues(); }

void CKtDataSource::FreeFieldValues()
{
    for (auto& field : m_fields)
        field.reset();
    m_pendingFields = 0;
    m_loadNumber = NextLoadNumber();
}

std::string CKtDataSource::CodeText() const
{
    const char* code = reinterpret_cast<const char*>(m_block.data() + kBlockCodeOffset);
    return std::string(code, strnlen(code, 6));
}

uint16_t CKtDataSource::MarketWord() const
{
    return uint16_t(m_block[kBlockMarketOffset] | (m_block[kBlockMarketOffset + 1] << 8));
}

void* CKtDataSource::SendHostRequest(uintptr_t code, void* argument) { return SendCompileData(code, argument); }

DoubleValue* CKtDataSource::GetFieldValues(int field) const
{
    if (field < 1 || field > kFieldCount)
        return nullptr;
    if (m_pendingFields & (1u << field)) {
        m_pendingFields &= ~(1u << field);
        auto* self = const_cast<CKtDataSource*>(this);
        if (CDataSourceUseData* data = self->PrepareFieldValues(field, m_nBarCount, m_pendingPrevious, false))
            ConvertField(field, data->Values(), 0, m_nBarCount, false);
    }
    if (!m_fields[field] || m_fields[field]->IsEmpty())
        return nullptr;
    return m_fields[field]->Values();
}

const double* CKtDataSource::GetFieldPlain(int field) const
{
    // Converts a field still waiting first.
    return GetFieldValues(field) ? m_fields[field]->Plain() : nullptr;
}

CDataSourceUseData* CKtDataSource::PrepareFieldValues(int field, int newCount, int previousCount, bool incremental)
{
    auto& slot = m_fields[field];
    if (!slot)
        slot = std::make_unique<CDataSourceUseData>();
    // Without an incremental load every bar is converted next: the values are not reset first.
    if (incremental)
        slot->Resize(newCount, previousCount, true);
    else
        slot->ResizeToOverwrite(newCount);
    return slot->IsEmpty() ? nullptr : slot.get();
}

void CKtDataSource::ReleaseRecords()
{
    for (int f = 1; f <= kFieldCount; ++f)
        if (m_pendingFields & (1u << f))
            m_fields[f].reset();
    m_pendingFields = 0;
    m_loadNumber = NextLoadNumber();
}

int CKtDataSource::LoadBars(const void* records, int count, int32_t volumeUnit, int32_t amountUnit, int16_t loadWord,
                            int32_t priceUnit, int16_t decimals, int field, int incremental, int recordSize)
{
    if (volumeUnit)
        m_volumeUnit = DoubleValue(volumeUnit);
    if (amountUnit)
        m_amountUnit = DoubleValue(amountUnit);
    if (loadWord >= 0)
        m_nLoadWord = loadWord;
    if (priceUnit)
        m_priceUnit = DoubleValue(priceUnit);
    if (decimals >= 0)
        m_nDecimals = decimals;
    if (!records || recordSize < kBarFieldWords * 4)
        count = 0;
    m_loadNumber = NextLoadNumber();
    const int previous = m_nBarCount;
    const int firstField = field == kFieldAll ? 1 : field;
    const int lastField = field == kFieldAll ? kFieldCount : field;
    if (firstField < 1 || lastField > kFieldCount)
        return 1;
    // Fields still waiting on the last load's records have no values of their bars yet: those
    // loaded now are converted whole, the others wait on these records.
    uint32_t loaded = 0;
    for (int f = firstField; f <= lastField; ++f)
        loaded |= 1u << f;
    const uint32_t waiting = m_pendingFields & loaded;
    m_pendingFields &= ~loaded;
    const bool defer = m_deferLoads && field == kFieldAll && !incremental && count > 0;
    DoubleValue* out[kFieldCount + 1] = {};
    if (!defer) {
        for (int f = firstField; f <= lastField; ++f) {
            const bool whole = (waiting & (1u << f)) != 0;
            CDataSourceUseData* data = PrepareFieldValues(f, count, whole ? m_pendingPrevious : previous,
                                                          incremental != 0 && !whole);
            out[f] = data ? data->Values() : nullptr;
        }
    }
    const uint8_t* codeInfo = m_block.data() + kBlockMarketOffset;
    LoadExRights(codeInfo);
    LoadFinanceRecord(codeInfo);
    const int first = (incremental && previous < count) ? previous : 0;
    m_nBarCount = std::max(count, 0);
    m_pBars = records;
    m_nBarRecordSize = recordSize;
    if (defer) {
        for (int f = firstField; f <= lastField; ++f)
            m_pendingFields |= 1u << f;
        m_pendingPrevious = previous;
        return 1;
    }
    for (int f = firstField; f <= lastField; ++f)
        if (out[f])
            ConvertField(f, out[f], (waiting & (1u << f)) ? 0 : first, count, field != kFieldAll);
    return 1;
}

void CKtDataSource::ConvertField(int field, DoubleValue* values, int first, int count, bool alone) const
{
    const auto* base = static_cast<const uint8_t*>(m_pBars);
    const size_t recordSize = size_t(m_nBarRecordSize);
    const size_t word = size_t(kFieldWord[field]) * 4;
    // One loop per kind of field, without a test of the kind at each bar.
    const auto convert = [&](auto value) {
        for (int i = first; i < count; ++i) {
            uint32_t raw;
            std::memcpy(&raw, base + size_t(i) * recordSize + word, sizeof raw);
            if (values[i].handle)
                values[i].ReleaseData();
            values[i].value = raw == kStoredNoValue ? kNoValue : value(raw);
        }
    };
    if (alone && field != kFieldDate) {
        // A field loaded on its own is its signed word over its unit, volume and net value too.
        double divisor = m_priceUnit.value;
        if (field == kFieldVolume)
            divisor = m_volumeUnit.value;
        else if (field == kFieldAmount)
            divisor = m_amountUnit.value;
        else if (field == kFieldNetValue)
            divisor = m_netValueUnit.value;
        DivideWords(base, recordSize, word, values, first, count, divisor);
        return;
    }
    switch (field) {
    case kFieldVolume: {
        // Volume is divided in whole units, as the stored integer is.
        const auto volume = static_cast<uint32_t>(m_volumeUnit.value);
        const double unit = m_volumeUnit.value;
        if (volume)
            convert([volume](uint32_t raw) { return double(raw / volume); });
        else
            convert([unit](uint32_t raw) { return raw / unit; });
        break;
    }
    case kFieldAmount: DivideWords(base, recordSize, word, values, first, count, m_amountUnit.value); break;
    // Dates of minute bars pass 2^31: never signed.
    case kFieldDate: convert([](uint32_t raw) { return double(raw); }); break;
    case kFieldNetValue: {
        const double net = m_netValueUnit.value;
        convert([net](uint32_t raw) {
            const auto s = static_cast<int32_t>(raw);
            return s > 0 ? s / net : kNoValue;
        });
        break;
    }
    default: DivideWords(base, recordSize, word, values, first, count, m_priceUnit.value); break;
    }
}

void CKtDataSource::SetPeriod(const DataSourceCodeBlock* block, int periodCode)
{
    bool found = false;
    for (const PeriodEntry& p : kPeriods) {
        if (p.code == periodCode) {
            m_nPeriodUnit = p.unit;
            m_nPeriodMultiple = p.multiple;
            found = true;
        }
    }
    if (!found)
        m_nPeriodUnit = periodCode;
    if (block)
        m_block = *block;
    else
        m_block.fill(0);
}

void CKtDataSource::SetReferenceSource(CKtDataSource* source)
{
    m_pReference = source;
    if (!source)
        return;
    const uint16_t market = source->MarketWord() & 0xFFF0;
    const std::string code = CodeText();
    const char* replacement = nullptr;
    if (code == kShanghaiIndex && market == kMarketShenzhen)
        replacement = kShenzhenIndex;
    else if (code == kShenzhenIndex && market == kMarketShanghai)
        replacement = kShanghaiIndex;
    if (!replacement)
        return;
    std::fill(m_block.begin() + kBlockCodeOffset, m_block.end(), 0);
    std::memcpy(m_block.data() + kBlockCodeOffset, replacement, std::strlen(replacement));
}

void CKtDataSource::LoadFinanceRecord(const uint8_t* codeInfo)
{
    const auto* answer = static_cast<const uint8_t*>(SendHostRequest(kRequestFinance, const_cast<uint8_t*>(codeInfo)));
    if (answer)
        std::memcpy(m_finance.data(), answer, m_finance.size());
    else
        m_finance.fill(0);
}

void CKtDataSource::LoadExRights(const uint8_t* codeInfo)
{
    const auto* answer = static_cast<const ExRightsAnswer*>(SendHostRequest(kRequestExRights, const_cast<uint8_t*>(codeInfo)));
    if (!answer)
        return;
    m_exRights.clear();
    for (int32_t i = 0; answer->items && i < answer->count; ++i)
        m_exRights.push_back(answer->items[i]);
}

int CKtDataSource::LoadAlignedBars(const std::string& codeText)
{
    CKtDataSource* reference = m_pReference;
    if (!reference || !reference->m_pBars || reference->m_nBarCount < 1)
        return -1;
    if (!CompileDataAvailable())
        return -1;
    if (!codeText.empty()) {
        std::fill(m_block.begin() + kBlockCodeOffset, m_block.end(), 0);
        std::memcpy(m_block.data() + kBlockCodeOffset, codeText.data(), std::min<size_t>(codeText.size(), 6));
    }
    uint8_t* codeInfo = m_block.data() + kBlockMarketOffset;
    const auto* known = static_cast<const uint8_t*>(SendHostRequest(kRequestStockByCode, codeInfo));
    if (!known)
        return 0;
    uint8_t answeredCode[kCodeInfoSize];
    std::memcpy(answeredCode, known, kCodeInfoSize);
    std::memcpy(codeInfo, answeredCode, 2); // the market the host knows; the code stays

    uint8_t period[kPeriodRequestSize] = {};
    const auto multiple = static_cast<uint16_t>(reference->m_nPeriodMultiple);
    const auto unit = static_cast<uint16_t>(reference->m_nPeriodUnit);
    std::memcpy(period + 0, &multiple, 2);
    std::memcpy(period + 10, &unit, 2);
    std::memcpy(period + 12, codeInfo, kCodeInfoSize);
    CompileBarsRequest request{period, m_block.data()};
    const auto* bars = static_cast<const CompileBarsAnswer*>(SendHostRequest(kRequestBars, &request));
    if (!bars || !bars->records || bars->count < 1 || bars->recordSize < kBarFieldWords * 4)
        return -3;
    const auto decimals = static_cast<int16_t>(reinterpret_cast<intptr_t>(SendHostRequest(kRequestDecimals, answeredCode)));
    const auto priceUnit = static_cast<int32_t>(reinterpret_cast<intptr_t>(SendHostRequest(kRequestPriceUnit, answeredCode)));

    const int n = reference->m_nBarCount;
    std::vector<uint8_t> aligned(size_t(n) * kBarRecordSize, 0);
    const auto* answered = static_cast<const uint8_t*>(bars->records);
    const auto* own = static_cast<const uint8_t*>(reference->m_pBars);
    const size_t answeredSize = size_t(bars->recordSize);
    const size_t copied = std::min<size_t>(answeredSize, kBarRecordSize);
    for (int i = 0; i < n; ++i) {
        const uint32_t date = WordAt(own + size_t(i) * size_t(reference->m_nBarRecordSize), kBarDateWord);
        uint8_t* out = aligned.data() + size_t(i) * kBarRecordSize;
        BinarySearchDescriptor search;
        search.base = answered;
        search.elementSize = answeredSize;
        search.keyOffset = 4 * kBarDateWord;
        search.keyType = SearchKey::UInt32;
        search.last = bars->count - 1;
        const int hit = BinarySearch(search, date);
        if (hit >= 0) {
            std::memcpy(out, answered + size_t(hit) * answeredSize, copied);
        } else {
            for (int w = 0; w < kBarNetValueWord; ++w)
                std::memcpy(out + 4 * w, &kStoredNoValue, 4);
        }
    }
    LoadBars(aligned.data(), n, 1, 0, 0, priceUnit, decimals, kFieldAll, 0, kBarRecordSize);
    m_pBars = nullptr;
    return 1;
}

} // namespace formula
