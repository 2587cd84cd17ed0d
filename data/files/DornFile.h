// Import source of Dorn's ".dad" day-data files: indexes the stock blocks and hands out day bars.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/instruments/CodeInfo.h"
#include "data/store/DataManagerBase.h"

constexpr int32_t kDayBlockMarker = -1;
constexpr int16_t kDornHeadSize = 32;
constexpr int16_t kDornRecordSize = 36;
constexpr int kRecordExchangeSize = 30;  // the 30-byte records GetRecords hands out

// Where a stock's block lies. The length is 32-bit: a block over 32,767 bytes is common.
struct DornNewStockPosition {
    int64_t offset = 0;
    int32_t length = 0;  // bytes of records after the head
    uint16_t market = 0; // the market word the block head gives
};

class CDornFile : public CDataManagerBase {
public:
    CDornFile() = default;
    ~CDornFile() override;

    // Opens the file (its extension must match, in any case) and indexes its blocks; an empty
    // path only clears the index (true).
    bool OpenSource(const std::string& path, const std::atomic<int32_t>* runFlag) override;
    // The request's code as day bars; prices times the unit (1 when 0 or less). Null when the
    // code has no block. Amounts are integers for an index and floats otherwise, as the market
    // tables know the instrument (a stock when they do not), whatever market word the request has.
    const std::vector<StockDay>* GetDayBars(const uint8_t* request, int length, int priceUnit) override;
    // The code's records as 30-byte exchange records; null when unknown.
    virtual const std::vector<uint8_t>* GetRecords(const CodeInfo& code);
    // The bytes of the code's records; null when unknown or empty.
    virtual const std::vector<uint8_t>* ReadStockBlock(const CodeInfo& code);
    // The code of the block head at offset; false for another market or a short head.
    virtual bool ReadBlockCode(int64_t offset, CodeInfo& code);
    // The data length of the block at offset, which moves to the next block; 0 when no block
    // starts there.
    virtual int32_t MeasureBlock(int64_t& offset);

    // The first block's offset, 0 included; -1 when there is none.
    int64_t FindFirstBlock() const;
    bool IsWholeBlock(int64_t offset, int32_t length) const;
    void BuildIndex(const std::atomic<int32_t>* runFlag);

    int16_t headSize() const { return m_headSize; }
    int16_t recordSize() const { return m_recordSize; }
    std::size_t indexCount() const { return m_index.size(); }
    bool isOpen() const { return m_file != nullptr; }

protected:
    virtual const char* Extension() const { return ".dad"; }
    virtual bool CheckHeader() const { return true; }
    virtual void SetRecordSizes();

    // Little-endian reads inside the file's bytes; false past its end.
    bool WordAt(int64_t at, int32_t& value) const;
    const uint8_t* BytesAt(int64_t at, int64_t count) const;
    int64_t FileLength() const;
    const DornNewStockPosition* Find(const CodeInfo& code) const;
    static std::string KeyOf(const CodeInfo& code);

    int16_t m_headSize = kDornHeadSize;
    int16_t m_recordSize = kDornRecordSize;

private:
    // The open file's bytes, read whole on opening; null when nothing is open.
    std::unique_ptr<std::vector<uint8_t>> m_file;
    std::string m_fileName;
    std::unordered_map<std::string, DornNewStockPosition> m_index;
};

// A price or count read as a float, cut toward zero to int32 (NaN gives 0, the ends saturate).
int32_t CutToInt32(double value);
