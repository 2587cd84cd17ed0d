#include "app/ReceiveDataQueue.h"

#include <mutex>

namespace {

// Constructed at static initialisation, so it outlives every window that might stop it.
ReceiveDataQueue g_receiveDataQueue;

} // namespace

bool WorkerStateFlag::SetState(int state)
{
    if (!m_lock.lockFor(ReceiveDataQueue::kLockWaitMs)) return false;
    std::lock_guard guard(m_lock, std::adopt_lock);
    m_nState = state;
    return true;
}

bool WorkerStateFlag::TestState(int state)
{
    if (!m_lock.lockFor(ReceiveDataQueue::kLockWaitMs)) return false;
    std::lock_guard guard(m_lock, std::adopt_lock);
    return m_nState == state;
}

ReceiveDataQueue::~ReceiveDataQueue()
{
    Stop();
    Drain();
}

void ReceiveDataQueue::Stop()
{
    if (!m_state.TestState(WorkerStateFlag::kRunning)) return;
    for (int attempt = 0; attempt < kStopMaxTries; ++attempt) {
        if (m_state.SetState(WorkerStateFlag::kStopRequested)) break;
        plat::sleepMs(m_nStopRetryMs);
    }
    for (int poll = 0; poll < kStopMaxTries; ++poll) {
        if (m_state.TestState(WorkerStateFlag::kIdle)) return;
        plat::sleepMs(m_nStopRetryMs);
    }
}

std::unique_ptr<CNI_ReceiveData> ReceiveDataQueue::PopFront()
{
    if (!m_lock.lockFor(kLockWaitMs)) return nullptr;
    std::lock_guard guard(m_lock, std::adopt_lock);
    if (m_records.empty()) return nullptr;
    std::unique_ptr<CNI_ReceiveData> first = std::move(m_records.front());
    m_records.erase(m_records.begin());
    return first;
}

void ReceiveDataQueue::Drain()
{
    while (PopFront()) {
    }
}

bool ReceiveDataQueue::PushBack(std::unique_ptr<CNI_ReceiveData> record)
{
    if (!record || !m_lock.lockFor(kLockWaitMs)) return false;
    std::lock_guard guard(m_lock, std::adopt_lock);
    m_records.push_back(std::move(record));
    return true;
}

ReceiveDataQueue& GetReceiveDataQueue() { return g_receiveDataQueue; }
