#include "platform/base/OwnFile.h"

#include "platform/base/FileDescriptor.h"
#include "platform/base/Path.h"
#include "platform/base/Sync.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::atomic<bool> g_swapsRefused{false};
std::atomic<bool> g_leasesRefused{false};

bool writeAllAt(int fd, std::string_view data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The spares' names of the own files alive, for an end of the process that runs no destructor.
std::mutex g_sparesLock;
std::vector<const std::string*> g_spares;

void noteSpare(const std::string* name, bool alive)
{
    // An exit() the program did not ask for (its display went) runs no destructor either.
    static const bool atExit = std::atexit(removeOwnFileSpares) == 0;
    (void)atExit;
    std::lock_guard<std::mutex> hold(g_sparesLock);
    if (alive)
        g_spares.push_back(name);
    else
        g_spares.erase(std::remove(g_spares.begin(), g_spares.end(), name), g_spares.end());
}

// Linked at exactly one name: nobody removed it, put another file over it or linked it elsewhere.
bool linkedOnce(int fd, off_t* size = nullptr)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_nlink != 1)
        return false;
    if (size)
        *size = st.st_size;
    return true;
}

// A lease given back, kept between puts, held while its file is written, and held so while a
// reader waits for it.
enum : int { kReleased, kIdle, kWriting, kBroken };

} // namespace

// A file's write lease is kept from one put to the next, so that a put neither sets one nor gives
// one back (each a dear deal with the kernel). A reader opening a leased file waits until the
// lease goes: the I/O signal the kernel then sends the lease's thread is answered at once by
// giving the lease back, or, while its file is being written, by the put once the bytes are whole.
struct OwnFileLease {
    // The thread the lease's signals go to (0: the entry is free); set before the file, cleared
    // after it.
    std::atomic<std::uint32_t> thread{0};
    std::atomic<int> fd{-1};
    std::atomic<int> state{kReleased};
};

namespace {

constexpr int kHeldLeases = 8;
OwnFileLease g_held[kHeldLeases];
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free);

// Each lease of this thread a reader waits for; signals that came together are one here, so
// every lease is looked at, not only the signal's own.
void onIoSignal(int, siginfo_t*, void*)
{
    const int saved = errno;
    const std::uint32_t me = currentThreadId();
    for (OwnFileLease& held : g_held) {
        if (held.thread.load() != me)
            continue;
        const int fd = held.fd.load();
        // A lease being broken tells the type it is to become.
        if (fd < 0 || ::fcntl(fd, F_GETLEASE) == F_WRLCK)
            continue;
        int state = kIdle;
        if (held.state.compare_exchange_strong(state, kReleased))
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
        else if (state == kWriting)
            held.state.compare_exchange_strong(state, kBroken);
    }
    errno = saved;
}

// A lease a reader breaks signals its holder with SIGIO (also when another signal was asked for
// and can't be queued), which would end the program: the program asks for no I/O signals
// otherwise, so they are the leases'. A handler, not SIG_IGN: an ignored signal stays ignored in
// a program run from this one, a handler goes back to the default. False when another handler
// had it (a lease is then given back at each put, as nothing here answers a reader).
bool catchIoSignals()
{
    static const bool ours = [] {
        struct sigaction now = {};
        if (::sigaction(SIGIO, nullptr, &now) != 0)
            return false;
        if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL) {
            struct sigaction caught = {};
            caught.sa_sigaction = onIoSignal;
            caught.sa_flags = SA_SIGINFO | SA_RESTART;
            sigemptyset(&caught.sa_mask);
            return ::sigaction(SIGIO, &caught, nullptr) == 0;
        }
        return (now.sa_flags & SA_SIGINFO) && now.sa_sigaction == onIoSignal;
    }();
    return ours;
}

