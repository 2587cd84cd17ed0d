#include "simtrade/request/DownloadFileWndBase.h"

#include <chrono>
#include <functional>

#include "platform/base/Text.h"
#include "platform/system/Http.h"
#include "platform/ui/Ipc.h"

struct FCDownloadFileWndBase::Job {
    std::string url;
    std::string caFile;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::atomic<bool> ownerGone{false};  // results are no longer wanted
    std::atomic<bool> cancel{false};     // the transfer stops at its next progress call
};

namespace download_wnd_detail {

std::atomic<int> g_workerWaitMs{kDownWorkerWaitMs};

plat::MsgId Registered(const char* name) { return plat::registerMessage(name); }

} // namespace download_wnd_detail

using namespace download_wnd_detail;

FCDownloadFileWndBase::FCDownloadFileWndBase() = default;

FCDownloadFileWndBase::~FCDownloadFileWndBase() { StopWorkers(); }

void FCDownloadFileWndBase::SetWorkerWaitForTests(int ms) { g_workerWaitMs = ms < 0 ? kDownWorkerWaitMs : ms; }

std::size_t FCDownloadFileWndBase::RunningRequests() const
{
    std::size_t n = 0;
    for (const auto& job : m_jobs) {
        std::lock_guard<std::mutex> lock(job->mutex);
        if (!job->done) ++n;
    }
    return n;
}

void FCDownloadFileWndBase::StartRequest(const std::string& url)
{
    if (url.empty() || !exists()) return;
    for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it) {
        if ((*it)->url != url) continue;
        {
            std::lock_guard<std::mutex> lock((*it)->mutex);
            if (!(*it)->done) return;
        }
        (*it)->thread.join();
        m_jobs.erase(it);
        break;
    }
    auto job = std::make_shared<Job>();
    job->url = url;
    job->caFile = TrustedCertificates();
    job->thread = std::thread(&FCDownloadFileWndBase::RequestWorker, job, id());
    m_jobs.push_back(std::move(job));
}

void FCDownloadFileWndBase::RequestWorker(std::shared_ptr<Job> job, plat::WindowId owner)
{
    const std::function<bool()> stopped = [&job, owner] { return job->ownerGone.load() || !plat::isWindow(owner); };
    const auto tell = [&](const char* message, const void* record) -> plat::LParam {
        plat::LParam result = 0;
        if (stopped()) return 0;
        if (!plat::sendMessageUnlessStopped(owner, Registered(message), plat::WParam(record), 0, stopped, 50, &result))
            return 0;
        return result;
    };

    plat::HttpOptions options;
    options.connectTimeoutMs = kDownConnectTimeoutMs;
    options.totalTimeoutMs = kDownTotalTimeoutMs;
    options.connectRetries = 1;
    options.maxBodyBytes = kDownMaxReplyBytes;
    options.proxy.type = plat::ProxyType::System;
    options.userAgent.clear();
    options.caFile = job->caFile;
    options.headers = {{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
    options.progress = [&job](std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t) { return !job->cancel.load(); };
    const plat::HttpResponse response = plat::httpGet(job->url, options);

    bool ok = response.ok() && !response.body.empty();
    if (ok) {
        const DownloadCheckTime check{job->url, response.header("Last-Modified")};
        ok = tell(kDownCheckTimeMessage, &check) != 0;
    }
    if (ok) {
        tell(kDownStartMessage, &job->url);
        const DownloadProgressInfo progress{job->url, response.body.size(), response.body.size()};
        tell(kDownProgressMessage, &progress);
        const std::string& body = response.body;
        const DownloadFinished finished{job->url, plat::isValidUtf8(body) ? body : plat::fromGbk(body)};
        tell(kDownFinishedMessage, &finished);
    } else {
        tell(kDownErrorMessage, &job->url);
    }
    std::lock_guard<std::mutex> lock(job->mutex);
    job->done = true;
    job->ended.notify_all();
}

plat::LParam FCDownloadFileWndBase::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg >= plat::WM_USER && w && !plat::Ipc::cameFromOutside(msg, w, l)) {
        if (msg == Registered(kDownCheckTimeMessage)) {
            const auto* r = reinterpret_cast<const DownloadCheckTime*>(w);
            return OnCheckTime(r->url, r->lastModified) ? 1 : 0;
        }
        if (msg == Registered(kDownFinishedMessage)) {
            const auto* r = reinterpret_cast<const DownloadFinished*>(w);
            OnDownloadFinished(r->url, r->reply);
            return 0;
        }
        if (msg == Registered(kDownErrorMessage)) {
            OnDownloadError(*reinterpret_cast<const std::string*>(w));
            return 0;
        }
        if (msg == Registered(kDownStartMessage)) {
            OnStartDownload(*reinterpret_cast<const std::string*>(w));
            return 0;
        }
        if (msg == Registered(kDownProgressMessage)) {
            const auto* r = reinterpret_cast<const DownloadProgressInfo*>(w);
            OnProgress(r->url, r->received, r->total);
            return 0;
        }
    }
    return plat::Window::onMessage(msg, w, l);
}

void FCDownloadFileWndBase::onDestroy()
{
    StopWorkers();
    plat::Window::onDestroy();
}

void FCDownloadFileWndBase::StopWorkers()
{
    for (const auto& job : m_jobs) job->ownerGone = true;
    for (const auto& job : m_jobs) {
        {
            std::unique_lock<std::mutex> lock(job->mutex);
            if (!job->ended.wait_for(lock, std::chrono::milliseconds(g_workerWaitMs.load()), [&] { return job->done; }))
                job->cancel = true;
        }
        if (job->thread.joinable()) job->thread.join();
    }
    m_jobs.clear();
}
