#include "controls/KtUiThread.h"

#include "platform/ui/App.h"
#include "platform/ui/Window.h"

CKtUiThread::CKtUiThread() : m_pAlive(std::make_shared<CKtUiThread*>(this)) {}

CKtUiThread::~CKtUiThread() { *m_pAlive = nullptr; }

bool CKtUiThread::CreateThread(std::uint32_t flags, unsigned)
{
    if (m_bCreated || !plat::App::instance()) return false;
    m_bCreated = true;
    m_bSuspended = true;
    if (!(flags & CREATE_SUSPENDED)) ResumeThread();
    return true;
}

int CKtUiThread::ResumeThread()
{
    if (!m_bCreated) return -1;
    if (!m_bSuspended) return 0;
    m_bSuspended = false;
    std::shared_ptr<CKtUiThread*> alive = m_pAlive;
    plat::App::postTask([alive] {
        if (CKtUiThread* thread = *alive) thread->Start();
    });
    return 1;
}

void CKtUiThread::Start()
{
    if (m_bStarted) return;
    m_bStarted = true;
    m_bInitOk = InitInstance();
}

bool CKtUiThread::SetThreadPriority(int priority)
{
    m_nPriority = priority;
    return m_bCreated;
}

bool CKtUiThread::IsRunning() const { return m_bStarted && m_bInitOk && m_pMainWnd && m_pMainWnd->exists(); }
