// The timed runs of one benchmark, reported as min / median / max.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

// Each iteration timed on its own: the counters min_ms, median_ms and max_ms of the runs, cpu_ms
// the median processor time of the process's threads over a run (what more cores share out when
// the work spreads), and the size as stocks and bars.
class RunTimes {
public:
    using Clock = std::chrono::steady_clock;
    void Start()
    {
        m_cpuStart = std::clock();
        m_start = Clock::now();
    }
    void Stop()
    {
        m_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - m_start).count());
        m_cpuMs.push_back(double(std::clock() - m_cpuStart) * 1000.0 / CLOCKS_PER_SEC);
    }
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
        std::sort(m_cpuMs.begin(), m_cpuMs.end());
        state.counters["cpu_ms"] = m_cpuMs[m_cpuMs.size() / 2];
    }

private:
    Clock::time_point m_start;
    std::clock_t m_cpuStart = 0;
    std::vector<double> m_ms;
    std::vector<double> m_cpuMs;
};
