// A stock's entry in a trend cache file: where its record and its data block lie.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "data/store/KtDisk.h"

class CMemDiskFile;

namespace plat {
class RecordReader;
class RecordWriter;
}

// Bytes of the stored records and of the data block's head.
constexpr int kPositionRecordSize = 16;
constexpr int kPositionBodySize = 288;
constexpr int kPositionExSize = 310;
constexpr int kPositionDataHeadSize = 432;

// The 16-byte position record: 4 spare bytes (written 0), own offset, data offset, data length.
struct NewStockPositionBase {
    int32_t m_ownOffset = 0;   // where the record is stored; 0 = not yet
    int32_t m_dataOffset = 0;  // where the data block lies; 0 = none yet
    int32_t m_dataLength = 0;  // valid bytes of the data block
    // In memory only: bytes the data block has room for (0 = not known). A write never passes it.
    int32_t m_reserved = 0;

    NewStockPositionBase() = default;
    virtual ~NewStockPositionBase() = default;
    NewStockPositionBase(const NewStockPositionBase&) = default;
    NewStockPositionBase& operator=(const NewStockPositionBase&) = default;

    // Writes the record at its own offset; one not yet stored is refused with mustExist, else
    // stored at the current position (the end of the file with seekToEnd), which becomes its own
    // offset.
    virtual bool WriteRecord(CMemDiskFile* file, bool mustExist, bool seekToEnd);
    // Reads the record at the file's current position; false when it is not all there.
    virtual bool ReadRecord(CMemDiskFile* file);

    void Clear();
    // Stores the stock's data block: length valid bytes of data. The first write appends a block
    // of reserve bytes (data, then zeros); later writes stay inside the block, and a write longer
    // than the head leaves the head alone.
    bool WriteData(CMemDiskFile* file, std::span<const uint8_t> data, int32_t length, int32_t reserve);
    // The data block into buffer (false, buffer empty, when there is none or it is not all
    // there), then the stored record's first recordLength bytes into record when given.
    bool ReadData(CMemDiskFile* file, CKtDisk::CHqDataBuffer& buffer, void* record, int32_t recordLength);
    // Writes bytes into the stored extended record's body.
    bool WriteBody(CMemDiskFile* file, std::span<const uint8_t> data, int32_t bodyOffset);
    // The stored record's first length bytes, position record first.
    bool ReadStored(CMemDiskFile* file, void* out, int32_t length);
    static int GetHeadSize() { return kPositionRecordSize; }

    // The 16-byte image.
    void writePosition(plat::RecordWriter& out) const;
    void readPosition(plat::RecordReader& in);

protected:
    virtual int imageSize() const { return kPositionRecordSize; }
    virtual void writeImage(plat::RecordWriter& out) const { writePosition(out); }
    virtual void readImage(plat::RecordReader& in) { readPosition(in); }
};

// The object kept per stock in a market table's position map.
struct NewStockPosition : NewStockPositionBase {};

// The 310-byte record of an index entry: position record, snapshot body, two carried words.
struct NewStockPositionEx : NewStockPositionBase {
    std::array<uint8_t, kPositionBodySize> body = {};
    int32_t tailWord = 0;
    int16_t tailShort = 0;

protected:
    int imageSize() const override { return kPositionExSize; }
    void writeImage(plat::RecordWriter& out) const override;
    void readImage(plat::RecordReader& in) override;
};

static_assert(kPositionRecordSize == 4 + 3 * 4);
static_assert(kPositionExSize == kPositionRecordSize + kPositionBodySize + 4 + 2);
