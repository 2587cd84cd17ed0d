// The process-wide repaint-suppression counter: while it is above 0 views skip invalidating
// single chart objects, so a batch of updates repaints once.
#pragma once

// The counter (UI thread only).
int& BusyCounter();

class BusyCounterGuard {
public:
    BusyCounterGuard() = default;
    ~BusyCounterGuard();
    BusyCounterGuard(const BusyCounterGuard&) = delete;
    BusyCounterGuard& operator=(const BusyCounterGuard&) = delete;

    // Adds n; arms the guard when n > 0.
    void Add(int n);
    // Disarms the guard and takes 1 off.
    void Release();

private:
    bool m_bArmed = false;
};