// An entry for a lease this thread is to keep, or none (the signal blocked here, no entry free).
// ThreadSanitizer holds a signal back until its thread's next call it intercepts, so a reader
// opening the file on the writer's own thread would wait out the kernel's lease break: in that
// build each put gives its lease back, as when nothing here could answer a reader.
#if defined(__SANITIZE_THREAD__)
constexpr bool kKeepLeases = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kKeepLeases = false;
#else
constexpr bool kKeepLeases = true;
#endif
#else
constexpr bool kKeepLeases = true;
#endif

OwnFileLease* holdLease(int fd)
{
    if (!kKeepLeases)
        return nullptr;
    sigset_t blocked;
    if (!catchIoSignals() || ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, SIGIO))
        return nullptr;
    for (OwnFileLease& held : g_held) {
        std::uint32_t free = 0;
        if (held.thread.compare_exchange_strong(free, currentThreadId())) {
            held.state = kWriting;
            held.fd = fd;
            return &held;
        }
    }
    return nullptr;
}

void freeLease(OwnFileLease*& held)
{
    if (!held)
        return;
    held->fd = -1;
    held->state = kReleased;
    held->thread = 0;
    held = nullptr;
}

// The lease kept on the file, if any, given back.
void giveBack(int fd, OwnFileLease*& held)
{
    if (!held)
        return;
    freeLease(held);
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
}

} // namespace

void removeOwnFileSpares()
{
    std::lock_guard<std::mutex> hold(g_sparesLock);
    for (const std::string* name : g_spares)
        ::unlink(name->c_str());
}

void limitOwnFilesForTests(bool swaps, bool leases)
{
    g_swapsRefused = !swaps;
    g_leasesRefused = !leases;
}

OwnFile::OwnFile(std::string path)
    : m_path(std::move(path)), m_spare(m_path + ".writing"), m_name(fileName(m_path)), m_spareName(m_name + ".writing")
{
    noteSpare(&m_spare, true);
}

OwnFile::~OwnFile()
{
    noteSpare(&m_spare, false);
    if (m_spareFd >= 0)
        ::unlink(m_spare.c_str());
    freeLease(m_spareLease);
    freeLease(m_currentLease);
    closeFd(m_spareFd);
    closeFd(m_current);
    closeFd(m_folder);
}

bool OwnFile::swapNames()
{
    // In the folder held open: the folders above are not walked again at every put.
    if (m_folder < 0) {
        const std::string folder = folderOf(m_path);
        m_folder = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folder < 0)
            return ::renameat2(AT_FDCWD, m_spare.c_str(), AT_FDCWD, m_path.c_str(), RENAME_EXCHANGE) == 0;
    }
    return ::renameat2(m_folder, m_spareName.c_str(), m_folder, m_name.c_str(), RENAME_EXCHANGE) == 0;
}

void OwnFile::dropSpare()
{
    if (m_spareFd >= 0)
        ::unlink(m_spare.c_str());
    freeLease(m_spareLease);
    closeFd(m_spareFd);
    m_spareSize = 0;
}

