#include "platform/base/Archive.h"

#include <limits>

#include "platform/base/Path.h"
#include "platform/base/Text.h"

namespace plat {

namespace {

enum class ReadStatus { Ok, Short, Bad };

// Any read that fails sets the reader's flag, so the caller's later reads fail too.
void markFailed(RecordReader& in)
{
    in.skip(in.remaining() + 1);
}

ReadStatus readLength(RecordReader& in, std::size_t& n, bool& wide)
{
    std::uint8_t b = 0;
    if (!in.u8(b))
        return ReadStatus::Short;
    if (b < 0xFF) {
        n = b;
        return ReadStatus::Ok;
    }
    std::uint16_t w = 0;
    if (!in.u16(w))
        return ReadStatus::Short;
    if (w == 0xFFFE) {
        if (wide) {   // the marker comes once
            markFailed(in);
            return ReadStatus::Bad;
        }
        wide = true;
        return readLength(in, n, wide);
    }
    if (w < 0xFFFE) {
        n = w;
        return ReadStatus::Ok;
    }
    std::uint32_t d = 0;
    if (!in.u32(d))
        return ReadStatus::Short;
    n = d;
    return ReadStatus::Ok;
}

// UTF-16LE to UTF-8; an unpaired surrogate becomes '?'.
std::string utf16ToUtf8(std::span<const std::uint8_t> b)
{
    return plat::utf16ToUtf8(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()), false);
}

ReadStatus readCounted(RecordReader& in, std::string& out, bool asUtf8)
{
    if (!in.ok())
        return ReadStatus::Short;
    std::size_t n = 0;
    bool wide = false;
    const ReadStatus st = readLength(in, n, wide);
    if (st != ReadStatus::Ok)
        return st;
    // Checked before anything of the claimed size exists.
    if (wide ? n > in.remaining() / 2 : n > in.remaining()) {
        markFailed(in);
        return ReadStatus::Short;
    }
    std::span<const std::uint8_t> v;
    if (!in.view(v, wide ? 2 * n : n))
        return ReadStatus::Short;
    if (wide) {
        std::string utf8 = utf16ToUtf8(v);
        out = asUtf8 ? std::move(utf8) : toGbk(utf8);
    } else {
        const std::string_view bytes(reinterpret_cast<const char*>(v.data()), v.size());
        out = asUtf8 ? fromGbk(bytes) : std::string(bytes);
    }
    return ReadStatus::Ok;
}

} // namespace

bool writeCountedBytes(RecordWriter& out, std::string_view bytes)
{
    const std::size_t n = bytes.size();
    if (n > std::numeric_limits<std::uint32_t>::max())
        return false;
    if (n < 0xFF) {
        out.u8(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        out.u8(0xFF);
        out.u16(static_cast<std::uint16_t>(n));
    } else {
        out.u8(0xFF);
        out.u16(0xFFFF);
        out.u32(static_cast<std::uint32_t>(n));
    }
    out.bytes(bytes.data(), n);
    return true;
}

bool readCountedBytes(RecordReader& in, std::string& bytes)
{
    return readCounted(in, bytes, false) == ReadStatus::Ok;
}

bool writeCountedText(RecordWriter& out, std::string_view utf8)
{
    return writeCountedBytes(out, toGbk(utf8));
}

bool readCountedText(RecordReader& in, std::string& utf8)
{
    return readCounted(in, utf8, true) == ReadStatus::Ok;
}

Archive::Archive(std::span<const std::uint8_t> data) : storing_(false), in_(data) {}

Archive::Archive(std::string_view data) : storing_(false), in_(data) {}

Archive::Archive(const void* data, std::size_t size) : storing_(false), in_(data, size) {}

bool Archive::loadFile(std::string_view path, std::uint64_t maxBytes)
{
    storing_ = false;
    error_ = ArchiveError::None;
    out_ = RecordWriter();
    in_ = RecordReader();
    if (!readFile(path, owned_, maxBytes)) {
        owned_.clear();
        error_ = ArchiveError::FileError;
        return false;
    }
    in_ = RecordReader(std::string_view(owned_));
    return true;
}

ArchiveError Archive::error() const
{
    if (error_ != ArchiveError::None)
        return error_;
    return in_.ok() ? ArchiveError::None : ArchiveError::EndOfFile;
}

bool Archive::fail(ArchiveError e)
{
    if (ok())
        error_ = e;
    return false;
}

bool Archive::canRead()
{
    if (storing_)
        return fail(ArchiveError::WrongMode);
    return ok();
}

bool Archive::canWrite()
{
    if (!storing_)
        return fail(ArchiveError::WrongMode);
    return ok();
}

void Archive::writeU8(std::uint8_t v)
{
    if (canWrite())
        out_.u8(v);
}

void Archive::writeU16(std::uint16_t v)
{
    if (canWrite())
        out_.u16(v);
}

void Archive::writeU32(std::uint32_t v)
{
    if (canWrite())
        out_.u32(v);
}

void Archive::writeU64(std::uint64_t v)
{
    if (canWrite())
        out_.u64(v);
}

void Archive::writeF32(float v)
{
    if (canWrite())
        out_.f32(v);
}

void Archive::writeF64(double v)
{
    if (canWrite())
        out_.f64(v);
}

void Archive::writeString(std::string_view utf8)
{
    if (canWrite() && !writeCountedText(out_, utf8))
        fail(ArchiveError::BadFormat);
}

void Archive::writeGbkBytes(std::string_view bytes)
{
    if (canWrite() && !writeCountedBytes(out_, bytes))
        fail(ArchiveError::BadFormat);
}

void Archive::writeBytes(const void* p, std::size_t n)
{
    if (canWrite())
        out_.bytes(p, n);
}

bool Archive::readU8(std::uint8_t& v) { return canRead() && in_.u8(v); }
bool Archive::readU16(std::uint16_t& v) { return canRead() && in_.u16(v); }
bool Archive::readU32(std::uint32_t& v) { return canRead() && in_.u32(v); }
bool Archive::readU64(std::uint64_t& v) { return canRead() && in_.u64(v); }
bool Archive::readI8(std::int8_t& v) { return canRead() && in_.i8(v); }
bool Archive::readI16(std::int16_t& v) { return canRead() && in_.i16(v); }
bool Archive::readI32(std::int32_t& v) { return canRead() && in_.i32(v); }
bool Archive::readI64(std::int64_t& v) { return canRead() && in_.i64(v); }
bool Archive::readF32(float& v) { return canRead() && in_.f32(v); }
bool Archive::readF64(double& v) { return canRead() && in_.f64(v); }

bool Archive::readString(std::string& utf8)
{
    if (!canRead())
        return false;
    const ReadStatus st = readCounted(in_, utf8, true);
    if (st == ReadStatus::Bad)
        error_ = ArchiveError::BadFormat;   // the archive was sound before this read
    return st == ReadStatus::Ok;
}

bool Archive::readGbkBytes(std::string& bytes)
{
    if (!canRead())
        return false;
    const ReadStatus st = readCounted(in_, bytes, false);
    if (st == ReadStatus::Bad)
        error_ = ArchiveError::BadFormat;   // the archive was sound before this read
    return st == ReadStatus::Ok;
}

bool Archive::readBytes(void* out, std::size_t n)
{
    return canRead() && in_.bytes(out, n);
}

bool Archive::readBytes(std::vector<std::uint8_t>& out, std::size_t n)
{
    return canRead() && in_.bytes(out, n);
}

bool Archive::saveToFile(std::string_view path) const
{
    if (!storing_ || !ok())
        return false;
    const auto& d = out_.data();
    return writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
}

} // namespace plat
