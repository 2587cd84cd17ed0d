// One timer of a quote table: its handle in the grid's timer table and whether it runs.
#pragma once

#include <cstdint>

#include "platform/ui/Window.h"

class GridTableTimer {
public:
    GridTableTimer(plat::Window& window, std::uint32_t handle) : m_window(window), m_handle(handle) {}
    GridTableTimer(const GridTableTimer&) = delete;
    GridTableTimer& operator=(const GridTableTimer&) = delete;

    // Starts the timer unless it runs; false when it doesn't run afterwards.
    bool Start(std::uint32_t ms)
    {
        if (!m_running && m_window.setTimer(m_handle, ms)) m_running = true;
        return m_running;
    }
    // Starts the timer anew, from now.
    bool Restart(std::uint32_t ms)
    {
        Stop();
        return Start(ms);
    }
    void Stop()
    {
        if (m_running) m_window.killTimer(m_handle);
        m_running = false;
    }
    bool Running() const { return m_running; }
    // The expiry is this timer's while it runs.
    bool Fired(std::uint32_t id) const { return m_running && id == m_handle; }
    std::uint32_t Handle() const { return m_handle; }

private:
    plat::Window& m_window;
    std::uint32_t m_handle;
    bool m_running = false;
};
