#include "data/files/HisDataFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/RecordSort.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Time.h"

namespace {

struct HisKindLayout {
    int32_t kind;
    uint16_t recordSize;
    uint16_t entrySize;
    int32_t capacity;
};

constexpr HisKindLayout kHisKinds[] = {
    {kHisKindBigOrderTrend, 96, 16, 250},
    {kHisKindWide, 20, 140, 250},
    {kHisKindTicks, 24, 16, 250},
    {kHisKindSmall, 16, 16, 250},
    {kHisKindMonthly, 16, 16, 12},
};

// The entry's key field, where the index is sorted by.
constexpr int16_t kEntryKeyOffset = 4;
// Pieces in which the tail of the file moves down when a block leaves its place.
constexpr std::size_t kMoveChunk = 64 * 1024;

} // namespace

void HisDataHeader::write(plat::RecordWriter& out) const
{
    out.i32(kind);
    out.i64(created);
    out.i32(version);
    out.i32(used);
    out.u16(recordSize);
    out.u16(entrySize);
    out.i32(capacity);
}

void HisDataHeader::read(plat::RecordReader& in)
{
    in.i32(kind);
    in.i64(created);
    in.i32(version);
    in.i32(used);
    in.u16(recordSize);
    in.u16(entrySize);
    in.i32(capacity);
}

CHisDataFile::CHisDataFile(const std::string& path, int32_t kind)
{
    m_header.kind = kind;
    if (path.empty())
        return;
    auto file = std::make_unique<plat::File>();
    if (!file->open(path, plat::File::Mode::readWrite, true))
        return;
    m_file = std::move(file);
    for (const HisKindLayout& k : kHisKinds) {
        if (k.kind == kind) {
            m_header.recordSize = k.recordSize;
            m_header.entrySize = k.entrySize;
            m_header.capacity = k.capacity;
        }
    }
    m_header.used = 0;
    m_header.created = plat::nowUtc();
    m_header.version = kHisFileVersion;
}

CHisDataFile::~CHisDataFile()
{
    Close();
}

void CHisDataFile::Close()
{
    m_file.reset();
    m_index.clear();
}

bool CHisDataFile::Load()
{
    if (!m_file)
        return false;
    m_index.clear();
    uint8_t head[kHisHeaderSize] = {};
    const bool whole = m_file->seek(0) && m_file->readFully(head, sizeof head);
    HisDataHeader stored;
    plat::RecordReader in(head, sizeof head);
    stored.read(in);
    const bool consistent = stored.capacity >= stored.used && stored.used >= 0 && stored.recordSize != 0 &&
                            stored.entrySize != 0;
    const bool accepted = whole && consistent && stored.capacity == m_header.capacity &&
                          stored.recordSize == m_header.recordSize && stored.entrySize == m_header.entrySize &&
                          stored.kind == m_header.kind && stored.version == m_header.version;
    if (accepted) {
        m_header = stored;
    } else {
        plat::RecordWriter out(kHisHeaderSize);
        m_header.write(out);
        if (!m_file->setLength(0) || !m_file->seek(0) || !m_file->write(out.data().data(), out.size()))
            return false;
    }
    if (m_header.entrySize == 0 || m_header.capacity <= 0)
        return true;  // a kind without a layout: no index to hold
    m_index.assign(static_cast<std::size_t>(m_header.entrySize) * static_cast<std::size_t>(m_header.capacity), 0);
    if (!m_file->seek(kHisHeaderSize) || m_file->read(m_index.data(), m_index.size()) < 0)
        return false;
    return true;
}

uint8_t* CHisDataFile::entryImage(int index)
{
    return m_index.data() + static_cast<std::size_t>(index) * m_header.entrySize;
}

CHisDataIndex CHisDataFile::entryAt(int index) const
{
    CHisDataIndex e;
    if (index >= 0 && index < m_header.capacity && !m_index.empty())
        e.read(m_index.data() + static_cast<std::size_t>(index) * m_header.entrySize);
    return e;
}

void CHisDataFile::setEntry(int index, const CHisDataIndex& entry)
{
    entry.write(entryImage(index));
}

bool CHisDataFile::ReadBlock(std::vector<uint8_t>* buffer, std::vector<uint8_t>* entryOut, int32_t key,
                             int32_t first, int32_t count, int32_t today)
{
    if (!m_file || (!buffer && !entryOut) || m_index.empty() || m_header.used < 1)
        return false;
    int selected = -1;
    if (key < 0) {
        const CHisDataIndex last = entryAt(m_header.used - 1);
        if (today > last.key)
            ++key;
        if (last.IsValid() && std::abs(static_cast<int64_t>(key)) <= m_header.used)
            selected = m_header.used - 1 + key;
    } else {
        const int32_t wanted = key == 0 ? today : key;
        for (int i = 0; i < m_header.used && selected < 0; ++i)
            if (entryAt(i).key == wanted)
                selected = i;
    }
    if (selected < 0 || selected >= m_header.capacity)
        return false;
    const CHisDataIndex entry = entryAt(selected);
    if (!entry.IsValid())
        return false;
    // A block counts only the whole records the file holds, whatever its entry announces.
    const int64_t fileLength = m_file->length();
    if (fileLength < 0 || m_header.recordSize == 0)
        return false;
    const int64_t present = std::max<int64_t>(fileLength - entry.offset, 0) / m_header.recordSize;
    const int32_t held = static_cast<int32_t>(std::min<int64_t>(entry.count, present));
    if (first == -1) {
        first = 0;
        count = held;
    }
    if (first < 0 || count < 0)
        return false;
    count = std::min<int32_t>(count, held);
    int64_t readOffset = entry.offset + static_cast<int64_t>(m_header.recordSize) * (held - first - count);
    readOffset = std::max<int64_t>(readOffset, entry.offset);
    if (entryOut)
        entryOut->assign(entryImage(selected), entryImage(selected) + m_header.entrySize);
    if (!buffer)
        return true;
    buffer->assign(static_cast<std::size_t>(count) * m_header.recordSize, 0);
    if (buffer->empty())
        return false;
    if (!m_file->seek(readOffset) || !m_file->readFully(buffer->data(), buffer->size())) {
        buffer->clear();
        return false;
    }
    return true;
}

