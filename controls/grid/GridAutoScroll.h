// A grid's auto-scroll while a mouse selection or a column drag leaves the grid: a timer whose
// ticks step the focus (arrow keys) towards the mouse.
#pragma once

#include <cstdint>

class CKtGridCtrl;

class GridAutoScroll {
public:
    explicit GridAutoScroll(CKtGridCtrl& grid) : m_grid(grid) {}
    GridAutoScroll(const GridAutoScroll&) = delete;
    GridAutoScroll& operator=(const GridAutoScroll&) = delete;

    void Start();
    void Stop();
    // One tick: a key towards the mouse when it is past an edge of the body.
    void Tick();
    // The timer's id while it runs, else 0.
    std::uint32_t TimerId() const { return m_timer; }

private:
    CKtGridCtrl& m_grid;
    std::uint32_t m_timer = 0;
    int m_period = 25;
};
