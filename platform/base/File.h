// A random-access disk file: open read-only or read-write, seek, read, write, resize.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// An open folder, whose files are then opened by name without looking the folder up again: for
// a reader of thousands of files in a few folders. It stays the folder it was when opened.
class Folder {
public:
    Folder() = default;
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Opens the folder (looked up case-insensitively when the exact name is missing); false when
    // it is none. The path is kept as asked, with one separator at its end.
    bool open(std::string_view path);
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

private:
    friend class File;
    int fd_ = -1;
    std::string path_;
};

// Every failure is a result (false, -1 or a short count); nothing throws. The file position is
// the object's own, so reads and writes of one object follow each other as on a stream.
class File {
public:
    enum class Mode { readOnly, readWrite };
    // Who may read the file: shared files get 0666 less the umask when made; ownerOnly files
    // (logs and data that can hold account data) are made 0600, and an existing one opened
    // read-write is narrowed to 0600.
    enum class Access { shared, ownerOnly };

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    // Opens the file (looked up case-insensitively when the exact name is missing). With create
    // a missing file is made (read-write only); an existing one is never emptied by opening.
    // An object that is open already is closed first.
    bool open(std::string_view path, Mode mode, bool create = false, Access access = Access::shared);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    // Absolute position from the start; a negative position is refused.
    bool seek(std::int64_t position);
    bool seekToEnd();
    std::int64_t position() const { return position_; }

    // Bytes read (fewer at the end of the file), or -1 on an error.
    std::int64_t read(void* data, std::size_t size);
    // True only when all size bytes were read.
    bool readFully(void* data, std::size_t size);
    // True when all size bytes were written at the position.
    bool write(const void* data, std::size_t size);

    // Current length, or -1 when the file is not open.
    std::int64_t length() const;
    // The length the file had when it was opened, without asking again (-1 when not open): for
    // a reader that takes the file whole right after opening it.
    std::int64_t openedLength() const { return fd_ >= 0 ? openedLength_ : -1; }
    // Grows (with zero bytes) or cuts the file; the position is kept.
    bool setLength(std::int64_t length);
    // Pushes what was written to the disk.
    bool flush();

    // The whole regular file at the path into bytes (resized to its length), for a reader that
    // takes thousands of small files: a file no longer than the last one read into the same bytes
    // costs an open, one read and a close; only a longer one has its length asked. False, with
    // bytes empty, when the file cannot be opened or read, is not a regular file or holds more
    // than limit bytes.
    static bool readWhole(std::string_view path, std::vector<std::uint8_t>& bytes, std::size_t limit);
    // The same of the file of that plain name in the folder; a name missing there (or a folder
    // not open) is read by its whole path, looked up case-insensitively.
    static bool readWhole(const Folder& folder, std::string_view name, std::vector<std::uint8_t>& bytes,
                          std::size_t limit);

private:
    int fd_ = -1;
    std::int64_t position_ = 0;
    std::int64_t openedLength_ = 0;
    std::string path_;
};

} // namespace plat
