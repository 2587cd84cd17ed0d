#include "data/files/MemDiskFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "common/OstThread.h"
#include "common/RunLog.h"
#include "platform/base/File.h"
#include "platform/base/CacheFile.h"
#include "platform/base/Path.h"
#include "platform/system/Zlib.h"

// The process-wide list of files and the thread that flushes them.
struct MemDiskRegistry {
    std::mutex lock;
    std::vector<CMemDiskFile*> files;

    void flushAll()
    {
        std::lock_guard<std::mutex> guard(lock);
        for (CMemDiskFile* f : files)
            f->FlushIfChanged();
    }
};

namespace {

class MemDiskFlusher : public OstThread {
public:
    explicit MemDiskFlusher(MemDiskRegistry& registry) : m_registry(registry) {}
    ~MemDiskFlusher() override { Stop(); }

    void StartOnce()
    {
        if (m_thread.joinable())
            return;
        m_stopEvent = std::make_unique<OstStopEvent>();
        m_nState.store(1);
        m_thread = std::thread([this] { Run(); });
    }

private:
    void Run()
    {
        // The first pass runs at once, then one a minute until the program ends.
        do {
            try {
                m_registry.flushAll();
            } catch (const std::exception&) {
                // A failed pass leaves the checksums unchanged: the next pass retries.
            }
        } while (!IsStopRequested(CMemDiskFile::kFlushIntervalMs));
    }

    MemDiskRegistry& m_registry;
};

// Holds the registry for the program; at exit it stops the thread and flushes what is open.
struct MemDiskHolder {
    std::shared_ptr<MemDiskRegistry> registry = std::make_shared<MemDiskRegistry>();
    std::mutex threadLock;
    std::unique_ptr<MemDiskFlusher> flusher;

    void startFlusher()
    {
        std::lock_guard<std::mutex> guard(threadLock);
        if (!flusher)
            flusher = std::make_unique<MemDiskFlusher>(*registry);
        flusher->StartOnce();
    }

    ~MemDiskHolder()
    {
        {
            std::lock_guard<std::mutex> guard(threadLock);
            flusher.reset();
        }
        registry->flushAll();
    }
};

MemDiskHolder& holder()
{
    static MemDiskHolder h;
    return h;
}

std::uint32_t checksum(const std::vector<std::uint8_t>& image, std::size_t length)
{
    return plat::crc32(image.data(), length);
}

} // namespace

CMemDiskFile::CMemDiskFile() : m_registry(holder().registry) {}

CMemDiskFile::~CMemDiskFile()
{
    if (m_registered) {
        std::lock_guard<std::mutex> guard(m_registry->lock);
        auto& files = m_registry->files;
        const auto it = std::find(files.begin(), files.end(), this);
        if (it != files.end())
            files.erase(it);
    }
    FlushIfChanged();
}

bool CMemDiskFile::Open(const std::string& path, bool create)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_diskOpen = false;
        if (path.empty())
            return false;
        const std::string resolved = plat::resolvePath(path);
        plat::File disk;
        if (create) {
            // A created file starts empty, as the disk file would after a create.
            if (!(m_cache ? plat::writeCacheFileAtomic(resolved, std::string_view())
                          : plat::writeFileAtomic(resolved, std::string_view())))
                return false;
        } else if (!disk.open(resolved, plat::File::Mode::readWrite)) {
            return false;
        }
        m_path = resolved;
        m_diskOpen = true;
        m_open = true;
        m_diskCrc = 0;
        m_diskLength = 0;
        const std::int64_t n = create ? 0 : disk.length();
        if (n > 0 && n <= kMaxLength && reserveLocked(static_cast<std::size_t>(n))) {
            if (disk.readFully(m_image.data(), m_image.size())) {
                m_length = m_image.size();
                m_diskCrc = checksum(m_image, m_length);
                m_diskLength = m_length;
            } else {
                m_image.clear();
                m_hasImage = false;
                m_length = 0;
            }
            m_position = 0;
        }
    }
    if (!m_registered) {
        std::lock_guard<std::mutex> guard(m_registry->lock);
        m_registry->files.push_back(this);
        m_registered = true;
    }
    holder().startFlusher();
    return true;
}

void CMemDiskFile::Close()
{
    FlushIfChanged();
    std::lock_guard<std::mutex> guard(m_lock);
    m_open = false;
    m_hasImage = false;
    m_image.clear();
    m_image.shrink_to_fit();
    m_length = 0;
    m_position = 0;
}

bool CMemDiskFile::IsOpen() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_open;
}

std::string CMemDiskFile::GetFilePath() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_path;
}

