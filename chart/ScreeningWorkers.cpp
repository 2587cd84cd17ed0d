#include "chart/ScreeningWorkers.h"

#include "chart/FormulaCalc.h"
#include "common/instruments/StockUserInfo.h"
#include "data/store/DataFileName.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/Operators.h"
#include "formula/engine/SharedObjectTable.h"
#include "platform/base/Sync.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace {

constexpr int kMaxThreads = 8;
std::atomic<int> g_defaultThreads{0};

std::function<void()>& StartHook()
{
    static std::function<void()> hook;
    return hook;
}

// The table's key of the formula's entry; empty when it has none.
std::string KeyOf(const formula::CMapVariabile& table, const formula::CExpression* expression)
{
    for (const auto& [key, value] : table.Entries())
        if (value && value->GetValidExpression() == expression) return key;
    return {};
}

// A compiled copy of each formula under the shared table's keys; false when one cannot be made
// or reads more than its bars.
bool CopyFormulas(const std::vector<ScreeningWorkers::FormulaName>& formulas, formula::CMapVariabile& copies)
{
    formula::CMapVariabile* shared = CFormulaCalc::GetFormulaTable();
    if (!shared) return false;
    for (const auto& [name, kind] : formulas) {
        formula::CExpression* original = CFormulaCalc::CompiledFormula(name, kind);
        const std::string key = original ? KeyOf(*shared, original) : std::string();
        if (key.empty() || !formula::CalculatesFromBarsAlone(original)) return false;
        formula::CValue* held = nullptr;
        if (copies.Lookup(key, held)) continue;
        auto value = std::make_unique<formula::CExpValue>();
        auto* copy = new formula::CExpression();
        copy->CopyFrom(original);
        value->SetFormula(copy);
        if (copy->Recompile() != 0 || !formula::CalculatesFromBarsAlone(copy)) return false;
        copies.Add(key, value.release());
    }
    return true;
}

} // namespace

int ScreeningWorkers::DefaultThreads()
{
    const int set = g_defaultThreads.load();
    return set > 0 ? set : std::clamp(plat::usableCores(), 1, kMaxThreads);
}

void ScreeningWorkers::SetDefaultThreads(int threads) { g_defaultThreads = std::max(threads, 0); }

void ScreeningWorkers::SetWorkerStartHook(std::function<void()> hook) { StartHook() = std::move(hook); }

std::unique_ptr<ScreeningWorkers> ScreeningWorkers::Start(const std::vector<StockUserInfo*>& stocks,
                                                          const std::vector<FormulaName>& formulas,
                                                          const std::vector<std::uint16_t>& units, Test test,
                                                          int threads)
{
    const int wanted = int(std::min<std::size_t>(std::size_t(std::clamp(threads, 0, kMaxThreads)), stocks.size()));
    if (wanted < 2 || formulas.empty() || !test) return nullptr;
    std::unique_ptr<ScreeningWorkers> workers(new ScreeningWorkers());
    for (int w = 0; w < wanted; ++w) {
        workers->m_tables.push_back(std::make_unique<formula::CMapVariabile>());
        if (!CopyFormulas(formulas, *workers->m_tables.back())) return nullptr;
    }
    workers->m_stocks = stocks;
    workers->m_folders = std::make_unique<StoredFolders>();
    // Room only: each instrument's host data is made in its place below, once.
    workers->m_host = std::allocator<StockBarsHostData>().allocate(stocks.size());
    workers->m_hostRoom = stocks.size();
    workers->m_startHook = StartHook();
    workers->m_test = std::move(test);
    workers->m_outcomes.resize(stocks.size());
    workers->m_ready.reset(new std::atomic<std::uint8_t>[stocks.size()]());
    for (auto& table : workers->m_tables) {
        try {
            workers->m_threads.emplace_back([w = workers.get(), t = table.get()] { w->Work(t); });
        } catch (const std::exception&) {
            // Fewer workers: the ones started test every instrument between them.
            break;
        }
    }
    if (workers->m_threads.empty()) return nullptr;
    // The host data is taken here, all of it before the run goes on, while the workers already
    // test the instruments whose data is there: the batch no longer comes before the first test.
    {
        // Each file's folder is looked up once, not once per instrument.
        const MadeFoldersScope folders;
        for (std::size_t from = 0; from < stocks.size(); from += kHostSlice) {
            const std::size_t to = std::min(from + kHostSlice, stocks.size());
            for (std::size_t i = from; i < to; ++i) {
                if (stocks[i])
                    std::construct_at(workers->m_host + i, CFormulaCalc::TakeHostData(stocks[i]->key, units, workers->m_folders.get()));
                else
                    std::construct_at(workers->m_host + i);
                workers->m_made = i + 1;
            }
            std::lock_guard<std::mutex> lock(workers->m_mutex);
            workers->m_prepared.store(to);
            workers->m_hostWake.notify_all();
        }
    }
    return workers;
}

