// Little-endian record reading and writing with bounds checks, and fixed-size GBK text fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Reads numbers and fields from a byte span in order. A read that would pass the end fails:
// it returns false, leaves the output and the position as they were and sets a failure flag
// that stays set: every later read fails too (until clearError()), so a record can be read
// field by field and checked once with ok(), and nothing after a broken field is taken.
class RecordReader {
public:
    RecordReader() = default;
    explicit RecordReader(std::span<const std::uint8_t> data) : data_(data) {}
    RecordReader(const void* data, std::size_t size)
        : data_(static_cast<const std::uint8_t*>(data), size) {}
    explicit RecordReader(std::string_view data)
        : data_(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()) {}
    // The reader keeps no copy: bytes of a temporary would be gone before the first read.
    explicit RecordReader(std::string&&) = delete;
    explicit RecordReader(std::vector<std::uint8_t>&&) = delete;

    bool u8(std::uint8_t& v);
    bool u16(std::uint16_t& v);
    bool u32(std::uint32_t& v);
    bool u64(std::uint64_t& v);
    bool i8(std::int8_t& v);
    bool i16(std::int16_t& v);
    bool i32(std::int32_t& v);
    bool i64(std::int64_t& v);
    bool f32(float& v);
    bool f64(double& v);

    // Copies n bytes out.
    bool bytes(void* out, std::size_t n);
    bool bytes(std::vector<std::uint8_t>& out, std::size_t n);
    // A view of the next n bytes (valid while the underlying data lives).
    bool view(std::span<const std::uint8_t>& out, std::size_t n);
    bool skip(std::size_t n);
    // A fixed field of n bytes holding GBK text up to the first NUL, converted to UTF-8.
    bool gbkText(std::string& out, std::size_t n);

    // Moves to an absolute position; a position past the end fails like a read.
    bool seek(std::size_t pos);

    bool ok() const { return ok_; }
    void clearError() { ok_ = true; }
    bool failed() const { return !ok_; }
    std::size_t pos() const { return pos_; }
    std::size_t size() const { return data_.size(); }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }
    bool has(std::size_t n) const { return n <= remaining(); }

private:
    bool take(std::size_t n, const std::uint8_t*& p);
    template <typename T>
    bool readLe(T& v);

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Appends numbers and fields to a byte vector in little-endian order.
class RecordWriter {
public:
    RecordWriter() = default;
    explicit RecordWriter(std::size_t reserve) { data_.reserve(reserve); }

    void u8(std::uint8_t v);
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void i8(std::int8_t v) { u8(static_cast<std::uint8_t>(v)); }
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void i64(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
    void f32(float v);
    void f64(double v);
    void bytes(const void* p, std::size_t n);
    void bytes(std::span<const std::uint8_t> b) { bytes(b.data(), b.size()); }
    // n copies of a byte.
    void fill(std::size_t n, std::uint8_t value = 0);
    // A fixed field of exactly n bytes: the text converted to GBK, cut at a character boundary
    // so it fits, the rest filled with pad. A text that fills the field has no NUL; callers that
    // need one pass n - 1 and write the NUL themselves.
    void gbkText(std::string_view utf8, std::size_t n, std::uint8_t pad = 0);
    // Overwrites a 32-bit value written earlier (a length known only later); false past the end.
    bool patchU32(std::size_t at, std::uint32_t v);

    const std::vector<std::uint8_t>& data() const { return data_; }
    std::vector<std::uint8_t> take() { return std::move(data_); }
    std::size_t size() const { return data_.size(); }

private:
    std::vector<std::uint8_t> data_;
};

// The same field conversions for callers that hold the bytes themselves.
// GBK text of a field of n bytes, up to the first NUL, as UTF-8.
std::string readGbkField(const void* field, std::size_t n);
// Fills a field of n bytes as RecordWriter::gbkText does.
void writeGbkField(void* field, std::size_t n, std::string_view utf8, std::uint8_t pad = 0);

} // namespace plat
