// The timed runs of one benchmark, reported as min / median / max.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

// Each iteration timed on its own: the counters min_ms, median_ms and max_ms of the runs, and
// the size as stocks and bars.
class RunTimes {
public:
    using Clock = std::chrono::steady_clock;
    void Start() { m_start = Clock::now(); }
    void Stop() { m_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - m_start).count()); }
    void Report(benchmark::State& state, int stocks, int bars)
    {
        state.counters["stocks"] = stocks;
        state.counters["bars"] = bars;
        state.SetLabel(std::to_string(stocks) + " x " + std::to_string(bars));
        if (m_ms.empty()) return;
        std::sort(m_ms.begin(), m_ms.end());
        state.counters["min_ms"] = m_ms.front();
        state.counters["median_ms"] = m_ms[m_ms.size() / 2];
        state.counters["max_ms"] = m_ms.back();
    }

private:
    Clock::time_point m_start;
    std::vector<double> m_ms;
};
