#include "app/ReceiveDataQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(ReceiveDataQueueTest, StopOnAnIdleQueueReturnsAtOnce)
{
    ReceiveDataQueue queue;
    const auto start = std::chrono::steady_clock::now();
    queue.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_TRUE(queue.State().TestState(WorkerStateFlag::kIdle));
    GetReceiveDataQueue().Stop();
}

TEST(ReceiveDataQueueTest, StopAsksARunningWorkerAndWaitsForIt)
{
    ReceiveDataQueue queue;
    queue.SetStopRetryMsForTests(5);
    ASSERT_TRUE(queue.State().SetState(WorkerStateFlag::kRunning));
    std::thread worker([&] {
        while (!queue.State().TestState(WorkerStateFlag::kStopRequested))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        queue.State().SetState(WorkerStateFlag::kIdle);
    });
    queue.Stop();
    worker.join();
    EXPECT_TRUE(queue.State().TestState(WorkerStateFlag::kIdle));
}

TEST(ReceiveDataQueueTest, StopGivesUpOnAWorkerThatNeverEnds)
{
    ReceiveDataQueue queue;
    queue.SetStopRetryMsForTests(1);
    ASSERT_TRUE(queue.State().SetState(WorkerStateFlag::kRunning));
    queue.Stop();  // bounded: about 101 polls
    EXPECT_TRUE(queue.State().TestState(WorkerStateFlag::kStopRequested));
    queue.State().SetState(WorkerStateFlag::kIdle);
}

TEST(ReceiveDataQueueTest, PopsInOrderAndDrainEmpties)
{
    ReceiveDataQueue queue;
    EXPECT_EQ(queue.PopFront(), nullptr);
    for (std::uint8_t b : {1, 2, 3}) {
        auto record = std::make_unique<CNI_ReceiveData>();
        record->bytes = {b};
        ASSERT_TRUE(queue.PushBack(std::move(record)));
    }
    EXPECT_FALSE(queue.PushBack(nullptr));
    auto first = queue.PopFront();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bytes, std::vector<std::uint8_t>{1});
    queue.Drain();
    EXPECT_EQ(queue.PopFront(), nullptr);
}

TEST(ReceiveDataQueueTest, HeldLockTimesOut)
{
    ReceiveDataQueue queue;
    queue.State().Lock().lock();
    std::thread other([&] { EXPECT_FALSE(queue.State().SetState(WorkerStateFlag::kRunning)); });
    other.join();
    queue.State().Lock().unlock();
    EXPECT_TRUE(queue.State().TestState(WorkerStateFlag::kIdle));
}
