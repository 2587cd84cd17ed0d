// The pushes of one tick of a quote table: a row is filled at its first push of the tick and
// its later pushes wait, merged, for the tick's end, so a flood pushing a row hundreds of
// times a second fills it a few times.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include "common/instruments/CodeInfo.h"
#include "quote/GridTableTimer.h"

class GridTablePushFills {
public:
    // A push waiting for the tick's end.
    struct Pending {
        CodeInfo code;
        std::vector<std::uint8_t> head;  // the record up to its body
        std::vector<std::uint8_t> body;  // merged with every push of the tick
        int size = 0;
        bool alternate = false;
    };

    GridTablePushFills(plat::Window& window, std::uint32_t timerHandle) : m_tick(window, timerHandle) {}

    // Whether a push of the row fills it now: its first of the tick (the tick starts with the
    // first push), or every push when the tick's timer can't run, as nothing would fill a
    // waiting row then.
    bool FillsNow(int row);
    // The row's push waits for the tick's end, in place of the one that waited.
    void Wait(int row, Pending pending);
    // What fills the row now replaces the push waiting for it.
    void Forget(int row) { m_waiting.erase(row); }
    // Ends the tick: the pushes that waited, by row.
    std::map<int, Pending> EndTick();
    // The window goes: the tick ends with nothing filled.
    void Stop();
    // The expiry is the tick's end.
    bool Fired(std::uint32_t id) const { return m_tick.Fired(id); }
    bool Ticking() const { return m_tick.Running(); }
    std::uint32_t TimerHandle() const { return m_tick.Handle(); }

private:
    GridTableTimer m_tick;
    std::unordered_set<int> m_filled;  // the rows filled this tick
    std::map<int, Pending> m_waiting;
};
