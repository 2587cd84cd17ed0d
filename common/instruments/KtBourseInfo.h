// The market table of one market class: description, instrument records and search maps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/instruments/KtStockPosMap.h"
#include "common/instruments/MarketRecord.h"
#include "common/instruments/StockUserInfo.h"

class CKtTrendFile;
struct NewStockPosition;

// Text and block-file record attached to an instrument from the block files.
struct StockInfoData {
    static constexpr int kRecordSize = 44;
    std::string text;
    uint8_t record[kRecordSize] = {};
};

// Search flags of FindPositionInTable and the lookups across tables.
constexpr int kFindByCode = 1;
constexpr int kFindByName = 2;
constexpr int kFindByPinyin = 4;
constexpr int kFindNoDefault = 0x10;

// Counts the changes to what a code search of the tables reads (the registry, the record arrays
// and the search maps), so a result found earlier can be kept until the next change.
uint64_t BourseChangeCount();
void NoteBourseChange();

// Tables are written and read on the UI thread only: a worker prepares a refill aside
// (StageBourseFromServer) and the UI thread swaps it in.
class CKtBourseInfo {
public:
    explicit CKtBourseInfo(uint16_t classWord = 0) : m_classWord(classWord) {}
    ~CKtBourseInfo();
    CKtBourseInfo(const CKtBourseInfo&) = delete;
    CKtBourseInfo& operator=(const CKtBourseInfo&) = delete;

    MarketRecord& record() { return m_record; }
    const MarketRecord& record() const { return m_record; }
    uint16_t classWord() const { return m_classWord; }
    void setClassWord(uint16_t word)
    {
        m_classWord = word;
        NoteBourseChange();
    }
    // For a table the program builds from a file of its own: that file's time with its year
    // (yyyy x 10^8 + MMDDhhmm) where the record's date may keep less; 0 until one was built.
    int64_t sourceFileStamp() const { return m_sourceFileStamp; }
    void setSourceFileStamp(int64_t stamp) { m_sourceFileStamp = stamp; }

    // Re-initialises the search maps and makes sure count records exist; false for count 0.
    bool PrepareStockArray(int count);
    // Appends zeroed records up to count; false when count is not larger.
    bool GrowStockArray(int count);
    // Grows as above, or deletes records from the end down to count.
    void SetStockCount(int count);
    StockUserInfo* GetStockAt(int index) const;
    int GetStockCount() const { return m_recordCount; }
    int RecordSize() const;
    bool hasRecordArray() const { return m_hasArray; }
    int arraySize() const { return static_cast<int>(m_records.size()); }

    int AddStockKeys(const std::string& code, const std::string& name, const std::string& pinyin,
                     int index);
    // Record index of a text in the code, name or pinyin map chosen by flags, or -1.
    int FindPositionInTable(const std::string& text, int flags) const;

    // First record with the key, else the last never-filled one (market word 0), else null.
    StockUserInfo* FindRecordByKey(const CodeInfo& key) const;
    // The same record taken out of the array.
    std::unique_ptr<StockUserInfo> TakeRecordByKey(const CodeInfo& key);

    void ClearBourse();
    void FreeKeyMaps();

    int SetStockInfoData(const std::string& code, const StockInfoData& data);
    const StockInfoData* GetStockInfoData(const std::string& code) const;

    // Links owned by the local data store.
    CKtTrendFile* trendFile() const { return m_trendFile; }
    void setTrendFile(CKtTrendFile* file) { m_trendFile = file; }
    std::unordered_map<std::string, NewStockPosition*>& positionMap() { return m_positions; }

    // Used by the refill: puts the rebuilt record array in place.
    void adoptRecords(std::vector<std::unique_ptr<StockUserInfo>> records);
    std::vector<std::unique_ptr<StockUserInfo>>& records()
    {
        NoteBourseChange();  // the caller may move records out
        return m_records;
    }
    const std::vector<std::unique_ptr<StockUserInfo>>& records() const { return m_records; }

    // A zeroed record of the table's kind (StockUserBlock for the sector-index table).
    std::unique_ptr<StockUserInfo> newRecord() const;

private:
    int findIndexOfKey(const CodeInfo& key) const;

    MarketRecord m_record;
    uint16_t m_classWord = 0;
    int64_t m_sourceFileStamp = 0;
    std::vector<std::unique_ptr<StockUserInfo>> m_records;
    bool m_hasArray = false;
    int32_t m_recordCount = 0;
    std::unordered_map<std::string, StockInfoData> m_info;
    CKtTrendFile* m_trendFile = nullptr;
    CKtStockPosMap m_codeMap;
    CKtStockPosMap m_nameMap;
    CKtStockPosMap m_pinyinMap;
    std::unordered_map<std::string, NewStockPosition*> m_positions;
};
