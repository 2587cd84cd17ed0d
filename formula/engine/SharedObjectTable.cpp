#include "formula/engine/SharedObjectTable.h"

#include "formula/engine/DoubleValue.h"
#include "formula/functions/HolderRecord.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>

namespace formula {

namespace {

inline constexpr size_t kListRecordSize = 28;
inline constexpr size_t kBlockSize = 256;
// A series longer than this is refused rather than allocated.
inline constexpr uintptr_t kMaxSeriesCount = 64u * 1024 * 1024;

HostAllocFn g_alloc = nullptr;
HostFreeFn g_free = nullptr;
CompileDataSender g_sender;

// Series keep their count just before their records, so a freed one serves the next request of its size: repeated
// calculations over many bars reuse their pages instead of faulting fresh ones in each time.
class SeriesStore {
public:
    ~SeriesStore()
    {
        for (const Kept& k : kept_)
            FreeSeriesMemory(k.raw, k.count);
    }

    // With filled false the elements are left as they are, for a caller that writes each one.
    DoubleValue* Take(uintptr_t n, bool filled = true)
    {
        void* raw = nullptr;
        {
            std::lock_guard lock(mutex_);
            // The one given back last: its records are the likeliest still in the cache.
            for (size_t i = kept_.size(); i-- > 0;) {
                if (kept_[i].count == n) {
                    raw = kept_[i].raw;
                    keptBytes_ -= BytesOf(n);
                    kept_.erase(kept_.begin() + long(i));
                    break;
                }
            }
        }
        if (!raw)
            raw = AllocSeriesMemory(sizeof(Header), n);
        if (!raw)
            return nullptr;
        auto* values = reinterpret_cast<DoubleValue*>(static_cast<char*>(raw) + SeriesLead(sizeof(Header), n));
        HeaderOf(values)->count = n;
        if (!filled)
            return values;
        // Each holds the no-value marker: one record, then copies of what is filled so far, which
        // runs at memory speed where a loop of 12-byte records does not.
        new (values) DoubleValue();
        for (uintptr_t done = 1; done < n;) {
            const uintptr_t step = std::min(done, n - done);
            std::memcpy(static_cast<void*>(values + done), values, step * sizeof(DoubleValue));
            done += step;
        }
        return values;
    }

    void Give(DoubleValue* values)
    {
        const uintptr_t n = HeaderOf(values)->count;
        void* raw = reinterpret_cast<char*>(values) - SeriesLead(sizeof(Header), n);
        // The marks and texts the elements carry go with the series. While no host data lives no
        // handle can find any, so the walk is left out; a series taken again is refilled or
        // written whole, so the handles left in it are never read.
        if (HostDataMayLive())
            for (uintptr_t i = 0; i < n; ++i)
                if (values[i].handle)
                    values[i].ReleaseData();
        if (BytesOf(n) > kMaxKeptBytes) {
            FreeSeriesMemory(raw, n);
            return;
        }
        // The oldest kept make room: the one given now is the warmest.
        std::vector<Kept> dropped;
        {
            std::lock_guard lock(mutex_);
            while (!kept_.empty() && (kept_.size() >= kMaxKept || keptBytes_ + BytesOf(n) > kMaxKeptBytes)) {
                dropped.push_back(kept_.front());
                keptBytes_ -= BytesOf(kept_.front().count);
                kept_.erase(kept_.begin());
            }
            kept_.push_back({n, raw});
            keptBytes_ += BytesOf(n);
        }
        for (const Kept& k : dropped)
            FreeSeriesMemory(k.raw, k.count);
    }

private:
    struct Header {
        uintptr_t count;
        uintptr_t reserved;
    };
    struct Kept {
        uintptr_t count;
        void* raw;
    };
    static constexpr size_t kMaxKept = 16;
    static constexpr size_t kMaxKeptBytes = size_t(512) << 20;
    static size_t BytesOf(uintptr_t n) { return SeriesLead(sizeof(Header), n) + sizeof(DoubleValue) * n; }
public:
    static uintptr_t CountOf(const DoubleValue* values)
    {
        return reinterpret_cast<const Header*>(values)[-1].count;
    }

private:
    // The count sits just before the records.
    static Header* HeaderOf(DoubleValue* values) { return reinterpret_cast<Header*>(values) - 1; }

