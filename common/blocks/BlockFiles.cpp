#include "common/blocks/BlockFiles.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/DamagedFiles.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <algorithm>
#include <cstring>

namespace {

BlockFrameHooks& hooks()
{
    static BlockFrameHooks h;
    return h;
}

std::string trimmed(const std::string& s)
{
    const char* ws = " \t\r\n";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

bool equalNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int32_t le32(const std::string& b, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return static_cast<int32_t>(v);
}

uint16_t le16(const std::string& b, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

bool sameKey(const CodeInfo& a, const CodeInfo& b) { return a == b; }

// Code text of both, 6 characters, without regard to case.
bool sameCodeText(const CodeInfo& a, const CodeInfo& b)
{
    for (int i = 0; i < CodeInfo::kCodeLength; ++i)
        if (std::tolower(static_cast<unsigned char>(a.code[i])) !=
            std::tolower(static_cast<unsigned char>(b.code[i])))
            return false;
    return true;
}

bool containsKey(const std::vector<CodeInfo>& entries, const CodeInfo& key)
{
    for (const CodeInfo& e : entries)
        if (key.market == 0 ? sameCodeText(key, e) : sameKey(key, e)) return true;
    return false;
}

void attachInfo(StockUserInfo* stock, const StockInfoData& data)
{
    if (!stock) return;
    if (CKtBourseInfo* table = FindBourseOfMarket(stock->key.market))
        table->SetStockInfoData(stock->key.codeText(), data);
}

// Whether a block file's bytes are damaged: more than a new file's two bytes in no form a block
// file has (zeros, say), or the current form cut inside a record or with a code that is no text.
bool damagedBlockBytes(const std::string& bytes)
{
    if (bytes.size() <= 2) return false;
    if (bytes.size() >= 4 && le32(bytes, 0) == kBlockFileMagic) {
        if ((bytes.size() - 4) % CodeInfo::kImageSize) return true;
        for (size_t at = 4; at < bytes.size(); at += CodeInfo::kImageSize)
            if (!CodeInfo::IsCodeTextImage(reinterpret_cast<const uint8_t*>(bytes.data() + at))) return true;
        return false;
    }
    if (bytes.size() >= 4 && (le32(bytes, 0) == kBlockFileMagicInfo || equalNoCase(bytes.substr(0, 4), "SELF")))
        return false;
    return !(le16(bytes, 0) == kBlockFileMagicOld || le16(bytes, 0) == kBlockFileMagicOld2);
}

// The bytes of a block file; a damaged one is set aside (named to the user) and reads as
// missing, so that no save writes over it what could be read of it. movedAside false: damaged
// and still there (it must not be written).
bool readBlockBytes(const std::string& path, std::string& bytes, bool* movedAside = nullptr)
{
    if (movedAside) *movedAside = true;
    if (!plat::readFile(path, bytes)) return false;
    if (!damagedBlockBytes(bytes)) return true;
    const bool moved = !plat::setAsideDamagedFile(path).keptAs.empty();
    if (movedAside) *movedAside = moved;
    bytes.clear();
    return false;
}

// The current form of a block file's bytes, converting the older forms; empty when the file
// can't be read as a block. 165/911 files are rewritten on disk as 888 (rewritten set).
bool decodeBlock(const std::string& path, std::string& image, bool& failedRewrite)
{
    failedRewrite = false;
    std::string bytes;
    if (!readBlockBytes(path, bytes) || bytes.empty()) return false;
    if (bytes.size() >= 4 && le32(bytes, 0) == kBlockFileMagic) {
        image = bytes;
        return true;
    }
    std::vector<CodeInfo> kept;
    if (bytes.size() >= 4 && le32(bytes, 0) == kBlockFileMagicInfo) {
        const size_t body = bytes.size() - 4;
        if (body == 0 || body % kBlockInfoRecordSize) return false;
        for (size_t at = 4; at + kBlockInfoRecordSize <= bytes.size(); at += kBlockInfoRecordSize) {
            const CodeInfo key = CodeInfo::fromBytes(reinterpret_cast<const uint8_t*>(&bytes[at]));
            StockUserInfo* stock = FindStockByCodeInfo(&key, false);
            if (!stock) continue;
            StockInfoData data;
            std::memcpy(data.record, &bytes[at], kBlockInfoRecordSize);
            attachInfo(stock, data);
            kept.push_back(key);
        }
    } else if (bytes.size() >= 4 && equalNoCase(bytes.substr(0, 4), "SELF")) {
        size_t pos = bytes.find("\r\n");
        while (pos != std::string::npos) {
            pos += 2;
            size_t end = bytes.find("\r\n", pos);
            const std::string line = bytes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            pos = end;
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string keyText = line.substr(0, eq);
            const auto dot = keyText.find('.');
            if (keyText.size() < 3 || dot == std::string::npos) continue;
            const uint16_t market = static_cast<uint16_t>(std::strtoul(keyText.substr(0, dot).c_str(), nullptr, 16));
            std::string code = keyText.substr(dot + 1, CodeInfo::kCodeLength);
            for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const CodeInfo key(market, code);
            StockUserInfo* stock = FindStockByCodeInfo(&key, false);
            if (!stock) continue;
            StockInfoData data;
            data.text = line.substr(eq + 1);
            attachInfo(stock, data);
            kept.push_back(stock->key);
        }
    } else if (bytes.size() >= 2 && (le16(bytes, 0) == kBlockFileMagicOld || le16(bytes, 0) == kBlockFileMagicOld2)) {
        // Every code is kept: one the instrument table doesn't know yet stays with market 0
        // and is found by its code text once the table knows it.
        for (size_t at = 4; at + kBlockOldRecordSize <= bytes.size(); at += kBlockOldRecordSize) {
            const CodeInfo byCode(0, std::string_view(&bytes[at + 2], CodeInfo::kCodeLength));
            StockUserInfo* stock = FindStockByCodeInfo(&byCode, false);
            kept.push_back(stock ? stock->key : byCode);
        }
        if (!plat::writeFileAtomic(path, BlockImageOf(kept))) {
            WriteRunLog("block file not rewritten: " + path);
            failedRewrite = true;
            return false;
        }
        if (!plat::readFile(path, image)) return false;
        return image.size() > 4;
    } else {
        return false;
    }
    if (kept.empty()) return false;
    image = BlockImageOf(kept);
    return true;
}

std::string blockFolderFile(const char* name) { return BlockFolder() + name; }

bool usableName(const std::string& name) { return IsUsableBlockName(name); }

// Entries of the block file as stored (current form only); false when the file is missing or
// holds another form. A file of up to 2 bytes counts as new and empty.
bool readEntries(const std::string& path, std::vector<CodeInfo>& entries, bool& exists)
{
    entries.clear();
    std::string bytes;
    bool movedAside = true;
    exists = readBlockBytes(path, bytes, &movedAside);
    if (!movedAside) return false;
    if (!exists || bytes.size() <= 2) return true;
    if (bytes.size() < 4 || le32(bytes, 0) != kBlockFileMagic) return false;
    entries = BlockEntriesOf(bytes);
    return true;
}

CPublicData* settings() { return GetPublicData(); }

std::string favouriteName()
{
    const std::string name = settings() ? settings()->GetFavouriteBlockName() : std::string();
    return name.empty() ? std::string(kFavouriteBlock) : name;
}

} // namespace

void SetBlockFrameHooks(BlockFrameHooks h) { hooks() = std::move(h); }

std::string BlockFilePath(const std::string& name)
{
    // The screening result lives where the screenings write it, which may be another folder.
    return (name == kSelectionBlock ? ScreeningResultFolder() : BlockFolder()) + name + ".blk";
}
std::string BlockDefPath() { return blockFolderFile(kBlockDefFile); }
std::string UserBlockDefPath() { return blockFolderFile(kUserBlockDefFile); }
std::string BlockDefReferencePath() { return BlockDefPath() + ".def"; }

std::vector<CodeInfo> BlockEntriesOf(const std::string& image)
{
    std::vector<CodeInfo> out;
    for (size_t at = 4; at + CodeInfo::kImageSize <= image.size(); at += CodeInfo::kImageSize)
        out.push_back(CodeInfo::fromBytes(reinterpret_cast<const uint8_t*>(&image[at])));
    return out;
}


int ReadBlockFile(std::vector<StockUserInfo*>* stocks, const std::string& blockName, int search,
                  const CodeInfo* find, std::vector<std::string>* names)
{
    const std::string name = trimmed(blockName);
    if (!usableName(name)) return 0;
    std::string image;
    bool failedRewrite = false;
    if (!decodeBlock(BlockFilePath(name), image, failedRewrite)) return 0;
    int count = 0;
    for (const CodeInfo& entry : BlockEntriesOf(image)) {
        if (search) {
            if (!find) continue;
            if (find->market == 0 ? sameCodeText(*find, entry) : sameKey(*find, entry)) return 1;
            continue;
        }
        StockUserInfo* stock = FindStockByCodeInfo(&entry, false);
        if (!stock) continue;
        if (stocks) stocks->push_back(stock);
        if (names) names->push_back(stock->GetName());
        ++count;
    }
    return search ? 0 : count;
}

int UpdateBlockFile(const std::string& blockName, int operation,
                    const std::vector<StockUserInfo*>& data, const std::string& group, int defFile)
{
    const std::string defPath = defFile ? BlockDefPath() : UserBlockDefPath();
    const std::string name = trimmed(blockName);
    if (!usableName(name)) return 0;
    if (hooks().notifyChange) hooks().notifyChange();
    CPublicData* pd = settings();
    const std::string path = BlockFilePath(name);

    switch (operation) {
    case kBlockAdd:
    case kBlockAppend: {
        std::vector<StockUserInfo*> list = data;
        if (operation == kBlockAdd && list.empty()) {
            if (!hooks().activeViewStocks || !hooks().activeViewStocks(list)) return 0;
        }
        std::vector<CodeInfo> entries;
        bool exists = false;
        if (!readEntries(path, entries, exists)) return 0;  // another form: left alone
        bool changed = !exists;
        for (StockUserInfo* stock : list) {
            if (!stock || containsKey(entries, stock->key)) continue;
            entries.push_back(stock->key);
            changed = true;
        }
        std::string current;
        plat::readFile(path, current);
        if (exists && current.size() <= 2) changed = true;
        if (changed && !plat::writeFileAtomic(path, BlockImageOf(entries))) {
            WriteRunLog("block file not written: " + path);
            return 0;
        }
        return static_cast<int>(list.size());
    }
    case kBlockCreate:
        if (!group.empty() && pd) pd->ModifyIniEntry(name.c_str(), group, defPath.c_str(), 2);
        if (!plat::writeFileAtomic(path, {})) {
            WriteRunLog("block file not created: " + path);
            return 0;
        }
        return 1;
    case kBlockDelete:
        // A file that stays keeps its definitions, so the block is not half gone.
        plat::removeFile(path);
        if (plat::pathExists(path)) {
            WriteRunLog("block file not deleted: " + path);
            return 0;
        }
        if (pd) pd->ModifyIniEntry(name.c_str(), {}, UserBlockDefPath().c_str(), 3);
        return 1;
    case kBlockUnregister:
        if (pd) pd->ModifyIniEntry(name.c_str(), group, defPath.c_str(), 4);
        return 0;
    case kBlockRegister:
        if (!group.empty() && pd) pd->ModifyIniEntry(name.c_str(), group, defPath.c_str(), 2);
        return 0;
    default:
        return 0;
    }
}

int EnumBlocks(int kind, std::vector<std::string>* names, const std::string& lookFor)
{
    CPublicData* pd = settings();
    switch (kind & 0xF) {
    case 1: {
        if (names) names->push_back(kFavouriteBlock);
        std::vector<std::string> keys;
        if (pd) pd->GetSectionKeys(kUserBlockSection, &keys, UserBlockDefPath());
        if (names)
            for (const std::string& k : keys)
                if (k != kFavouriteBlock) names->push_back(k);
        break;
    }
    case 2: {
        std::vector<std::string> sections;
        if (pd) pd->GetSectionKeys(nullptr, &sections, BlockDefPath());
        for (const std::string& s : sections) {
            if (s == kUserBlockSection) continue;
            std::vector<std::string> keys;
            pd->GetSectionKeys(s.c_str(), &keys, BlockDefPath());
            if (names) names->insert(names->end(), keys.begin(), keys.end());
        }
        break;
    }
    default: {
        if (names) names->push_back(kFavouriteBlock);
        for (const plat::DirEntry& e : plat::listDir(BlockFolder(), "*.*")) {
            if (e.isDir) continue;
            const auto dot = e.name.find('.');
            if (dot == std::string::npos || !equalNoCase(e.name.substr(dot + 1), "blk")) continue;
            const std::string name = e.name.substr(0, dot);
            if (!lookFor.empty() && equalNoCase(name, lookFor)) return 1;
            if (name.empty() || name == kSelectionBlock || equalNoCase(name, kFavouriteBlock)) continue;
            if (names) names->push_back(name);
        }
        break;
    }
    }
    return names ? static_cast<int>(names->size()) : 0;
}

int BlockNameExists(const std::string& name)
{
    if (name.empty()) return 0;
    std::vector<std::string> names;
    EnumBlocks(0xF1, &names);
    for (const std::string& n : names)
        if (equalNoCase(n, name)) return 1;
    return 0;
}

int FindBlocksContaining(const StockUserInfo* stock, std::vector<std::string>& names,
                         const char* group)
{
    if (!stock) return static_cast<int>(names.size());
    std::vector<std::string> candidates;
    if (group && *group) {
        if (CPublicData* pd = settings()) {
            pd->GetSectionKeys(group, &candidates, UserBlockDefPath());
            pd->GetSectionKeys(group, &candidates, BlockDefPath());
        }
    } else {
        EnumBlocks(0xF3, &candidates);
    }
    for (const std::string& c : candidates)
        if (ReadBlockFile(nullptr, c, 1, &stock->key, nullptr)) names.push_back(c);
    return static_cast<int>(names.size());
}

// Rewrites the block from its stored entries, so entries the instrument table doesn't know
// yet stay in the file.
static bool rewriteEntries(const std::string& name, const std::function<void(std::vector<CodeInfo>&)>& edit,
                           int* count)
{
    const std::string path = BlockFilePath(name);
    std::vector<CodeInfo> entries;
    bool exists = false;
    if (!readEntries(path, entries, exists)) return false;
    if (hooks().notifyChange) hooks().notifyChange();
    edit(entries);
    if (count) *count = static_cast<int>(entries.size());
    if (!plat::writeFileAtomic(path, BlockImageOf(entries))) {
        WriteRunLog("block file not written: " + path);
        return false;
    }
    return true;
}

bool ToggleFavouriteStock(const StockUserInfo* stock)
{
    if (!stock) return false;
    const std::string name = favouriteName();
    if (!usableName(name)) return false;
    if (ReadBlockFile(nullptr, name, 1, &stock->key, nullptr)) {
        return rewriteEntries(name, [&](std::vector<CodeInfo>& entries) {
            const auto it = std::find(entries.begin(), entries.end(), stock->key);
            if (it != entries.end()) entries.erase(it);
        }, nullptr);
    }
    return UpdateBlockFile(name, kBlockAdd, {const_cast<StockUserInfo*>(stock)}, {}, 0) > 0;
}

int ChangeBlockStocks(const std::string& blockName, const std::vector<StockUserInfo*>& stocks, bool add)
{
    if (stocks.empty()) return 0;
    std::string name = trimmed(blockName);
    if (name.empty()) name = favouriteName();
    if (!usableName(name)) return 0;
    int count = 0;
    const bool ok = rewriteEntries(name, [&](std::vector<CodeInfo>& entries) {
        for (const StockUserInfo* s : stocks) {
            if (!s) continue;
            if (add) {
                if (std::find(entries.begin(), entries.end(), s->key) == entries.end())
                    entries.push_back(s->key);
            } else {
                entries.erase(std::remove(entries.begin(), entries.end(), s->key), entries.end());
            }
        }
    }, &count);
    return ok ? count : 0;
}

int LoadBoardNames()
{
    CPublicData* pd = settings();
    if (!pd) return 0;
    if (!pd->m_pBlockNames) pd->m_pBlockNames = new std::vector<std::string>;
    if (pd->m_pBlockNames->empty()) EnumBlocks(0xF2, pd->m_pBlockNames);
    return static_cast<int>(pd->m_pBlockNames->size());
}

std::string GetBoardName(int position)
{
    CPublicData* pd = settings();
    if (!pd || !pd->m_pBlockNames || position < 0 ||
        position >= static_cast<int>(pd->m_pBlockNames->size()))
        return {};
    return (*pd->m_pBlockNames)[position];
}

bool ReplaceBlockStocks(const std::string& blockName, const std::vector<StockUserInfo*>& stocks)
{
    const std::string name = trimmed(blockName);
    if (!usableName(name)) return false;
    const std::string path = BlockFilePath(name);
    std::vector<CodeInfo> old;
    bool exists = false;
    if (!readEntries(path, old, exists)) old.clear();  // another form: nothing of it is kept
    if (hooks().notifyChange) hooks().notifyChange();
    std::vector<CodeInfo> entries;
    for (const StockUserInfo* s : stocks)
        if (s && !containsKey(entries, s->key)) entries.push_back(s->key);
    for (const CodeInfo& e : old)
        if (!FindStockByCodeInfo(&e, false) && !containsKey(entries, e)) entries.push_back(e);
    if (!plat::writeFileAtomic(path, BlockImageOf(entries))) {
        WriteRunLog("block file not written: " + path);
        return false;
    }
    return true;
}
