// Waitable event with time-out (manual or auto reset), a timed mutex and thread ids.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

inline constexpr int kWaitForever = -1;

enum class WaitStatus { signalled, timedOut };

// An event as the system's worker threads use it: set() wakes waiters; a manual-reset event
// stays signalled until reset(), an auto-reset event lets exactly one waiter through per set().
class Event {
public:
    explicit Event(bool manualReset = false, bool initiallySet = false)
        : manual_(manualReset), set_(initiallySet) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    // Waits up to timeoutMs milliseconds (kWaitForever: no limit; 0: just test).
    WaitStatus wait(int timeoutMs = kWaitForever);
    // Signalled right now (does not consume an auto-reset event).
    bool isSet() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    const bool manual_;
    bool set_;
};

// A mutex whose lock can give up after a time-out. Meets Lockable, so std::lock_guard and
// std::unique_lock work with it.
class TimedMutex {
public:
    void lock() { m_.lock(); }
    void unlock() { m_.unlock(); }
    bool try_lock() { return m_.try_lock(); }
    // True when the lock was taken within timeoutMs (kWaitForever: waits as long as needed).
    bool lockFor(int timeoutMs);

private:
    std::timed_mutex m_;
};

// Kernel id of the calling thread (what ps and /proc show), fits 32 bits.
std::uint32_t currentThreadId();
// Id of the process.
std::uint32_t currentProcessId();

// The cores the process may run on (its affinity, as taskset sets it), at least 1.
int usableCores();

// Sleeps the calling thread.
void sleepMs(int ms);

} // namespace plat
