#include "platform/base/File.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Path.h"
#include "platform/base/PathStat.h"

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

namespace {

// Bytes read at the position until size or the end of the file, or -1 on an error.
std::int64_t ReadAt(int fd, std::uint8_t* data, std::size_t size, std::int64_t position)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, position + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

} // namespace

bool File::open(std::string_view path, Mode mode, bool create, Access access)
{
    close();
    if (path.empty())
        return false;
    const int flags = O_CLOEXEC | (mode == Mode::readWrite ? O_RDWR : O_RDONLY);
    const bool ownerOnly = access == Access::ownerOnly;
    std::string p;
    const int fd = openResolved(path, flags, create && mode == Mode::readWrite ? O_CREAT : 0, ownerOnly, p);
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
    const std::int64_t done = ReadAt(fd_, static_cast<std::uint8_t*>(data), size, position_);
    if (done > 0)
        position_ += done;
    return done;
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

namespace {

// The file open at fd read whole into bytes, as File::readWhole; fd is closed.
bool ReadWholeAndClose(int fd, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    // The room of the last file and one byte more: a read that stops short of it has met the
    // end, with no status asked (a regular file's read is short only there).
    constexpr std::size_t kFirstRoom = 64 * 1024;
    limit = std::min(limit, std::numeric_limits<std::size_t>::max() - 1);
    const std::size_t room = std::min(bytes.empty() ? kFirstRoom : bytes.size() + 1, limit + 1);
    bytes.resize(room);
    ssize_t first;
    do {
        first = ::pread(fd, bytes.data(), room, 0);
    } while (first < 0 && errno == EINTR);
    std::int64_t got = first;
    struct stat st;
    if (got >= 0 && std::size_t(got) == room) {
        // Longer than the room: its length decides, and the rest is read after what was.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || std::uint64_t(st.st_size) > limit) {
            got = -1;
        } else if (std::size_t(st.st_size) > room) {
            bytes.resize(std::size_t(st.st_size));
            const std::int64_t more = ReadAt(fd, bytes.data() + room, bytes.size() - room, got);
            got = more < 0 ? -1 : got + more;
        }
    }
    ::close(fd);
    if (got < 0 || std::size_t(got) > limit) {
        bytes.clear();
        return false;
    }
    bytes.resize(std::size_t(got));
    return true;
}

// Opened without waiting, so a pipe or a device named here answers at once instead of holding
// the reader.
constexpr int kWholeReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

} // namespace

bool File::readWhole(std::string_view path, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    std::string opened;
    const int fd = path.empty() ? -1 : openResolved(path, kWholeReadFlags, 0, false, opened);
    if (fd < 0) {
        bytes.clear();
        return false;
    }
    return ReadWholeAndClose(fd, bytes, limit);
}

bool File::readWhole(const Folder& folder, std::string_view name, std::vector<std::uint8_t>& bytes,
                     std::size_t limit)
{
    const bool plain = !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
    // A file name fits a name buffer; the name is copied there for its end mark.
    char leaf[256];
    if (folder.isOpen() && plain && name.size() < sizeof leaf) {
        std::memcpy(leaf, name.data(), name.size());
        leaf[name.size()] = '\0';
        int fd;
        do {
            fd = ::openat(folder.fd_, leaf, kWholeReadFlags);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0)
            return ReadWholeAndClose(fd, bytes, limit);
    }
    if (folder.path().empty() || !plain) {
        bytes.clear();
        return false;
    }
    return readWhole(folder.path() + std::string(name), bytes, limit);
}

Folder::~Folder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool Folder::open(std::string_view path)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    path_.assign(path);
    while (path_.size() > 1 && path_.back() == '/')
        path_.pop_back();
    if (path_.empty())
        return false;
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    std::string opened;
    fd_ = openResolved(path_, flags, 0, false, opened);
    if (path_ != "/")
        path_ += '/';
    return fd_ >= 0;
}

} // namespace plat