bool CHisDataFile::WriteBlock(std::span<const uint8_t> records, int32_t count,
                              std::span<const uint8_t> entryTemplate, int32_t key)
{
    const std::size_t recordSize = m_header.recordSize;
    // The entry counts records in 16 bits.
    if (!m_file || m_index.empty() || count <= 0 || count > UINT16_MAX ||
        records.size() < static_cast<std::size_t>(count) * recordSize)
        return false;
    int64_t fileLength = m_file->length();
    if (fileLength < 0)
        return false;

    int index = -1;
    for (int i = 0; i < m_header.used && index < 0; ++i) {
        const CHisDataIndex e = entryAt(i);
        if (e.IsValid() && e.key == key)
            index = i;
    }
    CHisDataIndex entry;
    if (index < 0) {
        if (m_header.used < m_header.capacity) {
            index = m_header.used++;
        } else {
            index = 0;  // a full index gives up its oldest block
        }
        // A block placed at the end has no room yet, whatever the slot held before.
        entry = entryAt(index);
        entry.offset = static_cast<int32_t>(fileLength);
        entry.count = 0;
        entry.capacity = 0;
    } else {
        entry = entryAt(index);
    }
    const int64_t minimum = kHisHeaderSize + static_cast<int64_t>(m_header.entrySize) * m_header.capacity;
    if (entry.offset < minimum)
        entry.offset = static_cast<int32_t>(minimum);

    if (entry.capacity < count) {
        const int64_t oldSize = static_cast<int64_t>(recordSize) * entry.capacity;
        const int64_t oldOffset = entry.offset;
        const int64_t end = oldOffset + oldSize;
        if (oldSize > 0 && end < fileLength) {
            // Close the gap: everything behind the old block moves down over it.
            std::vector<uint8_t> chunk;
            for (int64_t from = end; from < fileLength;) {
                const std::size_t n = static_cast<std::size_t>(std::min<int64_t>(kMoveChunk, fileLength - from));
                chunk.resize(n);
                if (!m_file->seek(from) || !m_file->readFully(chunk.data(), n) ||
                    !m_file->seek(from - oldSize) || !m_file->write(chunk.data(), n))
                    return false;
                from += static_cast<int64_t>(n);
            }
            fileLength -= oldSize;
            if (!m_file->setLength(fileLength))
                return false;
            for (int i = 0; i < m_header.capacity; ++i) {
                CHisDataIndex e = entryAt(i);
                if (!e.IsValid())
                    break;
                if (e.offset > oldOffset) {
                    e.offset -= static_cast<int32_t>(oldSize);
                    setEntry(i, e);
                }
            }
        }
        entry.offset = static_cast<int32_t>(std::max(fileLength, minimum));
    }
    if (!entryTemplate.empty()) {
        if (entryTemplate.size() < m_header.entrySize)
            return false;
        // The caller's part comes from the template; the block's room stays the block's own.
        const uint16_t room = entry.capacity;
        std::memcpy(entryImage(index), entryTemplate.data(), m_header.entrySize);
        CHisDataIndex fromTemplate = entryAt(index);
        fromTemplate.offset = entry.offset;
        fromTemplate.capacity = room;
        entry = fromTemplate;
    }
    entry.key = key;
    entry.count = static_cast<uint16_t>(count);
    entry.capacity = std::max<uint16_t>(entry.capacity, static_cast<uint16_t>(count));
    setEntry(index, entry);

    if (!m_file->seek(entry.offset) || !m_file->write(records.data(), static_cast<std::size_t>(count) * recordSize))
        return false;

    RecordSortSpec spec;
    spec.pData = m_index.data();
    spec.nRecordSize = static_cast<int16_t>(m_header.entrySize);
    spec.nKeyOffset = kEntryKeyOffset;
    spec.nKeyType = kSortKeyInt32;
    spec.nFirst = 0;
    spec.nLast = m_header.used - 1;
    SortRecordsAscending(&spec);
    return writeHeadAndIndex();
}

bool CHisDataFile::writeHeadAndIndex()
{
    plat::RecordWriter out(kHisHeaderSize + m_index.size());
    m_header.write(out);
    out.bytes(m_index.data(), m_index.size());
    return m_file->seek(0) && m_file->write(out.data().data(), out.size());
}