std::int64_t CMemDiskFile::Seek(std::int64_t offset, SeekFrom from)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::int64_t base = 0;
    if (from == SeekFrom::current)
        base = static_cast<std::int64_t>(m_position);
    else if (from == SeekFrom::end)
        base = static_cast<std::int64_t>(m_length);
    const std::int64_t target = base + offset;
    if (target < 0 || target > kMaxLength)
        return -1;
    if (static_cast<std::size_t>(target) > m_image.size() && !GrowFile(static_cast<std::size_t>(target)))
        return -1;
    m_position = static_cast<std::size_t>(target);
    return target;
}

std::int64_t CMemDiskFile::GetPosition() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<std::int64_t>(m_position);
}

std::size_t CMemDiskFile::Read(void* data, std::size_t size)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_position >= m_length || size == 0)
        return 0;
    const std::size_t n = std::min(size, m_length - m_position);
    std::memcpy(data, m_image.data() + m_position, n);
    m_position += n;
    return n;
}

bool CMemDiskFile::Write(const void* data, std::size_t size)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (size == 0)
        return true;
    const std::size_t end = m_position + size;
    if (end < m_position || end > static_cast<std::size_t>(kMaxLength))
        return false;
    if (end > m_image.size() && !GrowFile(end))
        return false;
    std::memcpy(m_image.data() + m_position, data, size);
    m_position = end;
    m_length = std::max(m_length, end);
    return true;
}

std::int64_t CMemDiskFile::GetLength() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<std::int64_t>(m_length);
}

bool CMemDiskFile::SetLength(std::int64_t length)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (length < 0 || length > kMaxLength)
        return false;
    const auto n = static_cast<std::size_t>(length);
    if (n > m_image.size() && !GrowFile(n))
        return false;
    if (n > m_length)
        std::fill(m_image.begin() + static_cast<std::ptrdiff_t>(m_length),
                  m_image.begin() + static_cast<std::ptrdiff_t>(n), 0);
    m_length = n;
    m_position = std::min(m_position, n);
    m_hasImage = true;
    return true;
}

std::size_t CMemDiskFile::GetAllocatedSize() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_image.size();
}

bool CMemDiskFile::ReserveImage(std::size_t length)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (length > static_cast<std::size_t>(kMaxLength) || !reserveLocked(length))
        return false;
    m_length = 0;
    m_position = 0;
    return true;
}

bool CMemDiskFile::reserveLocked(std::size_t length)
{
    try {
        std::vector<std::uint8_t> image;
        image.reserve(length + kReserveSpare);
        image.resize(length);
        m_image = std::move(image);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_hasImage = true;
    return true;
}

bool CMemDiskFile::GrowFile(std::size_t newSize)
{
    const std::size_t allocated = m_image.size();
    if (newSize <= allocated)
        return true;
    const std::size_t steps = (newSize - allocated + kGrowStep - 1) / kGrowStep;
    const std::size_t size = allocated + steps * kGrowStep;
    // The allocation follows the 1024-byte steps; the memory behind it grows by doubling, so
    // appending a day's blocks one by one does not copy the whole image each time.
    try {
        if (m_image.capacity() < size + kReserveSpare)
            m_image.reserve(std::max(size + kReserveSpare, 2 * m_image.capacity()));
        m_image.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_hasImage = true;
    return true;
}

bool CMemDiskFile::FlushIfChanged()
{
    std::lock_guard<std::mutex> flushGuard(m_flushLock);
    std::string path;
    std::string content;
    std::uint32_t crc = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_diskOpen || !m_hasImage)
            return false;
        crc = checksum(m_image, m_length);
        if (crc == m_diskCrc && m_length == m_diskLength)
            return false;
        // Copied under the lock, written outside it: owners go on while the disk works.
        content.assign(reinterpret_cast<const char*>(m_image.data()), m_length);
        path = m_path;
    }
    if (!(m_cache ? plat::writeCacheFileAtomic(path, content) : plat::writeFileAtomic(path, content))) {
        // Retried at every pass; told once.
        if (!m_flushFailureLogged)
            WriteRunLog("data file flush failed: " + path);
        m_flushFailureLogged = true;
        return false;
    }
    m_flushFailureLogged = false;
    std::lock_guard<std::mutex> guard(m_lock);
    m_diskCrc = crc;
    m_diskLength = content.size();
    return true;
}

void FlushAllMemDiskFiles()
{
    holder().registry->flushAll();
}

int RegisteredMemDiskFileCount()
{
    MemDiskRegistry& r = *holder().registry;
    std::lock_guard<std::mutex> guard(r.lock);
    return static_cast<int>(r.files.size());
}

bool IsMemDiskFileRegistered(const CMemDiskFile* file)
{
    MemDiskRegistry& r = *holder().registry;
    std::lock_guard<std::mutex> guard(r.lock);
    return std::find(r.files.begin(), r.files.end(), file) != r.files.end();
}
