#include "common/instruments/HKStaticData.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

struct IndexEntry {
    int32_t offset = 0;
    int32_t length = 0;
};

struct HKStaticTable {
    std::string file;  // the whole file, read once
    std::unordered_map<std::string, IndexEntry> index;
    std::unordered_map<std::string, int32_t> hands;
    std::vector<uint8_t> record;
    bool loaded = false;
};

std::unique_ptr<HKStaticTable>& table()
{
    static std::unique_ptr<HKStaticTable> t;
    return t;
}

HKStaticTable* loaded()
{
    auto& t = table();
    if (!t) t = std::make_unique<HKStaticTable>();
    if (t->loaded) return t.get();
    t->loaded = true;
    std::string bytes;
    if (!plat::readFile(GetUserDataPath(kFolderSetting) + kHKStaticFileName, bytes)) return t.get();
    plat::RecordReader in(bytes);
    int32_t magic = 0, date = 0, spare = 0, count = 0;
    if (!in.i32(magic) || magic != kHKStaticMagic || !in.i32(date) || !in.i32(spare) ||
        !in.i32(count) || count < 0)
        return t.get();  // a bad header loads nothing
    // A cut index gives the whole entries it still holds.
    const size_t present = (bytes.size() - kHKStaticHeader) / kHKStaticIndexEntry;
    if (size_t(count) > present) {
        WriteRunLog("Hong Kong static file cut short: " + std::to_string(present) + " of " +
                    std::to_string(count) + " index entries");
        count = int32_t(present);
    }
    for (int32_t i = 0; i < count; ++i) {
        uint8_t key[CodeInfo::kImageSize];
        IndexEntry e;
        in.bytes(key, sizeof key);
        in.i32(e.offset);
        in.i32(e.length);
        const std::string code = CodeInfo::fromBytes(key).codeText();
        t->index.emplace(code, e);
    }
    t->file = std::move(bytes);
    return t.get();
}

} // namespace

const uint8_t* GetHKStaticRecord(const CodeInfo* key, int* length)
{
    if (!key) return nullptr;
    HKStaticTable* t = loaded();
    const auto it = t->index.find(key->codeText());
    if (it == t->index.end()) return nullptr;
    const IndexEntry e = it->second;
    if (e.offset < 0 || e.length <= 0 || size_t(e.offset) + size_t(e.length) > t->file.size())
        return nullptr;
    t->record.assign(t->file.begin() + e.offset, t->file.begin() + e.offset + e.length);
    if (e.length >= kHKStaticHandOffset + 4) {
        int32_t hand;
        plat::RecordReader r(t->record.data() + kHKStaticHandOffset, 4);
        r.i32(hand);
        t->hands[key->codeText()] = hand;
    }
    if (length) *length = e.length;
    return t->record.data();
}

int SetHKStaticEntry(const CodeInfo* key, int32_t hand)
{
    if (!key) return 0;
    auto& t = table();
    if (!t) t = std::make_unique<HKStaticTable>();
    t->hands[key->codeText()] = hand;
    return 1;
}

int32_t GetHKHandSize(const CodeInfo* key)
{
    if (!key) return 1;
    if (auto& t = table(); t) {
        const auto it = t->hands.find(key->codeText());
        if (it != t->hands.end() && it->second > 0) return it->second;
    }
    int length = 0;
    const uint8_t* rec = GetHKStaticRecord(key, &length);
    if (rec && length >= kHKStaticHandOffset + 4) {
        int32_t hand;
        plat::RecordReader r(rec + kHKStaticHandOffset, 4);
        r.i32(hand);
        if (hand > 0) return hand;
    }
    return 1;
}

void ReleaseHKStatic() { table().reset(); }