ScreeningWorkers::~ScreeningWorkers()
{
    {
        // A worker waiting on host data that will not come stops too.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_hostWake.notify_all();
    }
    for (std::thread& thread : m_threads) thread.join();
    if (m_host) {
        std::destroy(m_host, m_host + m_made);
        std::allocator<StockBarsHostData>().deallocate(m_host, m_hostRoom);
    }
    for (auto& table : m_tables) formula::FreeVariableMap(table.get(), false);
}

void ScreeningWorkers::Work(formula::CMapVariabile* table)
{
    // The run's thread waits here while it could answer: nothing is asked of it, and what its
    // answers were is in the run's host data.
    const formula::HostRequestsOff off(&CFormulaCalc::AnswerFromHostData);
    // The copies name only their own variables and parameters (checked when they were made).
    const formula::OwnNamesOnly own;
    CFormulaCalc::SetFormulaTable(table);
    if (m_startHook) m_startHook();
    // The instrument tested is the run's copy of its code: the table's entry may go meanwhile.
    StockUserInfo stock;
    std::size_t i = 0, end = 0;
    while (!m_stop.load(std::memory_order_relaxed)) {
        if (i == end) {
            // A few instruments a claim: the workers take turns on the counter less often, and
            // each writes the outcomes of its own neighbours. The last claims are single, so no
            // worker is left with several while the others are done.
            const std::size_t claimed = std::min(m_claim.load(std::memory_order_relaxed), m_stocks.size());
            const std::size_t left = m_stocks.size() - claimed;
            const std::size_t claim = left > kClaim * 4 * m_tables.size() ? kClaim : 1;
            i = m_claim.fetch_add(claim);
            if (i >= m_stocks.size()) break;
            end = std::min(i + claim, m_stocks.size());
        }
        if (i >= m_prepared.load()) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_hostWake.wait(lock, [&] { return i < m_prepared.load() || m_stop.load(); });
            if (m_stop.load()) break;
        }
        // The next instrument's host data is far in memory: asked for now, it is there when due.
        if (i + 1 < end) __builtin_prefetch(&m_host[i + 1]);
        Outcome outcome;
        try {
            if (m_stocks[i]) {
                stock.key = m_host[i].code;
                CFormulaCalc::UseHostData(&m_host[i]);
                outcome = m_test(stock);
            }
        } catch (...) {
            outcome = Outcome();
        }
        CFormulaCalc::UseHostData(nullptr);
        // Nothing reads it again: its memory goes here, shared among the workers, and not all
        // of it on the run's thread after the last instrument. Not while that thread still
        // takes host data: the two would wait on each other's allocations.
        if (m_prepared.load(std::memory_order_relaxed) == m_stocks.size()) m_host[i] = StockBarsHostData();
        m_outcomes[i] = outcome;
        m_ready[i].store(1);
        // Only the outcome the run waits for wakes it.
        if (m_awaited.load() == i) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_wake.notify_one();
        }
        ++i;
    }
    CFormulaCalc::ReleaseCalcData();
    CFormulaCalc::SetFormulaTable(nullptr);
}

ScreeningWorkers::Outcome ScreeningWorkers::Take(std::size_t index)
{
    if (index >= m_stocks.size()) return {};
    // Every index is claimed by a worker that runs until it is tested: the waits end. The run
    // waits for a batch at a time, so it sleeps and is woken once per batch, not per instrument.
    if (!m_ready[index].load()) {
        const std::size_t awaited = std::min(index + kBatch - 1, m_stocks.size() - 1);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_awaited.store(awaited);
        m_wake.wait(lock, [&] { return m_ready[awaited].load() != 0; });
        // The ones before it were claimed earlier; one still under way is waited for alone.
        m_awaited.store(index);
        m_wake.wait(lock, [&] { return m_ready[index].load() != 0; });
    }
    return m_outcomes[index];
}
