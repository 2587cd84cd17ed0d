#include "common/instruments/BourseLoader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>
#include <unordered_map>

#include "common/CommonCommandIds.h"
#include "common/FolderBuilder.h"
#include "common/MarketFilter.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/PinyinTable.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/CacheFile.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

namespace {

constexpr int kTrendFolder = 18;
constexpr int kInitFolder = 19;
constexpr int32_t kInitFileTag = 1000;
constexpr int kMaxTypes = 59;
constexpr std::size_t kMenuNameKeep = 18;
constexpr std::size_t kTrendHeaderSize = 16;
// Larger than any init file (65535 records of 84 bytes and the header).
constexpr std::uint64_t kMaxInitFileBytes = 8u << 20;
// Where the market record's command ids lie in the init file's image (behind its tag).
constexpr std::size_t kCommandIdsBytes = MarketRecord::kTypeSlots * 4;
constexpr std::size_t kCommandIdsAt = 4 + MarketRecord::kImageSize - kCommandIdsBytes;
// Where the records begin: behind the market record and their count.
constexpr std::size_t kRecordsAt = 4 + MarketRecord::kImageSize + 4;

std::set<uint16_t>& filterWords()
{
    static std::set<uint16_t> words;
    return words;
}

std::string classNumber(const CKtBourseInfo* table)
{
    return std::to_string(static_cast<int16_t>(table->classWord()));
}

// A menu name as the menus want it: 19 bytes at most, blanks trimmed, 18 bytes kept.
std::string tidyMenuName(const std::string& menu)
{
    const std::string gbk = plat::toGbk(menu);
    const std::string_view cut = plat::gbkCut(gbk, MarketRecord::kMenuNameBytes - 1);
    const std::string_view trimmed = plat::trimBlanks(cut);
    if (trimmed.empty())
        return plat::fromGbk(cut);
    return plat::fromGbk(plat::gbkCut(trimmed, kMenuNameKeep));
}

bool isHiddenKey(const CodeInfo& key)
{
    return key.isEmpty();
}

std::string keyBytes(const CodeInfo& key)
{
    uint8_t b[CodeInfo::kImageSize];
    key.toBytes(b);
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

} // namespace

void AddMarketFilterWord(uint16_t market) { filterWords().insert(market); }

void ClearMarketFilterWords() { filterWords().clear(); }

std::unique_ptr<BourseStage> StageBourseFromServer(const void* data, std::size_t size,
                                                   int recordCount)
{
    if (!data)
        return nullptr;
    plat::RecordReader in(data, size);
    auto stage = std::make_unique<BourseStage>();
    stage->arrivedAt = CurrentPriceStamp();
    in.gbkText(stage->name, MarketRecord::kNameBytes);
    in.u16(stage->market);
    in.i16(stage->typeCount);
    in.i32(stage->date);
    in.i32(stage->crc);
    // The market word names the table and its files: only markets the client knows may.
    if (!in.ok() || !IsKnownMarketCategory(stage->market) || stage->date <= 0 || stage->typeCount < 1 ||
        stage->typeCount > kMaxTypes)
        return nullptr;
    stage->types.resize(static_cast<std::size_t>(stage->typeCount));
    for (MarketTypeEntry& type : stage->types)
        if (!type.read(in))
            return nullptr;
    const MarketTypeEntry& last = stage->types.back();
    const int total = last.first + last.count;
    int32_t wireCount = 0;
    if (total <= 0 || !in.i32(wireCount))
        return nullptr;

    // Only whole records that the packet really holds are taken.
    const int available = static_cast<int>(std::min<std::size_t>(in.remaining() / wire::kStockRecordSize, 0xFFFF));
    const int announced = std::max(0, static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(std::max(wireCount, 0)), 0xFFFF)));
    stage->loadCount = std::min({total, static_cast<int>(static_cast<uint16_t>(recordCount)), available});
    stage->wireSize = in.pos() + static_cast<std::size_t>(std::min(announced, available)) * wire::kStockRecordSize;

    stage->stocks.resize(static_cast<std::size_t>(std::max(stage->loadCount, 0)));
    for (BourseStage::Stock& s : stage->stocks) {
        char nameField[StockUserInfo::kNameBytes];
        in.bytes(nameField, sizeof nameField);
        in.u16(s.key.market);
        in.bytes(s.key.code, CodeInfo::kCodeLength);
        in.i32(s.preClose);
        in.u32(s.volumeBase);
        const void* nul = std::memchr(nameField, 0, sizeof nameField);
        s.nameGbk.assign(nameField, nul ? static_cast<const char*>(nul) - nameField : sizeof nameField);
        BuildPinyinAbbrev(s.nameGbk, s.pinyin, StockUserInfo::kPinyinBytes);
    }
    if (!in.ok())
        return nullptr;
    return stage;
}

