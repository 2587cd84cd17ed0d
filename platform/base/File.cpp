#include "platform/base/File.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Path.h"

namespace plat {

File::~File()
{
    close();
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), position_(std::exchange(other.position_, 0)),
      openedLength_(std::exchange(other.openedLength_, 0)), path_(std::move(other.path_))
{
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        position_ = std::exchange(other.position_, 0);
        openedLength_ = std::exchange(other.openedLength_, 0);
        path_ = std::move(other.path_);
    }
    return *this;
}

bool File::open(std::string_view path, Mode mode, bool create, Access access)
{
    close();
    if (path.empty())
        return false;
    int flags = O_CLOEXEC | (mode == Mode::readWrite ? O_RDWR : O_RDONLY);
    const bool ownerOnly = access == Access::ownerOnly;
    const auto openAs = [&](const std::string& name, int how) {
        int got;
        do {
            got = ::open(name.c_str(), how, ownerOnly ? 0600 : 0666);
        } while (got < 0 && errno == EINTR);
        return got;
    };
    // A file there as named opens at once, which is what resolving it would have given; only a
    // failure looks the name up case-insensitively, and only the name resolved is ever made.
    std::string p = nativePath(path);
    int fd = openAs(p, flags);
    if (fd < 0) {
        p = resolvePath(path);
        fd = openAs(p, create && mode == Mode::readWrite ? flags | O_CREAT : flags);
    }
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // A file made before it was kept private is narrowed before anything new is written to it.
    if (ownerOnly && mode == Mode::readWrite && (st.st_mode & 0777) != 0600 && ::fchmod(fd, 0600) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    position_ = 0;
    openedLength_ = st.st_size;
    path_ = p;
    return true;
}

void File::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    position_ = 0;
    openedLength_ = 0;
    path_.clear();
}

bool File::seek(std::int64_t position)
{
    if (fd_ < 0 || position < 0)
        return false;
    position_ = position;
    return true;
}

bool File::seekToEnd()
{
    const std::int64_t n = length();
    return n >= 0 && seek(n);
}

std::int64_t File::read(void* data, std::size_t size)
{
    if (fd_ < 0)
        return -1;
    auto* p = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, p + done, size - done, position_ + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    position_ += static_cast<std::int64_t>(done);
    return static_cast<std::int64_t>(done);
}

bool File::readFully(void* data, std::size_t size)
{
    return read(data, size) == static_cast<std::int64_t>(size);
}

bool File::write(const void* data, std::size_t size)
{
    if (fd_ < 0)
        return false;
    const auto* p = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd_, p + done, size - done, position_ + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    position_ += static_cast<std::int64_t>(done);
    return done == size;
}

std::int64_t File::length() const
{
    // Asked each time: another program (or another object on the file) may have changed it.
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return -1;
    return st.st_size;
}

bool File::setLength(std::int64_t length)
{
    if (fd_ < 0 || length < 0)
        return false;
    int rc;
    do {
        rc = ::ftruncate(fd_, length);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool File::flush()
{
    return fd_ >= 0 && ::fsync(fd_) == 0;
}

} // namespace plat
