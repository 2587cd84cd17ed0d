// Helpers for small binary data records: masked field records, finance field slots, block
// code readers, mark-node chains on bars, a movable memory block and code-key comparisons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CodeInfo;
struct StockUserInfo;

constexpr int kMaskedFirstFields = 28;
constexpr int kMaskedSecondFields = 6;
constexpr int kMaskedThirdFields = 20;

// 4 x the number of set bits.
int MaskedFieldsSize(uint32_t mask);

// Reads the 8-byte key (into header when given) and the fields of both masks, 4 bytes each in
// bit order, into first[bit] and second[bit]. The position after the record, or null when a
// pointer is null or the record runs past end.
const uint8_t* UnpackMaskedQuote(const uint8_t* source, const uint8_t* end, uint32_t firstMask,
                                 uint32_t secondMask, uint32_t* first, uint32_t* second,
                                 CodeInfo* header);
// The headerless form: field 5 of a futures, forex or foreign-market instrument is an integer
// stored as a float; second-mask bit 4 is skipped, bits 6-25 fill third[0-19]. Bytes read, 0
// when a target is null, both masks are 0 or the record runs past size.
int ReadMaskedQuoteRecord(const uint8_t* source, size_t size, uint32_t* first, uint32_t* second,
                          const StockUserInfo* stock, uint32_t* third, uint32_t firstMask,
                          uint32_t secondMask);

// Position of a finance field identifier in the finance value array, or -1.
int FinanceFieldSlot(int fieldId);

// A movable memory block, freed when a new one is asked for and when destroyed.
class GlobalBuffer {
public:
    // A zero-filled block of size bytes in place of the old one; false when it can't be made.
    bool Allocate(size_t size);
    void Free() { m_data.reset(); m_size = 0; }
    uint8_t* data() const { return m_data.get(); }
    size_t size() const { return m_size; }

private:
    std::unique_ptr<uint8_t[]> m_data;
    size_t m_size = 0;
};

// The 8-byte keys of Block/<name>.blk copied into buffer; their count, 0 on any failure.
int ReadBlockCodes(GlobalBuffer& buffer, const std::string& name);
// The instruments of a block appended to stocks (may be null); their count. The old form 165
// is rewritten as 888 first. Codes the instrument table doesn't know are skipped, never
// replaced by another instrument, and stay in the file.
int LoadBlockStocks(std::vector<StockUserInfo*>* stocks, const std::string& name);

// A node of a mark list; the head's own value is not an element. value holds a number or the
// address of the record hung on the node (an ex-rights event).
struct DataListNode {
    intptr_t value = 0;
    std::unique_ptr<DataListNode> next;

    DataListNode() = default;
    ~DataListNode();
    DataListNode(const DataListNode&) = delete;
    DataListNode& operator=(const DataListNode&) = delete;

    // Index 0: the node after the head; null when the chain is shorter.
    DataListNode* GetAt(int index);
};

using DataMarkLists = std::vector<std::unique_ptr<DataListNode>>;

// The element slots of a bar's mark list (GetAt): the sequence number, the ex-rights event, the
// pick's date and the trade record (the one slot a new list lacks).
inline constexpr int kSequenceMarkSlot = 0;
inline constexpr int kExRightsMarkSlot = 1;
inline constexpr int kPickMarkSlot = 2;
inline constexpr int kTradeMarkSlot = 3;

// count zeroed nodes after node, in place of what followed it.
void AppendDataListNodes(DataListNode* node, int count);
// A new head with three zeroed nodes after it, kept by lists.
DataListNode* NewDataMarkList(DataMarkLists& lists);
void FreeDataMarkLists(DataMarkLists& lists);

// Byte comparison of an 8-byte key with the 8 bytes at byte 4 of a record.
int CompareCodeKey(const uint8_t* key, const uint8_t* record);
int CompareCodeKeyOrNull(const uint8_t* key, const uint8_t* record);
