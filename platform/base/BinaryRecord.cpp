// Field-by-field little-endian access; every read is checked against the bytes left.
#include "platform/base/BinaryRecord.h"

#include "platform/base/Text.h"

#include <bit>
#include <cstring>

namespace plat {

bool RecordReader::take(std::size_t n, const std::uint8_t*& p)
{
    if (!ok_ || n > remaining()) {
        ok_ = false;
        return false;
    }
    p = data_.data() + pos_;
    pos_ += n;
    return true;
}

template <typename T>
bool RecordReader::readLe(T& v)
{
    const std::uint8_t* p = nullptr;
    if (!take(sizeof(T), p))
        return false;
    std::uint64_t x = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        x |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    v = static_cast<T>(x);
    return true;
}

bool RecordReader::u8(std::uint8_t& v) { return readLe(v); }
bool RecordReader::u16(std::uint16_t& v) { return readLe(v); }
bool RecordReader::u32(std::uint32_t& v) { return readLe(v); }
bool RecordReader::u64(std::uint64_t& v) { return readLe(v); }

bool RecordReader::i8(std::int8_t& v)
{
    std::uint8_t u = 0;
    if (!readLe(u))
        return false;
    v = static_cast<std::int8_t>(u);
    return true;
}

bool RecordReader::i16(std::int16_t& v)
{
    std::uint16_t u = 0;
    if (!readLe(u))
        return false;
    v = static_cast<std::int16_t>(u);
    return true;
}

bool RecordReader::i32(std::int32_t& v)
{
    std::uint32_t u = 0;
    if (!readLe(u))
        return false;
    v = static_cast<std::int32_t>(u);
    return true;
}

bool RecordReader::i64(std::int64_t& v)
{
    std::uint64_t u = 0;
    if (!readLe(u))
        return false;
    v = static_cast<std::int64_t>(u);
    return true;
}

bool RecordReader::f32(float& v)
{
    std::uint32_t u = 0;
    if (!readLe(u))
        return false;
    v = std::bit_cast<float>(u);
    return true;
}

bool RecordReader::f64(double& v)
{
    std::uint64_t u = 0;
    if (!readLe(u))
        return false;
    v = std::bit_cast<double>(u);
    return true;
}

bool RecordReader::bytes(void* out, std::size_t n)
{
    const std::uint8_t* p = nullptr;
    if (!take(n, p))
        return false;
    if (n > 0)
        std::memcpy(out, p, n);
    return true;
}

bool RecordReader::bytes(std::vector<std::uint8_t>& out, std::size_t n)
{
    const std::uint8_t* p = nullptr;
    if (!take(n, p))
        return false;
    out.assign(p, p + n);
    return true;
}

bool RecordReader::view(std::span<const std::uint8_t>& out, std::size_t n)
{
    const std::uint8_t* p = nullptr;
    if (!take(n, p))
        return false;
    out = std::span<const std::uint8_t>(p, n);
    return true;
}

bool RecordReader::skip(std::size_t n)
{
    const std::uint8_t* p = nullptr;
    return take(n, p);
}

bool RecordReader::gbkText(std::string& out, std::size_t n)
{
    const std::uint8_t* p = nullptr;
    if (!take(n, p))
        return false;
    out = readGbkField(p, n);
    return true;
}

bool RecordReader::seek(std::size_t pos)
{
    if (!ok_ || pos > data_.size()) {
        ok_ = false;
        return false;
    }
    pos_ = pos;
    return true;
}

void RecordWriter::u8(std::uint8_t v) { data_.push_back(v); }

void RecordWriter::u16(std::uint16_t v)
{
    data_.push_back(static_cast<std::uint8_t>(v));
    data_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void RecordWriter::u32(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void RecordWriter::u64(std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void RecordWriter::f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
void RecordWriter::f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }

void RecordWriter::bytes(const void* p, std::size_t n)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    data_.insert(data_.end(), b, b + n);
}

void RecordWriter::fill(std::size_t n, std::uint8_t value) { data_.insert(data_.end(), n, value); }

void RecordWriter::gbkText(std::string_view utf8, std::size_t n, std::uint8_t pad)
{
    std::size_t at = data_.size();
    data_.resize(at + n);
    writeGbkField(data_.data() + at, n, utf8, pad);
}

bool RecordWriter::patchU32(std::size_t at, std::uint32_t v)
{
    if (at > data_.size() || data_.size() - at < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        data_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    return true;
}

std::string readGbkField(const void* field, std::size_t n)
{
    const char* p = static_cast<const char*>(field);
    std::size_t len = 0;
    while (len < n && p[len] != '\0')
        ++len;
    return fromGbk(std::string_view(p, len));
}

void writeGbkField(void* field, std::size_t n, std::string_view utf8, std::uint8_t pad)
{
    std::string gbk = toGbk(utf8);
    std::string_view fit = gbkCut(gbk, n);
    auto* out = static_cast<std::uint8_t*>(field);
    if (!fit.empty())
        std::memcpy(out, fit.data(), fit.size());
    if (n > fit.size())
        std::memset(out + fit.size(), pad, n - fit.size());
}

} // namespace plat
