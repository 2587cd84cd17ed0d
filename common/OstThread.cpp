#include "common/OstThread.h"

#include <chrono>

OstThread::~OstThread() {
  OstThread::Stop();
}

int OstThread::Stop() {
  if (!m_thread.joinable()) return 0;
  if (std::atomic<int>* flag = m_pRunFlag.exchange(nullptr)) flag->store(0);
  if (m_stopEvent) m_stopEvent->Set();
  m_nState.store(kOstThreadStopping);
  if (m_thread.get_id() == std::this_thread::get_id())
    m_thread.detach();  // a worker stopping itself would wait for itself for ever
  else
    m_thread.join();
  m_stopEvent.reset();
  return 1;
}

bool OstThread::IsStopRequested(int waitMs) const {
  // Stop detaches the run flag after clearing it, so the state is what a flag-only worker sees.
  if (m_nState.load() == kOstThreadStopping) return true;
  if (std::atomic<int>* flag = m_pRunFlag.load(); flag && flag->load() == 0) return true;
  if (m_stopEvent) return m_stopEvent->Wait(waitMs);
  return false;
}
