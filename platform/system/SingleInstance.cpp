#include "platform/system/SingleInstance.h"

#include "platform/base/Path.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr std::string_view kLockSuffix = ".lock";
// How often a lock held elsewhere is asked again while waiting for it.
constexpr auto kRetryPause = std::chrono::milliseconds(20);

}  // namespace

std::string userRuntimeDir()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/') {
        struct stat st{};
        if (::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode))
            return xdg;
    }
    const uid_t uid = ::getuid();
    std::string dir = "/tmp/orvex-" + std::to_string(uid);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // /tmp is shared: the folder must be ours, a real folder, and closed to others.
    struct stat st{};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid)
        return {};
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        return {};
    return dir;
}

SingleInstance::SingleInstance(std::string_view name, int waitMs)
{
    // The name becomes one file name in the runtime folder.
    if (!isSafeFileName(name) || !isSafeFileName(std::string(name) + std::string(kLockSuffix))) {
        m_error = "invalid lock name";
        return;
    }
    std::string dir = userRuntimeDir();
    if (dir.empty()) {
        m_error = "no private runtime folder";
        return;
    }
    m_path = dir + "/" + std::string(name) + std::string(kLockSuffix);
    int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = "cannot open " + m_path + ": " + std::strerror(errno);
        return;
    }
    // flock belongs to the open file, so a second open in this same process is refused too.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    int err = 0;
    for (;;) {
        err = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (err == EINTR) continue;
        if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(kRetryPause);
    }
    if (err != 0) {
        m_heldElsewhere = err == EWOULDBLOCK;
        m_error = m_heldElsewhere ? "held by another instance" : std::string("cannot lock: ") + std::strerror(err);
        ::close(fd);
        return;
    }
    m_fd = fd;
}

SingleInstance::~SingleInstance()
{
    release();
}

void SingleInstance::release()
{
    // The file stays: removing it would let a third holder lock a new file beside the old one.
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

}  // namespace plat
