// The timer ids a grid takes in place of its address: its own (relayout, deferred page refresh)
// and the further ones the quote grids add, each unique among the live grids of the process and
// given back when the grid goes.
#pragma once

#include <cstdint>
#include <vector>

class GridTimerIds {
public:
    explicit GridTimerIds(void* owner);
    GridTimerIds(const GridTimerIds&) = delete;
    GridTimerIds& operator=(const GridTimerIds&) = delete;
    ~GridTimerIds();

    // The grid's own id.
    std::uint32_t Self() const { return m_self; }
    // A further id; it lives as long as the grid.
    std::uint32_t Add();

private:
    void* m_owner;
    std::uint32_t m_self;
    std::vector<std::uint32_t> m_more;
};
