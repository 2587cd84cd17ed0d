#include "common/UpdateProgramThread.h"

CUpdateProgramThread::~CUpdateProgramThread() { Join(); }

bool CUpdateProgramThread::CreateThread()
{
    if (m_thread.joinable())
        return false;
    m_running = true;
    m_thread = std::thread([this] {
        m_exitCode = InitInstance() ? 0 : ExitInstance();
    });
    return true;
}

void CUpdateProgramThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
    m_running = false;
}