bool OwnFile::makeSpare()
{
    // Never emptied in place: whatever stands at the spare's name (the picture before last, a
    // file an earlier run left) may be held by a reader.
    dropSpare();
    ::unlink(m_spare.c_str());
    do {
        m_spareFd = ::open(m_spare.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (m_spareFd < 0 && errno == EINTR);
    if (m_spareFd < 0)
        return false;
    ++m_made;
    return true;
}

bool OwnFile::takeSpare(bool& leased)
{
    leased = false;
    off_t size = 0;
    if (m_spareFd >= 0 && m_leases && !g_leasesRefused && linkedOnce(m_spareFd, &size)) {
        // As long as it was at the path, whoever wrote into it there.
        m_spareSize = std::size_t(size);
        // Kept since it was last written: nobody opened it since.
        int idle = kIdle;
        if (m_spareLease && m_spareLease->state.compare_exchange_strong(idle, kWriting)) {
            leased = true;
            return true;
        }
        catchIoSignals();
        if (m_spareLease)
            m_spareLease->state = kWriting;
        else
            m_spareLease = holdLease(m_spareFd);
        // Granted only while nobody else has the file open; anyone opening it while held waits
        // until it is given back.
        if (::fcntl(m_spareFd, F_SETLEASE, F_WRLCK) == 0) {
            leased = true;
            // Its signals to this thread, whose handler answers them. A reader that came before
            // (its signal went elsewhere) is answered once the bytes are whole.
            const f_owner_ex owner = {F_OWNER_TID, pid_t(currentThreadId())};
            if (m_spareLease &&
                (::fcntl(m_spareFd, F_SETOWN_EX, &owner) != 0 || ::fcntl(m_spareFd, F_GETLEASE) != F_WRLCK))
                m_spareLease->state = kBroken;
            return true;
        }
        const int error = errno;
        freeLease(m_spareLease);
        if (error != EAGAIN && error != EBUSY)
            m_leases = false;
    }
    return makeSpare();
}

OwnFile::Put OwnFile::putByRename(std::string_view data)
{
    // A reader that removed the file has it stay gone: the name itself, not another spelling.
    struct stat st;
    if (m_current >= 0 && ::lstat(m_path.c_str(), &st) != 0 && errno == ENOENT) {
        dropSpare();
        freeLease(m_currentLease);
        closeFd(m_current);
        // The folder too: a folder made again at its name is another.
        closeFd(m_folder);
        return Put::gone;
    }
    if (!makeSpare())
        return Put::failed;
    if (!writeFully(m_spareFd, data.data(), data.size()) || ::rename(m_spare.c_str(), m_path.c_str()) != 0) {
        dropSpare();
        return Put::failed;
    }
    freeLease(m_currentLease);
    closeFd(m_current);
    m_current = std::exchange(m_spareFd, -1);
    m_currentLease = std::exchange(m_spareLease, nullptr);
    m_spareSize = 0;
    return Put::written;
}

bool OwnFile::atPath() const
{
    struct stat st;
    const bool found = m_folder >= 0 ? ::fstatat(m_folder, m_name.c_str(), &st, 0) == 0 : ::stat(m_path.c_str(), &st) == 0;
    return found && S_ISREG(st.st_mode);
}

OwnFile::Put OwnFile::put(std::string_view data)
{
    if (m_path.empty() || m_path.back() == '/')
        return Put::failed;
    // The first put (the path may hold an earlier run's file, or nothing), one after the file at
    // the path stopped being the one put there, and every put where names can't be swapped.
    if (!m_swaps || g_swapsRefused || !linkedOnce(m_current))
        return putByRename(data);
    // Leases another thread kept, whose signals go there: given back. The thread's id asked for
    // once, not by a call into the kernel at each put.
    thread_local const std::uint32_t me = currentThreadId();
    if (m_currentLease && m_currentLease->thread != me)
        giveBack(m_current, m_currentLease);
    if (m_spareLease && m_spareLease->thread != me)
        giveBack(m_spareFd, m_spareLease);
    bool leased = false;
    if (!takeSpare(leased))
        return Put::failed;
    bool ok = writeAllAt(m_spareFd, data);
    if (ok && data.size() < m_spareSize)
        ok = ::ftruncate(m_spareFd, off_t(data.size())) == 0;
    // Kept for the next put, unless a reader waits for it (or nothing here would answer one).
    int writing = kWriting;
    if (leased && !(m_spareLease && m_spareLease->state.compare_exchange_strong(writing, kIdle))) {
        ::fcntl(m_spareFd, F_SETLEASE, F_UNLCK);
        if (m_spareLease)
            m_spareLease->state = kReleased;
    }
    if (!ok) {
        dropSpare();
        return Put::failed;
    }
    if (swapNames()) {
        std::swap(m_current, m_spareFd);
        std::swap(m_currentLease, m_spareLease);
        return Put::written;
    }
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
        m_swaps = false;
    else if (errno != ENOENT)
        return Put::failed;
    // The path went (then nothing is made), or the spare's name did.
    return putByRename(data);
}

} // namespace plat
