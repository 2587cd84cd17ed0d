#include "data/files/KtBaseFile.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "common/RunLog.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"

namespace {

constexpr double kMapSlack = 0.2;

int64_t indexEnd(int count)
{
    return kTrendHeaderSize + static_cast<int64_t>(count) * kTrendIndexEntrySize;
}

} // namespace

void TrendFileHeader::write(uint8_t* image) const
{
    plat::RecordWriter out(kTrendHeaderSize);
    out.i32(magic);
    out.i32(date);
    out.i32(fixedWord);
    out.i32(count);
    std::copy(out.data().begin(), out.data().end(), image);
}

void TrendFileHeader::read(const uint8_t* image)
{
    plat::RecordReader in(image, kTrendHeaderSize);
    in.i32(magic);
    in.i32(date);
    in.i32(fixedWord);
    in.i32(count);
}

CKtBaseFile::~CKtBaseFile()
{
    CloseFile();
}

void CKtBaseFile::CloseFile()
{
    ForgetFoundPositions();
    if (m_file)
        m_file->Close();
    m_file.reset();
}

CMemDiskFile* CKtBaseFile::GetOpenFile() const
{
    return m_file && m_file->IsOpen() ? m_file.get() : nullptr;
}

bool CKtBaseFile::OpenFile(const std::string& path, bool truncate)
{
    const auto ready = [this] { return m_file && m_positions && !m_positions->empty(); };
    if (GetOpenFile())
        return ready();
    if (!m_file) {
        auto file = std::make_unique<CMemDiskFile>();
        // The day's trend cache, wiped at every start and filled again from the server.
        file->MarkAsCache();
        bool ok;
        if (!plat::pathExists(path)) {
            ok = file->Open(path, true);
        } else {
            ok = file->Open(path, false);
            if (ok && truncate)
                file->SetLength(0);
        }
        if (ok)
            m_file = std::move(file);
    }
    return ready();
}

int CKtBaseFile::CompareHeader(const TrendFileHeader* a, const TrendFileHeader* b) const
{
    if (!a || !b)
        return 1;
    const bool same = a->magic == b->magic && a->date == b->date && a->fixedWord == b->fixedWord &&
                      a->count == b->count;
    return same ? 0 : 1;
}

bool CKtBaseFile::WriteHeader(const TrendFileHeader& header)
{
    CMemDiskFile* file = GetOpenFile();
    if (!file || file->Seek(0) != 0)
        return false;
    uint8_t image[kTrendHeaderSize];
    header.write(image);
    return file->Write(image, sizeof image);
}

bool CKtBaseFile::ReadHeader(TrendFileHeader& out)
{
    CMemDiskFile* file = GetOpenFile();
    if (!file || file->Seek(0) != 0)
        return false;
    uint8_t image[kTrendHeaderSize];
    if (file->Read(image, sizeof image) != sizeof image)
        return false;
    out.read(image);
    return true;
}

int CKtBaseFile::InitIndex(TrendFileHeader* header, const std::vector<StockUserInfo*>& stocks, bool rebuild)
{
    CMemDiskFile* file = GetOpenFile();
    if (!file || !header || !m_positions)
        return 0;
    // At most 10,000 entries; the limit is applied before the comparison so a large table
    // keeps its file from one start to the next.
    header->count = static_cast<int32_t>(std::min<std::size_t>(stocks.size(), kTrendMaxEntries));
    bool writing = true;
    int count = header->count;
    const std::size_t reserve = static_cast<std::size_t>(indexEnd(count));

    if (file->GetLength() > kTrendHeaderSize) {
        TrendFileHeader stored;
        if (!ReadHeader(stored))
            return -1;
        // A stored index is taken only when all of it is there.
        if (!rebuild && CompareHeader(&stored, header) == 0 && file->GetLength() >= indexEnd(stored.count) &&
            StoredKeysAre(stored.count, stocks)) {
            count = stored.count;
            writing = false;
        } else {
            const std::string path = file->GetFilePath();
            file->Close();
            if (!file->Open(path, true)) {
                m_file.reset();
                return 0;
            }
            file->ReserveImage(reserve);
        }
    } else {
        file->ReserveImage(reserve);
    }
    if (count <= 0)
        return 0;
    if (m_positions->empty())
        m_positions->rehash(static_cast<std::size_t>(count * kMapSlack + count));
    if (writing && !WriteHeader(*header))
        return -1;
    if (file->Seek(kTrendHeaderSize) != kTrendHeaderSize)
        return -1;
    return readOrWriteIndex(count, writing, stocks);
}

