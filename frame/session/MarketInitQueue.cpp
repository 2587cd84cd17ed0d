#include "frame/session/MarketInitQueue.h"

#include "common/comm/CommLibraryAbi.h"
#include "frame/session/DataAnswer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace {

constexpr int kMarketHeadBytes = 20;
constexpr int kMarketTypeBytes = 80;
constexpr int kMarketCodeBytes = 32;
constexpr int kMarketRecordFixed = 36;

struct QueuedInitPacket {
    std::vector<std::uint8_t> bytes;
    plat::WindowId window = 0;
};

struct MarketInitWorkerState {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<QueuedInitPacket> queue;
    std::thread worker;
    bool stopping = false;
    int intervalMs = 1000;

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
    }
    void Run() { MarketInitWorker(*this); }
    static void MarketInitWorker(MarketInitWorkerState& state);
};

// The worker's routine: one queued packet per interval, staged without the mutex.
void MarketInitWorkerState::MarketInitWorker(MarketInitWorkerState& state)
{
    for (;;) {
        QueuedInitPacket packet;
        {
            std::unique_lock lock(state.mutex);
            state.wake.wait_for(lock, std::chrono::milliseconds(state.intervalMs), [&] { return state.stopping; });
            if (state.stopping) return;
            if (state.queue.empty()) continue;
            packet = std::move(state.queue.front());
            state.queue.pop_front();
        }
        auto staged = std::make_unique<MarketInitStages>(
            StageMarketInitPacket(packet.bytes.data(), int(packet.bytes.size())));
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

} // namespace

MarketInitStages StageMarketInitPacket(const std::uint8_t* packet, int length)
{
    MarketInitStages result;
    if (!packet || length <= kMarketInitMinBytes) return result;
    result.recordCount = InitI16(packet + 16);
    if (result.recordCount < 1) return result;
    int at = kMarketHeadBytes;
    for (int i = 0; i < result.recordCount; ++i) {
        if (length - at < 24) break;
        const int types = InitI16(packet + at + 22);
        if (types < 0) break;
        const long long countAt = at + 32LL + kMarketTypeBytes * types;
        if (countAt + 2 > length) break;
        const int codes = std::uint16_t(InitI16(packet + countAt));
        const long long stride = kMarketRecordFixed + kMarketTypeBytes * types + 1LL * kMarketCodeBytes * codes;
        if (stride > length - at) break;
        if (auto stage = StageBourseFromServer(packet + at, std::size_t(stride), codes))
            result.stages.push_back(std::move(stage));
        at += int(stride);
        ++result.walked;
    }
    result.walkedAll = result.walked == result.recordCount;
    return result;
}

int ApplyMarketInitStages(MarketInitStages& staged)
{
    int applied = 0;
    for (auto& stage : staged.stages) {
        CKtBourseInfo* table = nullptr;
        if (ApplyBourseStage(std::move(stage), &table)) {
            ++applied;
            if (table) SaveBourseInitFile(table);
        }
    }
    staged.stages.clear();
    if (staged.walkedAll) AddSyntheticTypes();
    return applied;
}

void QueueMarketInitPacket(const CommEventRecord& record, plat::WindowId window)
{
    const int length = std::min(record.total, record.received);
    if (!record.data || length <= 0) return;
    MarketInitWorkerState& state = MarketInitState();
    std::lock_guard lock(state.mutex);
    state.queue.push_back({std::vector<std::uint8_t>(record.data, record.data + length), window});
    if (!state.worker.joinable()) state.worker = std::thread([&state] { state.Run(); });
}

int ProcessMarketInitNow(const CommEventRecord& record)
{
    const int length = std::min(record.total, record.received);
    MarketInitStages staged = StageMarketInitPacket(record.data, length);
    const int applied = ApplyMarketInitStages(staged);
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