    std::mutex mutex_;
    std::vector<Kept> kept_;
    size_t keptBytes_ = 0;
};

// Each thread keeps the series it gave back, so threads that calculate at once neither wait for
// one another's lock nor take each other's pages. A thread's store goes when the thread ends;
// what is allocated or freed after that (destructors at the program's exit) uses a shared one.
thread_local SeriesStore* t_store = nullptr;
thread_local bool t_storeGone = false;
struct StoreReaper {
    ~StoreReaper()
    {
        delete t_store;
        t_store = nullptr;
        t_storeGone = true;
    }
};
thread_local StoreReaper t_reaper;

SeriesStore& Series()
{
    if (t_store)
        return *t_store;
    if (!t_storeGone) {
        t_store = new SeriesStore;
        // Its destructor runs when the thread ends.
        (void)&t_reaper;
        return *t_store;
    }
    static SeriesStore shared;
    return shared;
}

template <typename T>
void* AsEntry(T* p) { return reinterpret_cast<void*>(p); }

template <typename T>
T FromEntry(void* p) { return reinterpret_cast<T>(p); }

} // namespace

std::vector<void*> SharedObjectTable::ToEntries() const
{
    std::vector<void*> entries(kSharedSlotCount, nullptr);
    entries[kSharedFormulas] = formulas;
    entries[kSharedVariables] = variables;
    entries[kSharedFunctions] = functions;
    entries[kSharedNotify] = AsEntry(notify);
    entries[kSharedDataSource] = dataSource;
    entries[kSharedIndicatorColors] = indicatorColors;
    entries[kSharedImageList] = imageList;
    entries[kSharedSupport] = support;
    entries[kSharedAlloc] = AsEntry(alloc);
    entries[kSharedFree] = AsEntry(free);
    entries[kSharedFrameRecord] = frameRecord;
    entries[kSharedFrameRoutine] = frameRoutine;
    return entries;
}

bool SharedObjectTable::FromEntries(const std::vector<void*>& entries)
{
    if (entries.size() < kSharedMinEntries)
        return false;
    auto at = [&](int slot) { return size_t(slot) < entries.size() ? entries[slot] : nullptr; };
    *this = SharedObjectTable();
    formulas = static_cast<CMapVariabile*>(at(kSharedFormulas));
    variables = static_cast<CMapVariabile*>(at(kSharedVariables));
    functions = static_cast<CMapVariabile*>(at(kSharedFunctions));
    notify = FromEntry<NotifyFn>(at(kSharedNotify));
    dataSource = static_cast<CKtDataSource*>(at(kSharedDataSource));
    indicatorColors = at(kSharedIndicatorColors);
    imageList = at(kSharedImageList);
    support = at(kSharedSupport);
    alloc = FromEntry<HostAllocFn>(at(kSharedAlloc));
    free = FromEntry<HostFreeFn>(at(kSharedFree));
    frameRecord = at(kSharedFrameRecord);
    frameRoutine = at(kSharedFrameRoutine);
    return true;
}

void* DefaultHostAlloc(uintptr_t arg, int kind)
{
    switch (kind) {
    case kHostZeroBlock:
        return arg ? std::calloc(1, arg) : nullptr;
    case kHostBlock256:
    case kHostListRecord: {
        // The block is appended to the given array of block pointers; none without an array,
        // since nothing would own it.
        auto* array = reinterpret_cast<std::vector<void*>*>(arg);
        if (!array)
            return nullptr;
        void* block = std::calloc(1, kind == kHostBlock256 ? kBlockSize : kListRecordSize);
        if (block)
            array->push_back(block);
        return block;
    }
    case kHostHolderRecord: {
        auto record = std::make_unique<HolderRecord>();
        if (const auto* source = reinterpret_cast<const HolderRecord*>(arg))
            CopyHolderRecord(*record, *source);
        return record.release();
    }
    case kHostSeries: {
        if (arg == 0 || arg > kMaxSeriesCount)
            return nullptr;
        return Series().Take(arg);
    }
    case kHostEmptyText:
        return new std::string();
    case kHostTextCopy:
        return arg ? new std::string(*reinterpret_cast<const std::string*>(arg)) : new std::string();
    default:
        return nullptr;
    }
}

void DefaultHostFree(void* pointer, int kind)
{
    if (!pointer)
        return;
    switch (kind) {
    case kHostSeries:
        Series().Give(static_cast<DoubleValue*>(pointer));
        break;
    case kHostEmptyText:
    case kHostTextCopy:
        delete static_cast<std::string*>(pointer);
        break;
    case kHostHolderRecord: {
        std::unique_ptr<HolderRecord> record(static_cast<HolderRecord*>(pointer));
        HolderReleaseAll(*record);
        break;
    }
    case kHostZeroBlock:
    case kHostBlock256:
    case kHostListRecord:
        std::free(pointer);
        break;
    default:
        break;
    }
}

void SetHostEntries(HostAllocFn alloc, HostFreeFn free)
{
    g_alloc = alloc;
    g_free = free;
}

void* HostAlloc(uintptr_t arg, int kind) { return (g_alloc ? g_alloc : DefaultHostAlloc)(arg, kind); }

void HostFree(void* pointer, int kind) { (g_free ? g_free : DefaultHostFree)(pointer, kind); }

uintptr_t HostSeriesCount(const DoubleValue* series) { return series ? SeriesStore::CountOf(series) : 0; }

DoubleValue* HostAllocSeriesToOverwrite(uintptr_t n)
{
    if (g_alloc)
        return static_cast<DoubleValue*>(g_alloc(n, kHostSeries));
    if (n == 0 || n > kMaxSeriesCount)
        return nullptr;
    return Series().Take(n, false);
}

void SetCompileDataSender(const CompileDataSender& sender) { g_sender = sender; }

namespace {
thread_local bool t_requestsOff = false;
thread_local const CompileDataSender* t_answers = nullptr;
} // namespace

HostRequestsOff::HostRequestsOff(CompileDataSender answers)
    : m_was(t_requestsOff), m_answers(std::move(answers)), m_wasAnswers(t_answers)
{
    t_requestsOff = true;
    t_answers = m_answers ? &m_answers : nullptr;
}

HostRequestsOff::~HostRequestsOff()
{
    t_requestsOff = m_was;
    t_answers = m_wasAnswers;
}

void* SendCompileData(uintptr_t code, void* argument)
{
    if (t_requestsOff)
        return t_answers ? (*t_answers)(code, argument) : nullptr;
    return g_sender ? g_sender(code, argument) : nullptr;
}

bool CompileDataAvailable() { return g_sender && !t_requestsOff; }

} // namespace formula
