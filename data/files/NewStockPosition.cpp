#include "data/files/NewStockPosition.h"

#include <algorithm>
#include <cstring>

#include "data/files/MemDiskFile.h"
#include "platform/base/BinaryRecord.h"

namespace {

constexpr int kBodyRoom = kPositionExSize - kPositionRecordSize;

bool seekTo(CMemDiskFile* file, int64_t offset)
{
    return file->Seek(offset) == offset;
}

} // namespace

void NewStockPositionBase::writePosition(plat::RecordWriter& out) const
{
    out.u32(0);
    out.i32(m_ownOffset);
    out.i32(m_dataOffset);
    out.i32(m_dataLength);
}

void NewStockPositionBase::readPosition(plat::RecordReader& in)
{
    in.skip(4);
    in.i32(m_ownOffset);
    in.i32(m_dataOffset);
    in.i32(m_dataLength);
}

void NewStockPositionEx::writeImage(plat::RecordWriter& out) const
{
    writePosition(out);
    out.bytes(body.data(), body.size());
    out.i32(tailWord);
    out.i16(tailShort);
}

void NewStockPositionEx::readImage(plat::RecordReader& in)
{
    readPosition(in);
    in.bytes(body.data(), body.size());
    in.i32(tailWord);
    in.i16(tailShort);
}

void NewStockPositionBase::Clear()
{
    m_ownOffset = 0;
    m_dataOffset = 0;
    m_dataLength = 0;
    m_reserved = 0;
}

bool NewStockPositionBase::WriteRecord(CMemDiskFile* file, bool mustExist, bool seekToEnd)
{
    if (!file)
        return false;
    if (m_ownOffset != 0) {
        if (!seekTo(file, m_ownOffset))
            return false;
    } else {
        if (mustExist)
            return false;
        const int64_t at = seekToEnd ? file->Seek(0, CMemDiskFile::SeekFrom::end) : file->GetPosition();
        if (at < 0)
            return false;
        m_ownOffset = static_cast<int32_t>(at);
    }
    plat::RecordWriter out(static_cast<std::size_t>(imageSize()));
    writeImage(out);
    return file->Write(out.data().data(), out.size());
}

bool NewStockPositionBase::ReadRecord(CMemDiskFile* file)
{
    if (!file)
        return false;
    std::vector<uint8_t> image(static_cast<std::size_t>(imageSize()));
    if (file->Read(image.data(), image.size()) != image.size())
        return false;
    plat::RecordReader in(image.data(), image.size());
    readImage(in);
    return in.ok();
}

bool NewStockPositionBase::WriteData(CMemDiskFile* file, std::span<const uint8_t> data, int32_t length,
                                     int32_t reserve)
{
    if (!file || data.empty() || length <= 0 || static_cast<std::size_t>(length) > data.size())
        return false;
    if (m_dataOffset == 0) {
        // A record never stored could not point at the block: nothing is appended for it.
        if (reserve <= 0 || length > reserve || m_ownOffset <= 0)
            return false;
        const int64_t end = file->Seek(0, CMemDiskFile::SeekFrom::end);
        if (end < 0 || end + reserve > CMemDiskFile::kMaxLength)
            return false;
        m_dataOffset = static_cast<int32_t>(end);
        m_dataLength = length;
        m_reserved = reserve;
        // The whole reserved block: the caller's bytes, then zeros up to the reserve.
        const std::size_t given = std::min(data.size(), static_cast<std::size_t>(reserve));
        std::vector<uint8_t> block(static_cast<std::size_t>(reserve), 0);
        std::memcpy(block.data(), data.data(), given);
        if (!file->Write(block.data(), block.size()))
            return false;
        return WriteRecord(file, true, true);
    }
    // The block keeps the size it was given first: what follows it belongs to other stocks.
    const int32_t room = m_reserved > 0 ? m_reserved : reserve;
    if (room > 0 && length > room)
        return false;
    if (length > kPositionDataHeadSize) {
        m_dataLength = length;
        if (!seekTo(file, static_cast<int64_t>(m_dataOffset) + kPositionDataHeadSize))
            return false;
        if (!file->Write(data.data() + kPositionDataHeadSize,
                         static_cast<std::size_t>(length - kPositionDataHeadSize)))
            return false;
    } else {
        if (!seekTo(file, m_dataOffset) || !file->Write(data.data(), static_cast<std::size_t>(length)))
            return false;
    }
    return WriteRecord(file, true, true);
}

bool NewStockPositionBase::ReadData(CMemDiskFile* file, CKtDisk::CHqDataBuffer& buffer, void* record,
                                    int32_t recordLength)
{
    buffer.clear();
    if (!file || m_dataLength <= 0 || m_dataOffset <= 0)
        return false;
    // The stored length is checked against the bytes the file holds before memory is taken.
    if (static_cast<int64_t>(m_dataOffset) + m_dataLength > file->GetLength())
        return false;
    if (!seekTo(file, m_dataOffset))
        return false;
    buffer.resize(static_cast<std::size_t>(m_dataLength));
    if (file->Read(buffer.data(), buffer.size()) != buffer.size()) {
        buffer.clear();
        return false;
    }
    ReadStored(file, record, recordLength);
    return true;
}

bool NewStockPositionBase::WriteBody(CMemDiskFile* file, std::span<const uint8_t> data, int32_t bodyOffset)
{
    if (!file || data.empty() || bodyOffset < 0 || m_ownOffset <= 0)
        return false;
    // The body ends where the next entry begins.
    if (static_cast<int64_t>(bodyOffset) + static_cast<int64_t>(data.size()) > kBodyRoom)
        return false;
    if (!seekTo(file, static_cast<int64_t>(m_ownOffset) + GetHeadSize() + bodyOffset))
        return false;
    return file->Write(data.data(), data.size());
}

bool NewStockPositionBase::ReadStored(CMemDiskFile* file, void* out, int32_t length)
{
    if (!file || !out || length < 1 || m_ownOffset <= 0)
        return false;
    if (!seekTo(file, m_ownOffset))
        return false;
    return file->Read(out, static_cast<std::size_t>(length)) == static_cast<std::size_t>(length);
}
