// A screening's tests of its instruments on several worker threads. Each worker has its own
// compiled copies of the conditions' formulas and its own calculation state (CFormulaCalc's and
// the engine's are per thread), reads the instruments' bar files itself and leaves each outcome
// in its place; the run takes the outcomes in the list's order, so it reports what a run on one
// thread reports, in the same order. Only formulas that compute from their bars alone run here:
// the others read host data, which belongs to the user-interface thread.
// What a worker reads besides its files is the run's own, taken when it starts: the formulas'
// copies (whose names resolve in the copies alone) and each instrument's host data (ex-rights,
// price unit, file paths, the main window's answers). A reload, the engine's shared maps set
// again or a formula compiled again meanwhile changes the next run only.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct StockUserInfo;
struct StockBarsHostData;
class StoredFolders;
namespace formula {
class CMapVariabile;
}

class ScreeningWorkers {
public:
    // What a test of one instrument gave: passed (a screening), or a value (a sort).
    struct Outcome {
        bool passed = false;
        bool hasValue = false;
        double value = 0;
    };
    // The test of one instrument, run on a worker: its formulas are found in the worker's table.
    using Test = std::function<Outcome(const StockUserInfo& stock)>;
    // A formula of the conditions, by name and kind.
    using FormulaName = std::pair<std::string, int>;

    // The workers for the stocks, whose bars they read in the stored units, started; null when
    // fewer than two threads would run, or when a formula is not found in CFormulaCalc's table,
    // does not compile or reads more than its bars. Call on the thread that owns the formula
    // table and the instruments' tables.
    static std::unique_ptr<ScreeningWorkers> Start(const std::vector<StockUserInfo*>& stocks,
                                                   const std::vector<FormulaName>& formulas,
                                                   const std::vector<std::uint16_t>& units, Test test,
                                                   int threads = DefaultThreads());
    // Stops the workers after the instrument each is at.
    ~ScreeningWorkers();
    ScreeningWorkers(const ScreeningWorkers&) = delete;
    ScreeningWorkers& operator=(const ScreeningWorkers&) = delete;

    // The cores this process may use, eight at most.
    static int DefaultThreads();
    // Tests set the count DefaultThreads gives (0: the cores again).
    static void SetDefaultThreads(int threads);
    // Tests: a function each worker calls before its first instrument (null: none).
    static void SetWorkerStartHook(std::function<void()> hook);
    int ThreadCount() const { return int(m_threads.size()); }

    // The outcome of the instrument at the index, once its worker has it.
    Outcome Take(std::size_t index);

private:
    ScreeningWorkers() = default;
    void Work(formula::CMapVariabile* table);

    std::vector<StockUserInfo*> m_stocks;
    // The folders of the files the host data names, opened as it is taken.
    std::unique_ptr<StoredFolders> m_folders;
    // The host data by the stocks' index: the first m_made of m_hostRoom are made.
    StockBarsHostData* m_host = nullptr;
    std::size_t m_hostRoom = 0;
    std::size_t m_made = 0;
    std::function<void()> m_startHook;
    Test m_test;
    std::vector<std::unique_ptr<formula::CMapVariabile>> m_tables;  // one per worker
    std::vector<Outcome> m_outcomes;
    std::unique_ptr<std::atomic<std::uint8_t>[]> m_ready;
    // The outcomes the run waits for at once.
    static constexpr std::size_t kBatch = 256;
    // The instruments a worker claims at once, and those whose host data is taken at once.
    static constexpr std::size_t kClaim = 8;
    static constexpr std::size_t kHostSlice = 512;
    std::atomic<std::size_t> m_claim{0};
    std::atomic<std::size_t> m_prepared{0};  // the instruments before it have their host data
    std::atomic<std::size_t> m_awaited{SIZE_MAX};
    std::mutex m_mutex;
    std::condition_variable m_wake;  // the awaited outcome is there
    std::condition_variable m_hostWake;  // more host data is there, or the run stops
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};
