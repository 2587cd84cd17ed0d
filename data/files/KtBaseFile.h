// A market's trend cache file: the index of its stocks and their snapshot and data blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/instruments/CodeInfo.h"
#include "data/files/MemDiskFile.h"
#include "data/files/NewStockPosition.h"

struct StockUserInfo;

constexpr int32_t kTrendFileMagic = 12344321;
constexpr int32_t kTrendFileFixedWord = 4000;
constexpr int kTrendHeaderSize = 16;
constexpr int kTrendIndexEntrySize = 318;
constexpr int kTrendMaxEntries = 10000;
static_assert(kTrendIndexEntrySize == 8 + kPositionExSize);

// The 16-byte head of the file.
struct TrendFileHeader {
    int32_t magic = kTrendFileMagic;
    int32_t date = 0;  // the market's trading date, YYYYMMDD
    int32_t fixedWord = kTrendFileFixedWord;
    int32_t count = 0;  // index entries

    void write(uint8_t* image) const;
    void read(const uint8_t* image);
};

// Code text to the stock's position; the market table owns the map, the file its objects.
using TrendPositionMap = std::unordered_map<std::string, NewStockPosition*>;

class CKtBaseFile {
public:
    CKtBaseFile() = default;
    virtual ~CKtBaseFile();
    CKtBaseFile(const CKtBaseFile&) = delete;
    CKtBaseFile& operator=(const CKtBaseFile&) = delete;

    virtual void CloseFile();
    // Validates the index against the prepared header (magic, date, 4000; the count is set from
    // the stocks) or rebuilds it, and fills the position map. 1 done, 0 refused, -1 file error.
    virtual int InitIndex(TrendFileHeader* header, const std::vector<StockUserInfo*>& stocks, bool rebuild);
    // 0 when both headers are equal; non-zero when they differ or either is missing.
    virtual int CompareHeader(const TrendFileHeader* a, const TrendFileHeader* b) const;
    virtual bool WriteHeader(const TrendFileHeader& header);
    virtual bool ReadHeader(TrendFileHeader& out);
    virtual bool WriteStockData(const CodeInfo* code, std::span<const uint8_t> data, int32_t length,
                                int32_t reserve);
    virtual bool ReadStockData(const CodeInfo* code, CKtDisk::CHqDataBuffer& buffer, void* record,
                               int32_t recordLength);
    virtual bool WriteStockBody(const CodeInfo* code, std::span<const uint8_t> data, int32_t bodyOffset);
    virtual bool ReadStockRecord(const CodeInfo* code, void* out, int32_t length);
    // The whole index (count × 318 bytes), or null.
    virtual const CKtDisk::CHqDataBuffer* ReadIndexTable(int* count);
    TrendPositionMap* GetPositionMap() const { return m_positions; }
    virtual bool IsReady() const = 0;

    bool OpenFile(const std::string& path, bool truncate);
    // The file object when it exists and is open.
    CMemDiskFile* GetOpenFile() const;
    // The position of an instrument of the stock table; null for a code the table lacks.
    NewStockPosition* FindPosition(const CodeInfo* code) const;

protected:
    std::unique_ptr<CMemDiskFile> m_file;
    TrendPositionMap* m_positions = nullptr;
    CKtDisk::CHqDataBuffer m_indexTable;
    // The position objects this file put into the map.
    std::vector<std::unique_ptr<NewStockPosition>> m_ownedPositions;

    // Drops what FindPosition keeps; for a change to the position map.
    void ForgetFoundPositions() const;

private:
    // A code's search through the tables; the record it found and that record's key.
    struct FoundPosition {
        const StockUserInfo* record = nullptr;
        CodeInfo recordKey;
        NewStockPosition* position = nullptr;
    };
    NewStockPosition* SearchPosition(const CodeInfo* code, FoundPosition* found) const;

    int readOrWriteIndex(int count, bool writing, const std::vector<StockUserInfo*>& stocks);
    bool StoredKeysAre(int count, const std::vector<StockUserInfo*>& stocks);
    void checkLoadedBlocks(std::vector<NewStockPosition*>& loaded);

    // Every pushed record finds its position: the search by text through the tables is done once
    // per code, then kept by the code's eight bytes until the tables or the positions change.
    mutable std::unordered_map<uint64_t, FoundPosition> m_found;
    mutable uint64_t m_foundAtChange = 0;
    mutable const TrendPositionMap* m_foundIn = nullptr;
    mutable std::size_t m_foundInSize = 0;
};