int ApplyBourseStage(std::unique_ptr<BourseStage> stage, CKtBourseInfo** out)
{
    if (!stage)
        return 0;
    CKtBourseInfo* table = FindBourse(MarketClassOf(stage->market));
    if (!table)
        table = FindOrCreateBourse(stage->market);
    if (!table)
        return 0;

    MarketRecord& rec = table->record();
    rec.name = stage->name;
    rec.market = stage->market;
    rec.typeCount = static_cast<int16_t>(std::min<int>(stage->typeCount, MarketRecord::kTypeSlots));
    rec.crc = stage->crc;
    rec.date = stage->date;
    for (int i = 0; i < rec.typeCount; ++i) {
        rec.types[i] = stage->types[i];
        rec.menuNames[i] = stage->types[i].name;
    }
    for (std::string& menu : rec.menuNames)
        menu = tidyMenuName(menu);

    const int count = stage->loadCount;
    if (count <= 0)
        return 1;
    if (!table->PrepareStockArray(count))
        return 0;

    // Each wire record takes the table's record of the same key, else the last never-filled
    // one, else a new one; this is the walk of TakeRecordByKey done with indexes.
    auto& old = table->records();
    std::vector<bool> taken(old.size(), false);
    std::unordered_map<std::string, std::deque<std::size_t>> byKey;
    std::vector<std::size_t> unfilled;
    for (std::size_t i = 0; i < old.size(); ++i) {
        byKey[keyBytes(old[i]->key)].push_back(i);
        if (old[i]->key.market == 0)
            unfilled.push_back(i);
    }

    std::vector<std::unique_ptr<StockUserInfo>> list;
    list.reserve(old.size() + stage->stocks.size());
    for (int i = 0; i < count; ++i) {
        const BourseStage::Stock& s = stage->stocks[i];
        std::unique_ptr<StockUserInfo> r;
        auto& same = byKey[keyBytes(s.key)];
        while (!same.empty() && taken[same.front()])
            same.pop_front();
        if (!same.empty()) {
            taken[same.front()] = true;
            r = std::move(old[same.front()]);
            same.pop_front();
        } else {
            while (!unfilled.empty() && taken[unfilled.back()])
                unfilled.pop_back();
            if (!unfilled.empty()) {
                taken[unfilled.back()] = true;
                r = std::move(old[unfilled.back()]);
                unfilled.pop_back();
            }
        }
        if (!r)
            r = table->newRecord();

        // What an answer brought after the packet arrived is newer than the packet's record.
        r->TakeOlderValues(s.key, s.preClose, s.volumeBase, stage->arrivedAt);
        r->key = s.key;
        r->setNameGbk(s.nameGbk);
        std::memcpy(r->pinyin, s.pinyin, sizeof r->pinyin);

        const std::string code = CodeInfo::GetCodeText(&r->key);
        if (filterWords().count(r->key.market) || IsMarketFiltered(r->key.market, "") ||
            IsMarketFiltered(r->key.market, code)) {
            r->key = CodeInfo();
            r->name.clear();
        }
        // A hidden record stays in the array but is not found by any text.
        if (!isHiddenKey(r->key))
            table->AddStockKeys(CodeInfo::GetCodeText(&r->key), r->GetName(), r->pinyinText(), i);
        list.push_back(std::move(r));
    }
    for (std::size_t i = 0; i < old.size(); ++i)
        if (!taken[i] && old[i])
            list.push_back(std::move(old[i]));
    table->adoptRecords(std::move(list));
    if (out)
        *out = table;
    return 1;
}

