#include "common/blocks/BlockMarket.h"

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/PinyinTable.h"
#include "common/instruments/StockLookup.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"

#include <cstdio>
#include <optional>

namespace {

std::string trimmed(const std::string& s)
{
    const char* ws = " \t\r\n";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::optional<plat::DateTime> modifiedLocal(const std::string& path)
{
    const auto info = plat::fileInfo(path);
    if (!info) return std::nullopt;
    return plat::localTime(info->modified, plat::machineUtcOffsetMinutes(info->modified));
}

void setPinyin(char* out, const std::string& name)
{
    const std::string gbk = plat::toGbk(name);
    BuildPinyinAbbrev(std::string_view(gbk).substr(0, 8), out, 8);
}

void fillBlockRecord(CKtBourseInfo* table, int position, const std::string& name)
{
    StockUserInfo* rec = table->GetStockAt(position);
    if (!rec) return;
    rec->Clear();
    char code[16];
    std::snprintf(code, sizeof code, "BK%04d", (position + 1) % 10000);
    rec->key = CodeInfo(kBlockMarketWord, code);
    if (auto* block = dynamic_cast<StockUserBlock*>(rec)) block->setBlockName(name);
    setPinyin(rec->pinyin, name);
    table->AddStockKeys(rec->key.codeText(), name, rec->pinyinText(), position);
}

void setSingleType(CKtBourseInfo* table, uint16_t market, int count, const char* menuName)
{
    MarketRecord& r = table->record();
    r.typeCount = 1;
    r.types[0].market = market;
    r.types[0].first = 0;
    r.types[0].count = static_cast<int16_t>(count);
    r.menuNames[0] = menuName;
}

// The name search finds lower- and upper-case keys only, so a mixed-case name is also looked
// for among the records themselves.
bool holdsBlock(const CKtBourseInfo* table, const std::string& name)
{
    if (table->FindPositionInTable(name, kFindByName) >= 0) return true;
    for (int i = 0; i < table->GetStockCount(); ++i)
        if (const auto* b = dynamic_cast<const StockUserBlock*>(table->GetStockAt(i)))
            if (b->blockName == name) return true;
    return false;
}

} // namespace

int BuildBlockMarket(bool force)
{
    const std::string user = UserBlockDefPath();
    if (plat::profile::readString(kUserBlockSection, kFavouriteBlock, "", user).empty())
        plat::profile::writeString(kUserBlockSection, std::string_view(kFavouriteBlock),
                                   std::string_view("-"), user);
    CKtBourseInfo* table = FindBourse(0x1400);
    if (!table) return 0;

    const auto when = modifiedLocal(BlockDefPath());
    std::optional<int32_t> stamp;
    if (when) stamp = plat::packDate(*when);
    if (!force && stamp) {
        if (*stamp == table->record().date) return RegisterUserBlocks(table);
        table->ClearBourse();
    }
    if (stamp) table->record().date = *stamp;
    if (!force && table->GetStockCount() > 0) return 1;

    table->ClearBourse();
    std::vector<std::string> names;
    EnumBlocks(0xF3, &names);
    if (names.empty()) return 0;
    if (!table->PrepareStockArray(static_cast<int>(names.size()))) return 0;
    setSingleType(table, kBlockMarketWord, static_cast<int>(names.size()), "热门板块报价表");
    for (size_t i = 0; i < names.size(); ++i) fillBlockRecord(table, static_cast<int>(i), names[i]);
    return 1;
}

int RegisterUserBlocks(CKtBourseInfo* table)
{
    if (!table) return 0;
    std::vector<std::string> names;
    EnumBlocks(0xF1, &names);
    for (size_t i = names.size(); i-- > 0;)
        if (holdsBlock(table, names[i])) names.erase(names.begin() + i);
    if (names.empty()) return 0;
    const int old = table->GetStockCount();
    const int total = old + static_cast<int>(names.size());
    if (!table->GrowStockArray(total)) return 0;
    table->record().types[0].count = static_cast<int16_t>(total);
    for (size_t j = 0; j < names.size(); ++j) fillBlockRecord(table, old + static_cast<int>(j), names[j]);
    return 1;
}

int LoadFormerNames(bool force)
{
    const std::string file = GetUserDataPath(kFolderSetting) + kFormerNameFile;
    if (!plat::fileExists(file)) return 0;
    CKtBourseInfo* table = FindBourse(0xF000);
    if (!table) return 0;
    const auto when = modifiedLocal(file);
    if (!when && !force) return 1;
    // The record's date keeps the file's time without its year; compared so, a file written at
    // the same minute a year on would pass for the one the table was built from.
    const std::optional<int64_t> stamp =
        when ? std::optional(plat::yearStamp(when->year, when->month, when->day, when->hour, when->minute))
             : std::nullopt;
    if (!force && *stamp == table->sourceFileStamp()) return 1;

    static const std::pair<const char*, uint16_t> sections[] = {
        {"股票曾用名", 0}, {"期货曾用名", 0x4000}, {"外汇曾用名", 0x8000},
        {"外盘曾用名", 0x5000}, {"港股曾用名", 0x2000},
    };
    std::vector<std::vector<std::string>> keys;
    size_t h = 0;
    for (const auto& [section, market] : sections) {
        keys.push_back(plat::profile::keyNames(section, file));
        h += keys.back().size();
    }
    table->ClearBourse();
    if (stamp) {
        table->record().date = static_cast<int32_t>(*stamp % 100000000);
        table->setSourceFileStamp(*stamp);
    }
    if (h == 0) return 0;
    const int count = static_cast<uint16_t>(4 * h);
    if (!table->PrepareStockArray(count)) return 0;
    setSingleType(table, kFormerNameMarketWord, 0, "曾用名");
    for (size_t i = 0; i < std::size(sections); ++i)
        table->record().types[0].count = static_cast<int16_t>(
            table->record().types[0].count +
            AddFormerNames(keys[i], sections[i].first, file, sections[i].second, table));
    table->SetStockCount(table->record().types[0].count);
    return 1;
}

int AddFormerNames(const std::vector<std::string>& keys, const std::string& section,
                   const std::string& file, uint16_t market, CKtBourseInfo* table)
{
    if (!table) return 0;
    int used = 0;
    for (const std::string& key : keys) {
        const std::string value = plat::profile::readString(section, key, "", file);
        if (value.empty()) continue;
        StockUserInfo* stock = FindStockByCodeText(trimmed(key), market, kFindByCode, false);
        if (!stock) continue;
        std::vector<std::string> parts;
        SplitStringToArray(value, ",", parts);
        for (size_t i = parts.size(); i-- > 0;) {
            const int at = table->record().types[0].count + used;
            StockUserInfo* rec = at < table->arraySize() ? table->GetStockAt(at) : nullptr;
            if (!rec) continue;
            const std::string name = trimmed(parts[i]);
            rec->CopyFrom(stock);
            rec->setName(name);
            std::fill(std::begin(rec->pinyin), std::end(rec->pinyin), '\0');
            setPinyin(rec->pinyin, name);
            ++used;
        }
    }
    return used;
}
