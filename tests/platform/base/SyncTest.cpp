#include "platform/base/Sync.h"

#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using plat::WaitStatus;

namespace {

TEST(Event, AutoResetLetsOneWaitThroughPerSet)
{
    plat::Event e; // auto reset, not set
    EXPECT_EQ(e.wait(0), WaitStatus::timedOut);
    e.set();
    EXPECT_TRUE(e.isSet());
    EXPECT_EQ(e.wait(0), WaitStatus::signalled);
    EXPECT_FALSE(e.isSet());
    EXPECT_EQ(e.wait(0), WaitStatus::timedOut);

    plat::Event initially(false, true);
    EXPECT_EQ(initially.wait(0), WaitStatus::signalled);
    EXPECT_EQ(initially.wait(0), WaitStatus::timedOut);
}

TEST(Event, ManualResetStaysSignalledUntilReset)
{
    plat::Event e(true);
    e.set();
    EXPECT_EQ(e.wait(0), WaitStatus::signalled);
    EXPECT_EQ(e.wait(10), WaitStatus::signalled);
    e.reset();
    EXPECT_EQ(e.wait(0), WaitStatus::timedOut);
}

TEST(Event, TimedWaitTimesOutAfterItsTime)
{
    plat::Event e;
    std::uint64_t start = plat::tickCount();
    EXPECT_EQ(e.wait(60), WaitStatus::timedOut);
    std::uint64_t took = plat::tickCount() - start;
    EXPECT_GE(took, 55u);
    EXPECT_LT(took, 3000u);
}

TEST(Event, SetFromAnotherThreadWakesWaiter)
{
    plat::Event e;
    std::thread t([&] {
        plat::sleepMs(20);
        e.set();
    });
    std::uint64_t start = plat::tickCount();
    EXPECT_EQ(e.wait(5000), WaitStatus::signalled);
    EXPECT_LT(plat::tickCount() - start, 4000u);
    t.join();

    plat::Event forever;
    std::thread u([&] {
        plat::sleepMs(10);
        forever.set();
    });
    EXPECT_EQ(forever.wait(plat::kWaitForever), WaitStatus::signalled);
    u.join();
}

TEST(Event, AutoResetWakesOneManualWakesAll)
{
    for (bool manual : {false, true}) {
        plat::Event e(manual);
        std::atomic<int> woken{0};
        std::atomic<int> waiting{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 3; ++i) {
            threads.emplace_back([&] {
                ++waiting;
                if (e.wait(400) == WaitStatus::signalled)
                    ++woken;
            });
        }
        while (waiting < 3)
            plat::sleepMs(1);
        plat::sleepMs(20);
        e.set();
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(woken.load(), manual ? 3 : 1) << (manual ? "manual" : "auto");
    }
}

TEST(TimedMutex, LockForGivesUpWhileHeld)
{
    plat::TimedMutex m;
    plat::Event held(true), done(true);
    std::thread owner([&] {
        std::lock_guard lock(m);
        held.set();
        done.wait(5000);
    });
    ASSERT_EQ(held.wait(5000), WaitStatus::signalled);
    std::uint64_t start = plat::tickCount();
    EXPECT_FALSE(m.lockFor(40));
    EXPECT_GE(plat::tickCount() - start, 35u);
    EXPECT_FALSE(m.try_lock());
    done.set();
    owner.join();
    EXPECT_TRUE(m.lockFor(1000));
    m.unlock();
    EXPECT_TRUE(m.lockFor(plat::kWaitForever));
    m.unlock();
}

TEST(ThreadId, DiffersPerThreadAndMainIsProcess)
{
    std::uint32_t mine = plat::currentThreadId();
    EXPECT_NE(mine, 0u);
    std::uint32_t other = 0;
    std::thread t([&] { other = plat::currentThreadId(); });
    t.join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, mine);
    EXPECT_NE(plat::currentProcessId(), 0u);
}

} // namespace
