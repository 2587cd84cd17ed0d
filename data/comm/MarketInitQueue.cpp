#include "data/comm/MarketInitQueue.h"

#include "data/store/DataManagerBase.h"

#include "common/blocks/BlockMarket.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketWord.h"
#include "common/comm/DataAnswer.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr int kMarketHeadBytes = 20;
constexpr int kMarketTypeBytes = 80;
constexpr int kMarketCodeBytes = 32;
constexpr int kMarketRecordFixed = 36;
constexpr int kMarketWordAt = 20;  // behind the record's name

// A flood of initialisations waits in bounded room: the oldest packet goes first.
constexpr std::size_t kMaxQueuedInitPackets = 64;
constexpr std::size_t kMaxQueuedInitBytes = 64u << 20;
// The longest the worker sleeps before it reads the tick count again.
constexpr std::uint64_t kIntervalSliceMs = 20;

struct QueuedInitPacket {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint16_t> markets;  // the market words of its whole records
    plat::WindowId window = 0;
    std::uint64_t arrivedAt = 0;  // the price stamp when it arrived
};

struct MarketInitWorkerState {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<QueuedInitPacket> queue;
    std::thread worker;
    bool stopping = false;
    int intervalMs = 1000;
    // When the last packet was taken (plat::tickCount): one packet an interval, but the first
    // without a wait. The clock's zero is the boot (or the test clock's start), so "never" is no
    // time at all, not a time an interval before now.
    std::optional<std::uint64_t> lastTaken;

    ~MarketInitWorkerState() { Stop(); }
    void Stop()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
        std::lock_guard lock(mutex);
        stopping = false;
        lastTaken.reset();
    }
    void Run() { MarketInitWorker(*this); }
    static void MarketInitWorker(MarketInitWorkerState& state);
};

// The worker's routine: at most one queued packet per interval, staged without the mutex. A
// packet that comes after a quiet interval is taken at once (start-up's markets wait no second).
void MarketInitWorkerState::MarketInitWorker(MarketInitWorkerState& state)
{
    for (;;) {
        QueuedInitPacket packet;
        {
            std::unique_lock lock(state.mutex);
            state.wake.wait(lock, [&] { return state.stopping || !state.queue.empty(); });
            if (state.stopping) return;
            if (state.lastTaken) {
                // The interval runs on the program's tick count, which a test's clock stands in
                // for; that clock moves without waking this wait, so it is taken in short slices.
                const std::uint64_t due = *state.lastTaken + std::uint64_t(state.intervalMs);
                for (std::uint64_t now = plat::tickCount(); now < due; now = plat::tickCount()) {
                    const auto slice = std::chrono::milliseconds(std::min<std::uint64_t>(due - now, kIntervalSliceMs));
                    if (state.wake.wait_for(lock, slice, [&] { return state.stopping; })) return;
                }
            }
            if (state.queue.empty()) continue;
            packet = std::move(state.queue.front());
            state.queue.pop_front();
            state.lastTaken = plat::tickCount();
        }
        auto staged = std::make_unique<MarketInitStages>(
            StageMarketInitPacket(packet.bytes.data(), int(packet.bytes.size()), packet.arrivedAt));
        // The tables are swapped on the UI thread, never half rebuilt under a reader.
        if (!staged->stages.empty() || staged->walkedAll)
            plat::postMessage(packet.window, plat::registerMessage(kMsgMarketInitStaged), 0, std::move(staged));
    }
}

MarketInitWorkerState& MarketInitState()
{
    static MarketInitWorkerState state;
    return state;
}

std::int16_t InitI16(const std::uint8_t* p)
{
    std::int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Walks the whole market records of a packet: each (record, its bytes, its code count) goes to
// take. The records walked; count gets the packet's record count.
template <typename Take>
int WalkMarketRecords(const std::uint8_t* packet, int length, int& count, Take take)
{
    count = 0;
    if (!packet || length <= kMarketInitMinBytes) return 0;
    count = InitI16(packet + 16);
    int walked = 0;
    int at = kMarketHeadBytes;
    for (int i = 0; i < count; ++i) {
        if (length - at < 24) break;
        const int types = InitI16(packet + at + 22);
        if (types < 0) break;
        const long long countAt = at + 32LL + kMarketTypeBytes * types;
        if (countAt + 2 > length) break;
        const int codes = std::uint16_t(InitI16(packet + countAt));
        const long long stride = kMarketRecordFixed + kMarketTypeBytes * types + 1LL * kMarketCodeBytes * codes;
        if (stride > length - at) break;
        take(packet + at, std::size_t(stride), codes);
        at += int(stride);
        ++walked;
    }
    return walked;
}

std::vector<std::uint16_t> MarketsOfInitPacket(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint16_t> markets;
    int count = 0;
    WalkMarketRecords(bytes.data(), int(bytes.size()), count, [&](const std::uint8_t* record, std::size_t, int) {
        markets.push_back(std::uint16_t(InitI16(record + kMarketWordAt)));
    });
    std::sort(markets.begin(), markets.end());
    markets.erase(std::unique(markets.begin(), markets.end()), markets.end());
    return markets;
}

} // namespace

