// Event on a condition variable; waits use the steady clock so wall-clock changes don't matter.
#include "platform/base/Sync.h"

#include <algorithm>
#include <thread>

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat {

void Event::set()
{
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    if (manual_)
        cv_.notify_all();
    else
        cv_.notify_one();
}

void Event::reset()
{
    std::lock_guard lock(mutex_);
    set_ = false;
}

WaitStatus Event::wait(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    auto ready = [this] { return set_; };
    if (timeoutMs < 0) {
        cv_.wait(lock, ready);
    } else if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
        return WaitStatus::timedOut;
    }
    if (!manual_)
        set_ = false;
    return WaitStatus::signalled;
}

bool Event::isSet() const
{
    std::lock_guard lock(mutex_);
    return set_;
}

bool TimedMutex::lockFor(int timeoutMs)
{
    if (timeoutMs < 0) {
        m_.lock();
        return true;
    }
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer doesn't see a lock taken against the steady clock (pthread_mutex_clocklock)
    // and then reports its unlock: in that build the deadline is on the wall clock.
    return m_.try_lock_until(std::chrono::system_clock::now() + std::chrono::milliseconds(timeoutMs));
#else
    return m_.try_lock_for(std::chrono::milliseconds(timeoutMs));
#endif
}

std::uint32_t currentThreadId()
{
    return static_cast<std::uint32_t>(::syscall(SYS_gettid));
}

std::uint32_t currentProcessId()
{
    return static_cast<std::uint32_t>(::getpid());
}

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return std::max(int(std::thread::hardware_concurrency()), 1);
}

void sleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace plat
