#include "common/DataRecordHelpers.h"

#include "common/RunLog.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/Path.h"

#include <bit>
#include <cstring>
#include <new>

namespace {

std::string trimmed(const std::string& s)
{
    const char* ws = " \t\r\n\v\f";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool readBlockBytes(const std::string& name, std::string& path, std::string& bytes)
{
    const std::string n = trimmed(name);
    if (n.empty() || !plat::isSafeFileName(n + ".blk")) return false;
    path = BlockFilePath(n);
    return plat::readFile(path, bytes);
}

} // namespace

int MaskedFieldsSize(uint32_t mask) { return 4 * std::popcount(mask); }

const uint8_t* UnpackMaskedQuote(const uint8_t* source, const uint8_t* end, uint32_t firstMask,
                                 uint32_t secondMask, uint32_t* first, uint32_t* second,
                                 CodeInfo* header)
{
    if (!source || !end || !first || !second) return nullptr;
    const std::ptrdiff_t need = CodeInfo::kImageSize + MaskedFieldsSize(firstMask & 0x0FFFFFFF) +
                                MaskedFieldsSize(secondMask & 0x3F);
    if (end - source < need) return nullptr;
    if (header) *header = CodeInfo::fromBytes(source);
    const uint8_t* p = source + CodeInfo::kImageSize;
    for (int bit = 0; bit < kMaskedFirstFields; ++bit)
        if (firstMask & (1u << bit)) { std::memcpy(&first[bit], p, 4); p += 4; }
    for (int bit = 0; bit < kMaskedSecondFields; ++bit)
        if (secondMask & (1u << bit)) { std::memcpy(&second[bit], p, 4); p += 4; }
    return p;
}

int ReadMaskedQuoteRecord(const uint8_t* source, size_t size, uint32_t* first, uint32_t* second,
                          const StockUserInfo* stock, uint32_t* third, uint32_t firstMask,
                          uint32_t secondMask)
{
    if (!source || !first || !second || !third) return 0;
    if (firstMask == 0 && secondMask == 0) return 0;
    const size_t need = size_t(MaskedFieldsSize(firstMask & 0x0FFFFFFF)) +
                        size_t(MaskedFieldsSize(secondMask & 0x03FFFFFF));
    if (size < need) return 0;
    const unsigned category = stock ? (stock->key.market & 0xF000) : 0;
    const bool integerField5 = category == 0x8000 || category == 0x4000 || category == 0x5000;
    const uint8_t* p = source;
    for (int bit = 0; bit < kMaskedFirstFields; ++bit) {
        if (!(firstMask & (1u << bit))) continue;
        if (bit == 5 && integerField5) {
            const float f = static_cast<float>(static_cast<int32_t>(le32(p)));
            std::memcpy(&first[bit], &f, 4);
        } else {
            std::memcpy(&first[bit], p, 4);
        }
        p += 4;
    }
    for (int bit = 0; bit < 26; ++bit) {
        if (!(secondMask & (1u << bit))) continue;
        if (bit <= 3 || bit == 5)
            std::memcpy(&second[bit], p, 4);
        else if (bit >= 6)
            std::memcpy(&third[bit - 6], p, 4);
        p += 4;
    }
    return static_cast<int>(p - source);
}

int FinanceFieldSlot(int id)
{
    switch (id) {
    case 10048: return 0;
    case 10053: return 1;
    case 10054: return 2;
    case 10049: return 3;
    case 10051: return 4;
    case 10067: return 5;
    case 10055: case 10061: case 10102: return 6;
    case 10062: case 10103: return 7;
    case 10056: case 10063: case 10112: return 16;
    case 10064: case 10113: return 17;
    case 10126: case 10127: return 27;
    default: break;
    }
    if (id >= 10104 && id <= 10111) return 8 + (id - 10104);
    if (id >= 10114 && id <= 10121) return 18 + (id - 10114);
    return -1;
}

bool GlobalBuffer::Allocate(size_t size)
{
    Free();
    if (size == 0) return false;
    m_data.reset(new (std::nothrow) uint8_t[size]());
    if (!m_data) return false;
    m_size = size;
    return true;
}

int ReadBlockCodes(GlobalBuffer& buffer, const std::string& name)
{
    std::string path, bytes;
    if (!readBlockBytes(name, path, bytes)) return 0;
    if (bytes.size() <= 4) return 0;
    if (le32(reinterpret_cast<const uint8_t*>(bytes.data())) != uint32_t(kBlockFileMagic)) return 0;
    const size_t count = (bytes.size() - 4) / CodeInfo::kImageSize;
    if (count < 1) return 0;
    if (!buffer.Allocate(count * CodeInfo::kImageSize)) return 0;
    std::memcpy(buffer.data(), bytes.data() + 4, count * CodeInfo::kImageSize);
    return static_cast<int>(count);
}

int LoadBlockStocks(std::vector<StockUserInfo*>* stocks, const std::string& name)
{
    std::string path, bytes;
    if (!readBlockBytes(name, path, bytes) || bytes.size() < 4) return 0;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    if (le32(b) != uint32_t(kBlockFileMagic)) {
        if ((b[0] | b[1] << 8) != kBlockFileMagicOld) return 0;
        std::vector<CodeInfo> entries;
        for (size_t at = 4; at + kBlockOldRecordSize <= bytes.size(); at += kBlockOldRecordSize) {
            const CodeInfo byCode(0, std::string_view(bytes.data() + at + 2, CodeInfo::kCodeLength));
            const StockUserInfo* stock = FindStockByCodeInfo(&byCode, false);
            entries.push_back(stock ? stock->key : byCode);  // an unknown code keeps its text
        }
        if (!plat::writeFileAtomic(path, BlockImageOf(entries))) {
            WriteRunLog("block file not rewritten: " + path);
            return 0;
        }
        if (!plat::readFile(path, bytes)) return 0;
    }
    int count = 0;
    for (const CodeInfo& key : BlockEntriesOf(bytes)) {
        StockUserInfo* stock = FindStockByCodeInfo(&key, false);
        if (!stock) continue;
        if (stocks) stocks->push_back(stock);
        ++count;
    }
    return count;
}

DataListNode::~DataListNode()
{
    // Unlinks the chain node by node, so a long chain never recurses deeply.
    std::unique_ptr<DataListNode> rest = std::move(next);
    while (rest) rest = std::move(rest->next);
}

DataListNode* DataListNode::GetAt(int index)
{
    if (index < 0) return nullptr;
    DataListNode* n = next.get();
    for (int i = 0; n && i < index; ++i) n = n->next.get();
    return n;
}

void AppendDataListNodes(DataListNode* node, int count)
{
    if (!node) return;
    node->next.reset();
    for (int i = 0; i < count; ++i) {
        node->next = std::make_unique<DataListNode>();
        node = node->next.get();
    }
}

DataListNode* NewDataMarkList(DataMarkLists& lists)
{
    lists.push_back(std::make_unique<DataListNode>());
    DataListNode* head = lists.back().get();
    AppendDataListNodes(head, 3);
    return head;
}

void FreeDataMarkLists(DataMarkLists& lists) { lists.clear(); }

int CompareCodeKey(const uint8_t* key, const uint8_t* record)
{
    return std::memcmp(key, record + 4, CodeInfo::kImageSize);
}

int CompareCodeKeyOrNull(const uint8_t* key, const uint8_t* record)
{
    return record ? CompareCodeKey(key, record) : 0;
}
