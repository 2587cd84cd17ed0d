#include "platform/base/TreeRemoval.h"

#include "platform/base/Path.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr std::string_view kAsideMark = ".removing-";

struct Removals {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> waiting;
    int busy = 0;
    bool started = false;
};

Removals& removals()
{
    static Removals* r = new Removals; // outlives the statics: the thread may still run at exit
    return *r;
}

void removeWaiting()
{
    // Only when nothing else of the program wants the processor: the start goes first.
    sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    Removals& r = removals();
    std::unique_lock lock(r.mutex);
    for (;;) {
        r.changed.wait(lock, [&] { return !r.waiting.empty(); });
        const std::string path = std::move(r.waiting.front());
        r.waiting.pop_front();
        lock.unlock();
        removeTreeExact(path);
        lock.lock();
        --r.busy;
        r.changed.notify_all();
    }
}

void removeLater(std::string path)
{
    Removals& r = removals();
    std::lock_guard lock(r.mutex);
    r.waiting.push_back(std::move(path));
    ++r.busy;
    if (!r.started) {
        r.started = true;
        std::thread(removeWaiting).detach();
    }
    r.changed.notify_all();
}

// "<folder>/.<name>.removing-<pid>-<n>": hidden, and never the name of a folder the program uses.
std::string asideName(const std::string& folder, const std::string& name)
{
    static std::atomic<unsigned> counter{0};
    return folder + "." + name + std::string(kAsideMark) + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
}

// What an earlier run moved aside from name and did not remove before it ended.
void removeLeftovers(const std::string& folder, const std::string& name)
{
    const std::string prefix = "." + name + std::string(kAsideMark);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view entry(e->d_name);
        if (entry.starts_with(prefix)) removeLater(folder + std::string(entry));
    }
    ::closedir(dir);
}

} // namespace

bool removeTreeAside(std::string_view path)
{
    std::string p = resolvePath(path);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (p.empty() || p == "/") return false;
    const std::string folder = folderOf(p);
    const std::string name = fileName(p);
    removeLeftovers(folder, name);
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) return errno == ENOENT;
    const std::string aside = asideName(folder, name);
    if (::rename(p.c_str(), aside.c_str()) != 0) return removeTreeExact(p);
    removeLater(aside);
    return true;
}

void waitForTreesRemoved()
{
    Removals& r = removals();
    std::unique_lock lock(r.mutex);
    r.changed.wait(lock, [&] { return r.busy == 0; });
}

} // namespace plat
