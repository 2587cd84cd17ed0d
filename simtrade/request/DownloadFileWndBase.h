// A window that runs HTTP GET requests on workers of their own and hears of each one's steps
// through registered messages sent to it (the worker waits while the handler runs). The same
// address never runs twice at once; requests are fire-and-forget.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Window.h"

// What the worker's messages point at (wParam; lParam 0).
struct DownloadCheckTime {
    std::string url;
    std::string lastModified;
};
struct DownloadProgressInfo {
    std::string url;
    std::uint64_t received = 0;
    std::uint64_t total = 0;  // 0 while unknown
};
struct DownloadFinished {
    std::string url;
    std::string reply;  // UTF-8: a reply that is no valid UTF-8 was read as GBK
};

inline constexpr const char* kDownCheckTimeMessage = "VELLUM_WM_DOWNFILE_CHECKTIME";
inline constexpr const char* kDownStartMessage = "VELLUM_WM_DOWNFILE_STARTDOWNLOAD";
inline constexpr const char* kDownProgressMessage = "VELLUM_WM_DOWNFILE_PROGRESS";
inline constexpr const char* kDownFinishedMessage = "VELLUM_WM_DOWNFILE_DOWNFINISHED";
inline constexpr const char* kDownErrorMessage = "VELLUM_WM_DOWNFILE_ERROR";

inline constexpr int kDownConnectTimeoutMs = 10000;
inline constexpr int kDownTotalTimeoutMs = 30000;
inline constexpr std::uint64_t kDownMaxReplyBytes = 16ull * 1024 * 1024;
inline constexpr int kDownWorkerWaitMs = 10000;  // at destruction, per worker

class FCDownloadFileWndBase : public plat::Window {
public:
    FCDownloadFileWndBase();
    ~FCDownloadFileWndBase() override;

    // UI thread. An empty address does nothing; one whose worker still runs is not asked again.
    void StartRequest(const std::string& url);
    // Workers still running (tests).
    std::size_t RunningRequests() const;
    // How long destruction waits for each worker before cancelling it (tests).
    static void SetWorkerWaitForTests(int ms);

protected:
    // 0 stops the request (a failure); every derived window answers it.
    virtual bool OnCheckTime(const std::string& url, const std::string& lastModified) = 0;
    // The PEM certificates an https request's server is checked against; empty: the system's.
    virtual std::string TrustedCertificates() const { return {}; }
    virtual void OnDownloadFinished(const std::string& url, const std::string& reply) {}
    virtual void OnDownloadError(const std::string& url) {}
    virtual void OnStartDownload(const std::string& url) {}
    virtual void OnProgress(const std::string& url, std::uint64_t received, std::uint64_t total) {}

    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onDestroy() override;

private:
    struct Job;
    static void RequestWorker(std::shared_ptr<Job> job, plat::WindowId owner);
    void StopWorkers();

    std::vector<std::shared_ptr<Job>> m_jobs;  // in request order
};