// A day's list that swapped codes keeps its count and date; the index stored for the old list
// would give its new codes no place, and their pushes would be dropped. Lookups go by code, so
// the same codes in another order keep the day's cache.
bool CKtBaseFile::StoredKeysAre(int count, const std::vector<StockUserInfo*>& stocks)
{
    CMemDiskFile* file = GetOpenFile();
    if (!file || count < 0 || static_cast<std::size_t>(count) > stocks.size())
        return false;
    std::unordered_set<std::string> stored;
    stored.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        char image[CodeInfo::kImageSize] = {};
        if (file->Seek(indexEnd(i)) != indexEnd(i) || file->Read(image, sizeof image) != sizeof image)
            return false;
        stored.emplace(image, sizeof image);
    }
    for (int i = 0; i < count; ++i) {
        uint8_t wanted[CodeInfo::kImageSize] = {};
        CodeInfo key;
        if (stocks[i])
            key = stocks[i]->key;
        key.toBytes(wanted);
        if (!stored.count(std::string(reinterpret_cast<const char*>(wanted), sizeof wanted)))
            return false;
    }
    return true;
}

int CKtBaseFile::readOrWriteIndex(int count, bool writing, const std::vector<StockUserInfo*>& stocks)
{
    CMemDiskFile* file = m_file.get();
    std::vector<NewStockPosition*> loaded;
    ForgetFoundPositions();
    if (writing) {
        // A rebuilt file has none of the old places: an entry left over from a code that is
        // gone must not write into what now belongs to another stock.
        for (auto& [code, position] : *m_positions)
            if (position)
                position->Clear();
    }
    for (int i = 0; i < count; ++i) {
        const int64_t entryOffset = indexEnd(i);
        uint8_t keyImage[CodeInfo::kImageSize] = {};
        CodeInfo key;
        if (writing) {
            if (stocks[i])
                key = stocks[i]->key;
            key.toBytes(keyImage);
            if (!file->Write(keyImage, sizeof keyImage))
                return -1;
        } else {
            if (file->Read(keyImage, sizeof keyImage) != sizeof keyImage)
                return -1;
            key = CodeInfo::fromBytes(keyImage);
        }
        const std::string text = CodeInfo::GetCodeText(&key);
        NewStockPosition*& slot = (*m_positions)[text];
        if (!slot) {
            m_ownedPositions.push_back(std::make_unique<NewStockPosition>());
            slot = m_ownedPositions.back().get();
        }
        NewStockPositionEx ex;
        if (writing) {
            if (!ex.WriteRecord(file, false, false))
                return -1;
        } else {
            if (!ex.ReadRecord(file))
                return -1;
            // The entry's place is known: a damaged stored offset cannot send writes elsewhere.
            ex.m_ownOffset = static_cast<int32_t>(entryOffset + CodeInfo::kImageSize);
            loaded.push_back(slot);
        }
        slot->m_ownOffset = ex.m_ownOffset;
        slot->m_dataOffset = ex.m_dataOffset;
        slot->m_dataLength = ex.m_dataLength;
        slot->m_reserved = 0;
    }
    if (!writing)
        checkLoadedBlocks(loaded);
    return 1;
}

// Blocks lie one after the other behind the index, each up to the next one (the last up to the
// end of the file): that is each block's room. A block outside the data area, overlapping
// another or holding more than its room is dropped, so the next write makes a fresh one.
void CKtBaseFile::checkLoadedBlocks(std::vector<NewStockPosition*>& loaded)
{
    const int64_t fileEnd = m_file->GetLength();
    int64_t dataStart = 0;
    for (NewStockPosition* p : loaded)
        dataStart = std::max<int64_t>(dataStart, p->m_ownOffset + kPositionExSize);
    std::vector<NewStockPosition*> blocks;
    for (NewStockPosition* p : loaded) {
        if (p->m_dataOffset == 0 && p->m_dataLength == 0)
            continue;
        if (p->m_dataOffset < dataStart || p->m_dataOffset >= fileEnd || p->m_dataLength < 0) {
            p->m_dataOffset = 0;
            p->m_dataLength = 0;
            continue;
        }
        blocks.push_back(p);
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const NewStockPosition* a, const NewStockPosition* b) { return a->m_dataOffset < b->m_dataOffset; });
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        NewStockPosition* p = blocks[i];
        const bool shared = (i > 0 && blocks[i - 1]->m_dataOffset == p->m_dataOffset) ||
                            (i + 1 < blocks.size() && blocks[i + 1]->m_dataOffset == p->m_dataOffset);
        const int64_t next = i + 1 < blocks.size() ? blocks[i + 1]->m_dataOffset : fileEnd;
        const int64_t room = next - p->m_dataOffset;
        if (shared || p->m_dataLength > room) {
            p->m_dataOffset = 0;
            p->m_dataLength = 0;
            continue;
        }
        p->m_reserved = static_cast<int32_t>(room);
    }
}