MarketInitStages StageMarketInitPacket(const std::uint8_t* packet, int length, std::uint64_t arrivedAt)
{
    MarketInitStages result;
    result.walked = WalkMarketRecords(packet, length, result.recordCount,
                                      [&](const std::uint8_t* record, std::size_t size, int codes) {
                                          if (auto stage = StageBourseFromServer(record, size, codes)) {
                                              stage->arrivedAt = arrivedAt;
                                              result.stages.push_back(std::move(stage));
                                          }
                                      });
    result.walkedAll = result.recordCount >= 1 && result.walked == result.recordCount;
    return result;
}

int ApplyMarketInitStages(MarketInitStages& staged)
{
    int applied = 0;
    std::vector<int> categories;
    for (auto& stage : staged.stages) {
        CKtBourseInfo* table = nullptr;
        if (ApplyBourseStage(std::move(stage), &table)) {
            ++applied;
            if (!table) continue;
            // The market's intraday store is prepared on its list: until then no stored quote
            // could be read back (the formula library's real-time record stayed empty). A store
            // of the same day and list is kept, with what the quotes wrote since: a late
            // initialisation never replaces newer records. Another day or list makes it anew.
            PrepareTrendFile(table, false);
            SaveBourseInitFile(table);
            // The market menus' type entries carry these ids, as after a start from the files.
            AssignTypeCommandIds(table->classWord());
            const int kind = GetMarketKind(table->classWord());
            if (std::find(categories.begin(), categories.end(), kind) == categories.end()) categories.push_back(kind);
        }
    }
    staged.stages.clear();
    // The market, ranking and futures menus name their commands by these ids, as after a start
    // from the stored files.
    for (int kind : categories) AssignTypeCommandIds(kind);
    if (staged.walkedAll) AddSyntheticTypes();
    return applied;
}

void PrepareSpecialBourses()
{
    CreateSpecialBourses();
    // Rebuilds only a table that is empty or older than block.def; else it adds new user blocks.
    BuildBlockMarket(false);
}

void QueueMarketInitPacket(const CommEventRecord& record, plat::WindowId window)
{
    const int length = std::min(record.total, record.received);
    if (!record.data || length <= 0) return;
    QueuedInitPacket packet{std::vector<std::uint8_t>(record.data, record.data + length), {}, window,
                            CurrentPriceStamp()};
    packet.markets = MarketsOfInitPacket(packet.bytes);
    MarketInitWorkerState& state = MarketInitState();
    std::lock_guard lock(state.mutex);
    // A waiting packet whose every market the new one carries again would only be overwritten.
    std::erase_if(state.queue, [&](const QueuedInitPacket& queued) {
        return queued.window == window && std::includes(packet.markets.begin(), packet.markets.end(),
                                                        queued.markets.begin(), queued.markets.end());
    });
    state.queue.push_back(std::move(packet));
    std::size_t bytes = 0;
    for (const QueuedInitPacket& queued : state.queue) bytes += queued.bytes.size();
    while (state.queue.size() > 1 && (state.queue.size() > kMaxQueuedInitPackets || bytes > kMaxQueuedInitBytes)) {
        bytes -= state.queue.front().bytes.size();
        state.queue.pop_front();
    }
    if (!state.worker.joinable()) state.worker = std::thread([&state] { state.Run(); });
    state.wake.notify_all();
}

int ProcessMarketInitNow(const CommEventRecord& record)
{
    const int length = std::min(record.total, record.received);
    MarketInitStages staged = StageMarketInitPacket(record.data, length);
    const int applied = ApplyMarketInitStages(staged);
    PrepareSpecialBourses();
    ReadStockByFile(std::string());
    return applied;
}

int GetQueuedMarketInitCount()
{
    MarketInitWorkerState& state = MarketInitState();
    std::lock_guard lock(state.mutex);
    return int(state.queue.size());
}

void StopMarketInitWorker() { MarketInitState().Stop(); }

void SetMarketInitIntervalForTests(int ms)
{
    MarketInitWorkerState& state = MarketInitState();
    std::lock_guard lock(state.mutex);
    state.intervalMs = std::max(ms, 1);
}
