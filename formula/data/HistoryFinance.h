// The history finance records of the finance-data folder as the engine reads them: one file of
// 486-byte reports per code, ordered by report date, and a block's average of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formula {

inline constexpr int kHistoryRecordSize = 486;
inline constexpr int kHistoryDateAt = 6;  // int32 report date
inline constexpr int kHistoryItemsAt = 14; // 59 pairs of floats
inline constexpr int kHistoryItemCount = 59;
inline constexpr const char* kFinanceDataFolder = "FinancialData/";
// A history file holds a few reports a year; anything far larger is not one.
inline constexpr std::uint64_t kHistoryFileMaxBytes = 64u << 20;

// Key types of a binary search.
enum class SearchKey { Int32, UInt32 };
// An ordered array of records searched by a key inside each record.
struct BinarySearchDescriptor {
    const std::uint8_t* base = nullptr;
    std::size_t elementSize = 0;
    std::size_t keyOffset = 0;
    SearchKey keyType = SearchKey::Int32;
    int first = 0;
    int last = -1;
};
// The index of the element whose key equals the key, or -1.
int BinarySearch(const BinarySearchDescriptor& d, std::int64_t key);

// The item number of an item name: "1".."59" (no names are defined beyond their numbers); 0 for
// any other text.
int HistoryItemNumber(const std::string& name);

// The buffer of history records a data source keeps, with the code or block name it holds.
class HistoryFinanceBuffer {
public:
    // The records of FinancialData/<code>.dat (the code must be a safe file name); false, and
    // the buffer emptied, when the file cannot be read.
    bool LoadCode(const std::string& code);
    // The average of the records of every code of the block whose report dates lie between
    // the dates (inclusive), per report date; false when the block cannot be read.
    bool LoadBlock(const std::string& block, std::int32_t startDate, std::int32_t endDate);
    void Clear();

    const std::string& Key() const { return m_key; }
    int Count() const { return int(m_bytes.size() / kHistoryRecordSize); }
    std::size_t SizeInBytes() const { return m_bytes.size(); }
    std::int32_t DateAt(int index) const;
    // The first float of item 1-59 of the record; 0 outside.
    float ItemAt(int index, int item) const;
    // The record whose report date equals the date, or -1.
    int FindDate(std::int32_t date) const;

private:
    std::vector<std::uint8_t> m_bytes;
    std::string m_key;
};

// The whole records of the history file of one code; false when it cannot be read.
bool ReadHistoryRecords(const std::string& code, std::vector<std::uint8_t>& bytes);

} // namespace formula
