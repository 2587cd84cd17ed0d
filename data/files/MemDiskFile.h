// A data file kept whole in memory and written back to its disk file when its content changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct MemDiskRegistry;

// Reads, writes and seeks act on the memory image only. The image reaches the disk (its
// logical length, through an atomic rewrite) from the one flush thread once a minute when its
// checksum changed, and also on Close, on destruction and at exit, so nothing written is lost
// and no allocation slack is stored. Every operation is safe against the flush thread.
class CMemDiskFile {
public:
    static constexpr std::size_t kGrowStep = 1024;
    static constexpr std::size_t kReserveSpare = 360;
    static constexpr int kFlushIntervalMs = 60000;
    // File offsets of the data files are 32-bit: the image never grows past this.
    static constexpr std::int64_t kMaxLength = INT32_MAX;

    enum class SeekFrom { begin, current, end };

    CMemDiskFile();
    ~CMemDiskFile();
    CMemDiskFile(const CMemDiskFile&) = delete;
    CMemDiskFile& operator=(const CMemDiskFile&) = delete;

    // Opens the disk file. With create it is made (or emptied) and nothing is loaded (the caller
    // follows with ReserveImage); otherwise it must exist and its content is loaded.
    bool Open(const std::string& path, bool create);
    // A file the program makes again from the server: written without waiting for the disk.
    void MarkAsCache() { m_cache = true; }
    // Flushes, then empties the memory state; the disk file stays known to the object.
    void Close();
    bool IsOpen() const;
    std::string GetFilePath() const;

    // The new position, or -1 for a position before the start or past the size limit.
    std::int64_t Seek(std::int64_t offset, SeekFrom from = SeekFrom::begin);
    std::int64_t GetPosition() const;
    // Bytes copied (fewer at the end of the content).
    std::size_t Read(void* data, std::size_t size);
    // False when the image cannot grow to hold the bytes.
    bool Write(const void* data, std::size_t size);
    std::int64_t GetLength() const;
    bool SetLength(std::int64_t length);
    // Bytes the image holds room for.
    std::size_t GetAllocatedSize() const;

    // An empty memory file with room for length bytes.
    bool ReserveImage(std::size_t length);
    // Writes the logical content to the disk file when it differs from what was written last.
    bool FlushIfChanged();

private:
    // Grows the image in steps of 1024 bytes to hold newSize, keeping its content; under m_lock.
    bool GrowFile(std::size_t newSize);
    // A cleared image of length bytes; under m_lock.
    bool reserveLocked(std::size_t length);

    std::shared_ptr<MemDiskRegistry> m_registry;  // kept alive while any file lives
    bool m_registered = false;

    mutable std::mutex m_lock;   // the image, the state below and the disk side
    std::mutex m_flushLock;      // one write of this file at a time
    bool m_flushFailureLogged = false;  // under m_flushLock
    bool m_cache = false;               // set before Open
    std::string m_path;
    bool m_diskOpen = false;
    bool m_open = false;
    bool m_hasImage = false;
    std::vector<std::uint8_t> m_image;  // its size is the allocated size
    std::size_t m_length = 0;
    std::size_t m_position = 0;
    // Checksum and length of what the disk file holds.
    std::uint32_t m_diskCrc = 0;
    std::size_t m_diskLength = 0;
};

// Flushes every open memory-backed file now (at exit, and when the program wants its files
// complete on disk).
void FlushAllMemDiskFiles();
// How many files the flush thread looks after (tests).
int RegisteredMemDiskFileCount();
bool IsMemDiskFileRegistered(const CMemDiskFile* file);
