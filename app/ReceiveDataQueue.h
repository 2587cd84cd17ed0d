// The process-wide queue of received data records and its worker state, which the main frame
// stops when it closes. Every wait on its two locks is bounded.
#pragma once

#include "platform/base/Sync.h"

#include <cstdint>
#include <memory>
#include <vector>

// One received record (nothing in the program queues any yet).
struct CNI_ReceiveData {
    std::vector<std::uint8_t> bytes;
};

// The worker state behind its own lock: 0 idle, 1 running, -1 stop requested.
class WorkerStateFlag {
public:
    static constexpr int kIdle = 0;
    static constexpr int kRunning = 1;
    static constexpr int kStopRequested = -1;

    // False when the lock could not be taken within the wait.
    bool SetState(int state);
    // False when the lock could not be taken or the state differs.
    bool TestState(int state);
    plat::TimedMutex& Lock() { return m_lock; }

private:
    plat::TimedMutex m_lock;
    int m_nState = kIdle;
};

class ReceiveDataQueue {
public:
    static constexpr int kLockWaitMs = 1000;
    static constexpr int kStopRetryMs = 500;
    static constexpr int kStopMaxTries = 101;

    ReceiveDataQueue() = default;
    ~ReceiveDataQueue();
    ReceiveDataQueue(const ReceiveDataQueue&) = delete;
    ReceiveDataQueue& operator=(const ReceiveDataQueue&) = delete;

    // Asks a running worker to stop and waits (bounded) until it is idle; at once otherwise.
    void Stop();
    // The first record, or null when the queue is empty or its lock timed out.
    std::unique_ptr<CNI_ReceiveData> PopFront();
    // Pops and frees records until none comes.
    void Drain();
    // Appends a record; false when the lock timed out (the record is freed).
    bool PushBack(std::unique_ptr<CNI_ReceiveData> record);
    WorkerStateFlag& State() { return m_state; }
    // The waits of Stop (tests shorten them); 0 goes back to kStopRetryMs.
    void SetStopRetryMsForTests(int ms) { m_nStopRetryMs = ms > 0 ? ms : kStopRetryMs; }

private:
    plat::TimedMutex m_lock;
    std::vector<std::unique_ptr<CNI_ReceiveData>> m_records;
    WorkerStateFlag m_state;
    int m_nStopRetryMs = kStopRetryMs;
};

// The one queue of the process.
ReceiveDataQueue& GetReceiveDataQueue();
