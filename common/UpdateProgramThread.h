// The update-check thread, which ends as soon as it starts, and the data-tip request record.
#pragma once

#include <cstdint>
#include <string>
#include <thread>

class CUpdateProgramThread {
public:
    CUpdateProgramThread() = default;
    virtual ~CUpdateProgramThread();
    CUpdateProgramThread(const CUpdateProgramThread&) = delete;
    CUpdateProgramThread& operator=(const CUpdateProgramThread&) = delete;

    // No update check runs here: the thread ends right away.
    virtual bool InitInstance() { return false; }
    virtual int ExitInstance() { return 0; }
    // Starts the thread; it runs InitInstance and, when that is false, ExitInstance and ends.
    bool CreateThread();
    // Waits for the thread's end (at once: it does nothing).
    void Join();
    bool IsRunning() const { return m_running; }
    int ExitCode() const { return m_exitCode; }

private:
    std::thread m_thread;
    bool m_running = false;
    int m_exitCode = 0;
};

// The request of a data tip; the record owns its texts.
struct DataTipInfo {
    std::int32_t flags = 0;
    std::string title;
    std::string text;
    std::string extra1;
    std::string extra2;
    std::int32_t value1 = -1;
    std::int32_t value2 = -1;
};