const CKtDisk::CHqDataBuffer* CKtBaseFile::ReadIndexTable(int* count)
{
    if (count)
        *count = 0;
    m_indexTable.clear();
    CMemDiskFile* file = GetOpenFile();
    if (!file || file->GetLength() <= kTrendHeaderSize)
        return nullptr;
    TrendFileHeader header;
    if (!ReadHeader(header) || header.magic != kTrendFileMagic)
        return nullptr;
    // The count comes from the file: it must fit the limit; a file cut short gives the whole
    // entries it still holds, and says so in the run log.
    if (header.count <= 0 || header.count > kTrendMaxEntries)
        return nullptr;
    const int64_t present = (file->GetLength() - kTrendHeaderSize) / kTrendIndexEntrySize;
    int entries = header.count;
    if (entries > present) {
        entries = static_cast<int>(present);
        WriteRunLog("trend cache cut short: " + file->GetFilePath() + " holds " + std::to_string(entries) +
                    " of " + std::to_string(header.count) + " index entries");
        if (entries <= 0)
            return nullptr;
    }
    m_indexTable.resize(static_cast<std::size_t>(entries) * kTrendIndexEntrySize);
    if (file->Read(m_indexTable.data(), m_indexTable.size()) != m_indexTable.size()) {
        m_indexTable.clear();
        return nullptr;
    }
    if (count)
        *count = entries;
    return &m_indexTable;
}

NewStockPosition* CKtBaseFile::SearchPosition(const CodeInfo* code, FoundPosition* found) const
{
    // No default record: an unknown code must not reach another instrument's entry.
    const StockUserInfo* record = FindStockByCodeInfo(code, false);
    if (!record)
        return nullptr;
    const auto it = m_positions->find(CodeInfo::GetCodeText(&record->key));
    if (it == m_positions->end())
        return nullptr;
    found->record = record;
    found->recordKey = record->key;
    found->position = it->second;
    return it->second;
}

void CKtBaseFile::ForgetFoundPositions() const
{
    m_found.clear();
    m_foundIn = nullptr;
}

NewStockPosition* CKtBaseFile::FindPosition(const CodeInfo* code) const
{
    if (!m_positions || !code)
        return nullptr;
    if (m_foundAtChange != BourseChangeCount() || m_foundIn != m_positions || m_foundInSize != m_positions->size()) {
        m_found.clear();
        m_foundAtChange = BourseChangeCount();
        m_foundIn = m_positions;
        m_foundInSize = m_positions->size();
    }
    uint64_t word = code->market;
    for (int i = 0; i < CodeInfo::kCodeLength; ++i)
        word |= uint64_t(uint8_t(code->code[i])) << (16 + 8 * i);
    // The record found is looked at again: its key may have been written over in place.
    if (const auto it = m_found.find(word); it != m_found.end() && it->second.record->key == it->second.recordKey)
        return it->second.position;
    FoundPosition found;
    NewStockPosition* position = SearchPosition(code, &found);
    // Only codes that find an entry are kept: unknown codes from a line cannot grow the memo.
    if (position) {
        if (m_found.size() >= 2 * m_positions->size() + 64)
            m_found.clear();
        m_found[word] = found;
    }
    return position;
}

bool CKtBaseFile::WriteStockData(const CodeInfo* code, std::span<const uint8_t> data, int32_t length,
                                 int32_t reserve)
{
    CMemDiskFile* file = GetOpenFile();
    if (!file || data.empty() || length <= 0)
        return false;
    NewStockPosition* p = FindPosition(code);
    return p && p->WriteData(file, data, length, reserve);
}

bool CKtBaseFile::ReadStockData(const CodeInfo* code, CKtDisk::CHqDataBuffer& buffer, void* record,
                                int32_t recordLength)
{
    buffer.clear();
    CMemDiskFile* file = GetOpenFile();
    if (!file)
        return false;
    NewStockPosition* p = FindPosition(code);
    return p && p->ReadData(file, buffer, record, recordLength);
}

bool CKtBaseFile::WriteStockBody(const CodeInfo* code, std::span<const uint8_t> data, int32_t bodyOffset)
{
    CMemDiskFile* file = GetOpenFile();
    if (!file || data.empty() || bodyOffset < 0)
        return false;
    NewStockPosition* p = FindPosition(code);
    return p && p->WriteBody(file, data, bodyOffset);
}

bool CKtBaseFile::ReadStockRecord(const CodeInfo* code, void* out, int32_t length)
{
    CMemDiskFile* file = GetOpenFile();
    if (!file || !out || length <= 0)
        return false;
    NewStockPosition* p = FindPosition(code);
    return p && p->ReadStored(file, out, length);
}
