// The class library's binary archive: little-endian numbers, counted strings, GBK text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/BinaryRecord.h"

namespace plat {

// Counted strings on plain records. The length prefix is 1 byte when the length is below 0xFF;
// else 0xFF and a 16-bit length when below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length. The
// bytes follow without terminator.
//
// Readers also take the wide form: 0xFF, 0xFFFE, then a length prefix again counting 16-bit
// characters (UTF-16LE), which is converted to the code page. A length that passes the end of
// the data fails before anything of that size is allocated; the reader's failure flag is then
// set and the output left alone.

// Writes the bytes as they are (callers pass GBK). False and nothing written when the length
// does not fit 32 bits.
bool writeCountedBytes(RecordWriter& out, std::string_view bytes);
// Reads the bytes as they are; a wide string comes back as GBK.
bool readCountedBytes(RecordReader& in, std::string& bytes);
// UTF-8 text stored as GBK.
bool writeCountedText(RecordWriter& out, std::string_view utf8);
// A stored string as UTF-8 (GBK converted; a wide string converted straight from UTF-16).
bool readCountedText(RecordReader& in, std::string& utf8);

// Bytes needed by the length prefix of a string of n bytes (1, 3 or 7).
constexpr std::size_t countedPrefixSize(std::size_t n)
{
    return n < 0xFF ? 1 : n < 0xFFFE ? 3 : 7;
}

enum class ArchiveError {
    None,
    EndOfFile,   // a read past the end of the data, or a length larger than what is left
    BadFormat,   // a malformed length prefix, or a string too long for the format
    WrongMode,   // a write on a loading archive or a read on a storing one
    FileError,   // the file to load could not be read
};

// An archive in one direction. A storing archive collects the bytes in memory and can then be
// written to a file atomically; a loading archive reads a byte span (or the bytes of a file it
// holds). Errors are sticky: after the first failure every read fails and every write is
// ignored, so a record can be read or written field by field and checked once with ok().
// Reads that fail leave their output as it was.
class Archive {
public:
    // A storing archive.
    Archive() = default;
    // A loading archive over bytes the caller keeps alive while the archive is used.
    explicit Archive(std::span<const std::uint8_t> data);
    explicit Archive(std::string_view data);
    Archive(const void* data, std::size_t size);
    // The bytes would be gone before the first read.
    explicit Archive(std::string&&) = delete;
    explicit Archive(std::vector<std::uint8_t>&&) = delete;

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Makes this a loading archive over the whole file, held by the archive. False (and the
    // archive failed, with nothing to read) when the file cannot be read or is larger than
    // maxBytes.
    bool loadFile(std::string_view path, std::uint64_t maxBytes = UINT64_MAX);

    bool isStoring() const { return storing_; }
    bool isLoading() const { return !storing_; }

    bool ok() const { return error() == ArchiveError::None; }
    bool failed() const { return !ok(); }
    ArchiveError error() const;

    // Storing.
    void writeU8(std::uint8_t v);
    void writeU16(std::uint16_t v);
    void writeU32(std::uint32_t v);
    void writeU64(std::uint64_t v);
    void writeI8(std::int8_t v) { writeU8(static_cast<std::uint8_t>(v)); }
    void writeI16(std::int16_t v) { writeU16(static_cast<std::uint16_t>(v)); }
    void writeI32(std::int32_t v) { writeU32(static_cast<std::uint32_t>(v)); }
    void writeI64(std::int64_t v) { writeU64(static_cast<std::uint64_t>(v)); }
    void writeF32(float v);
    void writeF64(double v);
    // A counted string of UTF-8 text, stored as GBK.
    void writeString(std::string_view utf8);
    // A counted string of bytes stored as they are (text already in GBK).
    void writeGbkBytes(std::string_view bytes);
    // A raw block, no count.
    void writeBytes(const void* p, std::size_t n);
    void writeBytes(std::span<const std::uint8_t> b) { writeBytes(b.data(), b.size()); }

    // Loading.
    bool readU8(std::uint8_t& v);
    bool readU16(std::uint16_t& v);
    bool readU32(std::uint32_t& v);
    bool readU64(std::uint64_t& v);
    bool readI8(std::int8_t& v);
    bool readI16(std::int16_t& v);
    bool readI32(std::int32_t& v);
    bool readI64(std::int64_t& v);
    bool readF32(float& v);
    bool readF64(double& v);
    // A counted string as UTF-8.
    bool readString(std::string& utf8);
    // A counted string as its stored bytes (GBK; a wide string converted to GBK).
    bool readGbkBytes(std::string& bytes);
    // A raw block of n bytes.
    bool readBytes(void* out, std::size_t n);
    bool readBytes(std::vector<std::uint8_t>& out, std::size_t n);

    // Loading position and what is left.
    std::size_t position() const { return in_.pos(); }
    std::size_t remaining() const { return in_.remaining(); }
    bool atEnd() const { return in_.atEnd(); }

    // The record reader or writer underneath, for records that serialise themselves through
    // them; their failures count as the archive's (end of file).
    RecordReader& reader() { return in_; }
    RecordWriter& writer() { return out_; }

    // The stored bytes.
    const std::vector<std::uint8_t>& data() const { return out_.data(); }
    std::vector<std::uint8_t> take() { return out_.take(); }
    // Writes the stored bytes to the file atomically (temporary file + rename). False when this
    // is no storing archive, when it has failed (a half-written record is never saved), or when
    // the file cannot be written; the old file then stays as it was.
    bool saveToFile(std::string_view path) const;

private:
    bool canRead();
    bool canWrite();
    bool fail(ArchiveError e);

    bool storing_ = true;
    ArchiveError error_ = ArchiveError::None;
    std::string owned_;
    RecordReader in_;
    RecordWriter out_;
};

} // namespace plat