int LoadBourseFromServer(const void* data, std::size_t size, int recordCount, CKtBourseInfo** out)
{
    return ApplyBourseStage(StageBourseFromServer(data, size, recordCount), out);
}

std::string InitFilePath(const CKtBourseInfo* table, const std::string& extension)
{
    if (!table)
        return {};
    return GetUserDataPath(kInitFolder) + classNumber(table) + "." + extension;
}

std::string TrendFilePath(const CKtBourseInfo* table, const std::string& extension)
{
    if (!table)
        return {};
    return GetUserDataPath(kTrendFolder) + classNumber(table) + "." + extension;
}

std::string BourseInitImage(const CKtBourseInfo* table)
{
    if (!table)
        return {};
    const int count = table->hasRecordArray() ? std::min(table->GetStockCount(), table->arraySize()) : 0;
    plat::RecordWriter out(8 + MarketRecord::kImageSize + static_cast<std::size_t>(count) * table->RecordSize());
    out.i32(kInitFileTag);
    table->record().write(out);
    out.i32(count);
    for (int i = 0; i < count; ++i)
        table->GetStockAt(i)->WriteImage(out);
    const auto& bytes = out.data();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

int SaveBourseInitFile(const CKtBourseInfo* table)
{
    if (!table)
        return 0;
    // A cache of the server's tables, wiped at every start.
    const bool written = plat::writeCacheFileAtomic(InitFilePath(table, "int"), BourseInitImage(table));
    return written && table->hasRecordArray() ? 1 : 0;
}

std::string MarketTablesPicture()
{
    std::string picture;
    const auto addAddress = [&picture](const void* address) {
        picture.append(reinterpret_cast<const char*>(&address), sizeof address);
    };
    for (const CKtBourseInfo* table : AllBourses()) {
        addAddress(table);
        std::string image = BourseInitImage(table);
        // Less the records' abbreviations: the start's download applies its markets before the
        // first frame loads the initials, so the session's copy brings them; no page shows them
        // and the lookup's lists follow every packet.
        const std::size_t recordSize = static_cast<std::size_t>(table->RecordSize());
        for (std::size_t at = kRecordsAt; at + recordSize <= image.size(); at += recordSize)
            image.replace(at + StockUserInfo::kPinyinImageAt, StockUserInfo::kPinyinBytes, StockUserInfo::kPinyinBytes, '\0');
        // Less the menus' command ids: the menus take them anew after every packet, and a
        // packet's types number again past the whole-market types of the last one.
        if (image.size() >= kCommandIdsAt + kCommandIdsBytes)
            image.erase(kCommandIdsAt, kCommandIdsBytes);
        const std::uint64_t size = image.size();
        picture.append(reinterpret_cast<const char*>(&size), sizeof size);
        picture += image;
        for (const auto& record : table->records())
            addAddress(record.get());
    }
    return picture;
}

int SaveBourseInitFileOfMarket(int market)
{
    return SaveBourseInitFile(FindBourseOfMarket(market));
}

int ReadBourseInitFile(CKtBourseInfo* table)
{
    if (!table)
        return 0;
    const std::string path = InitFilePath(table, "int");
    std::string bytes;
    if (!plat::readFile(path, bytes, kMaxInitFileBytes) || bytes.size() <= 8)
        return 0;
    plat::RecordReader in(bytes);
    int32_t tag = 0;
    in.i32(tag);
    if (tag != kInitFileTag) {
        // Truncated so that the next start does not read it again.
        plat::writeFileAtomic(path, "");
        return 0;
    }

    // A short market record reads as if the rest were zero.
    std::string image(MarketRecord::kImageSize + 4, '\0');
    const std::size_t have = std::min(image.size(), in.remaining());
    std::memcpy(image.data(), bytes.data() + in.pos(), have);
    in.skip(have);
    plat::RecordReader head(image);
    MarketRecord rec;
    rec.read(head);
    int32_t count = 0;
    head.i32(count);
    table->record() = std::move(rec);

    // Only whole records that the file holds are read; the others stay never-filled.
    const int fileRecords = static_cast<int>(std::min<std::size_t>(in.remaining() / table->RecordSize(), 0xFFFF));
    count = std::clamp(count, 0, 0xFFFF);
    table->PrepareStockArray(count);
    const int readable = std::min(count, fileRecords);
    std::unique_ptr<StockUserInfo> image1 = table->newRecord();
    for (int i = 0; i < readable; ++i) {
        if (!image1->ReadImage(in))
            break;
        StockUserInfo* r = table->GetStockAt(i);
        // The file is written from the table: what an answer brought in this run is no older
        // than the file's copy and stays, stamps and all.
        r->TakeOlderValues(image1->key, image1->preClose, image1->volumeBase, 0);
        image1->preClose = r->preClose;
        image1->volumeBase = r->volumeBase;
        image1->quotedAt = r->quotedAt;
        image1->volumeBaseAt = r->volumeBaseAt;
        r->CopyFrom(image1.get());
        if (!isHiddenKey(r->key))
            table->AddStockKeys(CodeInfo::GetCodeText(&r->key), r->name, r->pinyinText(), i);
    }
    return 1;
}

int ReadStockByFile(const std::string& folder)
{
    const std::string dir = folder.empty() ? GetUserDataPath(kInitFolder) : plat::withSlash(folder);
    for (const plat::DirEntry& entry : plat::listDir(dir, "*.int")) {
        if (entry.isDir)
            continue;
        const long number = std::strtol(entry.name.c_str(), nullptr, 10);
        const uint16_t word = static_cast<uint16_t>(number & 0xFFFF);
        if (word == 0)
            continue;
        CKtBourseInfo* table = FindBourse(static_cast<int16_t>(word));
        if (!table)
            table = FindOrCreateBourse(word);
        if (!table)
            continue;
        ReadBourseInitFile(table);
        AssignTypeCommandIds(word);
    }
    AddSyntheticTypes();
    return 0;
}

void AssignTypeCommandIds(int category)
{
    const int16_t kind = GetMarketKind(category);
    int id = GetTypeCommandBase(static_cast<uint16_t>(kind));
    for (CKtBourseInfo* table : AllBourses()) {
        if (GetMarketKind(table->classWord()) != kind)
            continue;
        MarketRecord& rec = table->record();
        rec.commandIds.fill(0);
        if (id < 0)
            continue;   // a category without menus gets no ids
        for (int i = 0; i < MarketRecord::kTypeSlots; ++i)
            if (!rec.menuNames[i].empty() || rec.types[i].count > 0)
                rec.commandIds[i] = static_cast<uint32_t>(id++);
    }
}

void AddSyntheticTypes()
{
    static const struct {
        uint16_t market;
        const char* menu;
    } kAll[] = {
        {0x1140, "所有指数"}, {0x1141, "所有A股"},   {0x1142, "所有B股"},
        {0x1143, "所有债券"}, {0x1144, "所有基金 "}, {0x114A, "所有权证 "},
    };
    constexpr int kFirstSlot = 30;
    constexpr uint32_t kFirstId = kMktHongKongFirst;  // shared with the Hong Kong menus
    CKtBourseInfo* table = FindBourse(kClassShanghai);
    if (!table)
        return;
    MarketRecord& rec = table->record();
    for (int k = 0; k < 6; ++k) {
        rec.types[kFirstSlot + k].market = kAll[k].market;
        rec.menuNames[kFirstSlot + k] = kAll[k].menu;
        rec.commandIds[kFirstSlot + k] = kFirstId + static_cast<uint32_t>(k);
    }
}

int CheckTrendFileDate(const CKtBourseInfo* table)
{
    if (!table)
        return 1;
    const std::string path = TrendFilePath(table, "fen");
    if (!plat::fileExists(path))
        return 1;
    int32_t date = 0;
    std::string head;
    if (plat::readFile(path, head) && head.size() >= kTrendHeaderSize) {
        plat::RecordReader in(head);
        in.skip(4);
        in.i32(date);
    }
    if (date != table->record().date)
        plat::removeFile(path);
    return 1;
}
