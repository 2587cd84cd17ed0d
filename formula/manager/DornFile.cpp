#include "formula/manager/DornFile.h"

#include "platform/base/Text.h"

#include <bit>
#include <cstring>

namespace formula {

namespace {

uint32_t DornU32(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

float DornFloat(std::span<const uint8_t> bytes, size_t at) { return std::bit_cast<float>(DornU32(bytes, at)); }

// The text of a zero-terminated field, GBK in the file.
std::string DornText(std::span<const uint8_t> bytes)
{
    size_t n = 0;
    while (n < bytes.size() && bytes[n] != 0)
        ++n;
    return plat::fromGbk(std::string_view(reinterpret_cast<const char*>(bytes.data()), n));
}

// Reads one record inside its bounds: the bytes from the record's start up to its limit (cut at
// the file's end). Every piece is checked before it is read.
class DornRecordReader {
public:
    explicit DornRecordReader(std::span<const uint8_t> record) : m_record(record) {}

    std::optional<DornExpress> Read()
    {
        if (m_record.size() < kDornHeaderBytes)
            return std::nullopt;
        DornExpress out;
        out.header = m_record.first(kDornHeaderBytes);
        const auto count = static_cast<int32_t>(DornU32(m_record, kDornParamCountAt));
        if (count < 0 || static_cast<uint64_t>(count) * kDornParamBytes > m_record.size() - kDornHeaderBytes)
            return std::nullopt;
        size_t at = kDornHeaderBytes;
        for (int32_t i = 0; i < count; ++i, at += kDornParamBytes)
            if (i < kDornParamsTaken)
                out.params.push_back({m_record.subspan(at, kDornParamBytes)});
        if (out.Type() == kDornTypeSystem)
            return ReadBlocks(out, at) ? std::optional(out) : std::nullopt;
        const std::optional<size_t> value = FindValueBlock(at);
        if (!value)
            return std::nullopt;
        DornExpress first = out;
        if (ReadBlocks(first, *value + kDornFirstLayoutGap) && DornU32(first.block4, 0) == kDornBlock4Mark)
            return first;
        if (ReadBlocks(out, *value + kDornSecondLayoutGap))
            return out;
        return std::nullopt;
    }

private:
    // The first position from which a valid block starts while the block a byte further does not.
    std::optional<size_t> FindValueBlock(size_t from) const
    {
        for (size_t at = from; at + kForeignValueBlockBytes + 1 <= m_record.size(); ++at)
            if (CheckForeignValueBlock(m_record.subspan(at, kForeignValueBlockBytes)) &&
                !CheckForeignValueBlock(m_record.subspan(at + 1, kForeignValueBlockBytes)))
                return at;
        return std::nullopt;
    }

    // A 32-bit length and that many bytes; the body (without the length) into out.
    bool Counted(size_t& at, std::span<const uint8_t>& out) const
    {
        if (at > m_record.size() || m_record.size() - at < 4)
            return false;
        const uint32_t length = DornU32(m_record, at);
        if (length > m_record.size() - at - 4)
            return false;
        out = m_record.subspan(at + 4, length);
        at += 4 + length;
        return true;
    }

    bool ReadBlocks(DornExpress& out, size_t at) const
    {
        if (!Counted(at, out.block1) || !Counted(at, out.block2) || !Counted(at, out.block3))
            return false;
        if (at > m_record.size() || m_record.size() - at < kDornBlock4Fixed)
            return false;
        const uint32_t length = DornU32(m_record, at + kDornBlock4LengthAt);
        if (length > m_record.size() - at - kDornBlock4Fixed)
            return false;
        out.block4 = m_record.subspan(at, kDornBlock4Fixed + length);
        at += kDornBlock4Fixed + length;
        // The group block is optional: a block that fails or says "no group" is left out.
        out.hasLast = false;
        out.last = {};
        if (at <= m_record.size() && m_record.size() - at >= 12) {
            const bool none = DornU32(m_record, at) == kDornNoGroup[0] && DornU32(m_record, at + 4) == kDornNoGroup[1] &&
                              DornU32(m_record, at + 8) == kDornNoGroup[2];
            std::span<const uint8_t> last;
            if (!none && Counted(at, last)) {
                out.last = last;
                out.hasLast = true;
            }
        } else if (at <= m_record.size() && m_record.size() - at >= 4) {
            std::span<const uint8_t> last;
            if (Counted(at, last)) {
                out.last = last;
                out.hasLast = true;
            }
        }
        return true;
    }

    std::span<const uint8_t> m_record;
};

} // namespace

int32_t DornExpress::Type() const
{
    return header.size() >= kDornHeaderBytes ? static_cast<int32_t>(DornU32(header, kDornTypeAt)) : -1;
}

std::string DornExpress::Name() const
{
    if (header.size() < kDornHeaderBytes)
        return {};
    // Only within the header, before the parameter count.
    return DornText(header.subspan(kDornNameAt, kDornParamCountAt - kDornNameAt));
}

std::string DornExpress::Group() const { return hasLast ? DornText(last) : std::string(); }

FormulaImportRecord DornExpress::ToImportRecord() const
{
    FormulaImportRecord record;
    record.kind = Type();
    record.description = DornText(block1);
    record.source = DornText(block2);
    record.notes = DornText(block3);
    if (block4.size() >= kDornBlock4Fixed)
        record.wizard = DornText(block4.subspan(kDornBlock4Fixed));
    for (const DornParam& p : params) {
        FormulaImportParam param;
        param.name = DornText(p.bytes.first(kDornParamNameBytes));
        param.value = DornFloat(p.bytes, kDornParamValueAt);
        param.minimum = DornFloat(p.bytes, kDornParamMinAt);
        param.maximum = DornFloat(p.bytes, kDornParamMaxAt);
        record.params.push_back(std::move(param));
    }
    return record;
}

std::optional<DornFile> ParseDornFile(std::vector<uint8_t> bytes)
{
    DornFile file;
    file.bytes = std::move(bytes);
    const std::span<const uint8_t> all(file.bytes);
    const size_t length = all.size();
    if (length < kDornTableAt + 4)
        return std::nullopt;
    const auto count = static_cast<int32_t>(DornU32(all, kDornCountAt));
    if (count < 1 || static_cast<uint64_t>(count) >= length)
        return std::nullopt;
    const uint64_t tableEnd = kDornTableAt + 4 * static_cast<uint64_t>(count);
    if (tableEnd > length)
        return std::nullopt;
    std::vector<int64_t> positions(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        positions[size_t(i)] = static_cast<int32_t>(DornU32(all, kDornTableAt + 4 * size_t(i)));
    if (positions[0] < 1 || static_cast<uint64_t>(positions[0]) >= length)
        return std::nullopt;
    for (int32_t i = 0; i < count; ++i) {
        // Record 0 follows the table and ends at position 0; record i starts 4 bytes after
        // position i-1 and spans position i minus (position i-1 minus 16).
        const int64_t start = i == 0 ? int64_t(tableEnd) : positions[size_t(i) - 1] + 4;
        const int64_t limit = i == 0 ? positions[0] : positions[size_t(i)] - (positions[size_t(i) - 1] - 16);
        if (start < 0 || limit <= 0 || start >= int64_t(length))
            continue;
        const size_t span = size_t(std::min<int64_t>(limit, int64_t(length) - start));
        if (std::optional<DornExpress> record = DornRecordReader(all.subspan(size_t(start), span)).Read())
            file.records.push_back(std::move(*record));
    }
    return file;
}

std::string DornKey(const DornExpress& record)
{
    const int32_t type = record.Type();
    const char* digit = type == 1 ? "2" : (type == 3 || type == 4) ? "1" : type == 5 ? "4" : "3";
    return digit + record.Name();
}

} // namespace formula
