// The user-interface thread objects of the dialogs that run "in a thread of their own": every
// window lives on the one UI thread here, so such a thread object runs its InitInstance on that
// thread's loop once it is resumed, and its main window is its own.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {
class Window;
}

// Creation flags and priorities as the thread calls take them.
inline constexpr std::uint32_t CREATE_SUSPENDED = 4;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;

class CKtUiThread {
public:
    CKtUiThread();
    virtual ~CKtUiThread();
    CKtUiThread(const CKtUiThread&) = delete;
    CKtUiThread& operator=(const CKtUiThread&) = delete;

    // Makes the thread's window, sets it as the main window; false ends the thread at once.
    virtual bool InitInstance() = 0;

    // The thread exists from here on; it starts only when resumed (at once without
    // CREATE_SUSPENDED). False without an application loop to run on.
    bool CreateThread(std::uint32_t flags, unsigned stackSize);
    // Lets a suspended thread start: its InitInstance runs when the UI loop next turns. The
    // previous suspend count (1 or 0), -1 for a thread that was never created.
    int ResumeThread();
    // Kept for the callers that ask; the UI loop has no priorities.
    bool SetThreadPriority(int priority);
    int GetThreadPriority() const { return m_nPriority; }
    // Ends an object whose thread never ran (the class library's Delete).
    virtual void Delete() {}

    bool IsCreated() const { return m_bCreated; }
    bool IsSuspended() const { return m_bSuspended; }
    bool HasStarted() const { return m_bStarted; }
    // Started, with a main window that still exists.
    bool IsRunning() const;
    plat::Window* GetMainWnd() const { return m_pMainWnd; }

    void* m_pThreadParams = nullptr;

protected:
    void SetMainWnd(plat::Window* window) { m_pMainWnd = window; }

private:
    void Start();

    plat::Window* m_pMainWnd = nullptr;
    int m_nPriority = THREAD_PRIORITY_NORMAL;
    bool m_bCreated = false;
    bool m_bSuspended = false;
    bool m_bStarted = false;
    bool m_bInitOk = false;
    // Cleared when the object goes, so a start still queued finds nothing.
    std::shared_ptr<CKtUiThread*> m_pAlive;
};
