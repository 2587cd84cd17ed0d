#include "quote/reports/BlockReportStore.h"

#include "common/DateHelpers.h"
#include "common/FolderBuilder.h"
#include "platform/base/Archive.h"
#include "common/RunLog.h"
#include "platform/base/Text.h"
#include "quote/reports/BlockAnalysisData.h"
#include "quote/reports/GridBlockReport.h"

#include <cstring>

namespace {

// The smallest entry: market word, three empty strings' prefixes and a cell count.
constexpr std::size_t kMinEntryBytes = 2 + 1 + 1 + 1 + 4;

std::string CutGbk(const std::string& utf8, std::size_t bytes)
{
    std::string gbk = plat::toGbk(utf8);
    if (gbk.size() > bytes) gbk.resize(bytes);
    const auto nul = gbk.find('\0');
    if (nul != std::string::npos) gbk.resize(nul);
    return gbk;
}

} // namespace

std::string BlockReportPath() { return GetUserDataPath(4) + kBlockReportFile; }
std::string BlockQuoteDumpPath() { return GetUserDataPath(4) + kBlockQuoteDumpFile; }

void BlockReportStore::Stamp()
{
    magic = kBlockReportMagic;
    date = GetDateYYYYMMDD();
    time = GetTimeHHMMSS();
    reserved1 = 0;
    reserved2 = 0;
}

bool BlockReportStore::IsOlderThan(int minutes) const
{
    if (date != GetDateYYYYMMDD()) return true;
    return (GetTimeHHMMSS() - time) / 100 >= (minutes / 60) * 100 + minutes % 60;
}

BlockReportEntry* BlockReportStore::FindEntry(const StockUserInfo* stock)
{
    if (!stock) return nullptr;
    auto it = entries.find(stock->key.codeText());
    return it == entries.end() ? nullptr : it->second.get();
}

int BlockReportStore::SetEntry(StockUserInfo* stock, CGridReportAnalysisBase::OstOneRowData* row)
{
    if (!stock) return 0;
    if (BlockReportEntry* entry = FindEntry(stock)) {
        entry->row = row;
        return 1;
    }
    auto entry = std::make_unique<BlockReportEntry>();
    entry->key = stock->key;
    entry->code = stock->key.codeText();
    entry->longName = stock->GetName();
    std::memcpy(entry->pinyin, stock->pinyin, sizeof entry->pinyin);
    entry->row = row;
    entries[entry->code] = std::move(entry);
    return 1;
}

int BlockReportStore::Save(const std::string& path)
{
    if (path.empty()) return 0;
    plat::Archive ar;
    ar.writeI32(magic);
    ar.writeI32(date);
    ar.writeI32(time);
    ar.writeI32(reserved1);
    ar.writeI32(reserved2);
    ar.writeI32(std::int32_t(intList.values.size()));
    for (std::int32_t v : intList.values) ar.writeI32(v);
    ar.writeI32(std::int32_t(entries.size()));
    for (auto& [code, entry] : entries) {
        ar.writeU16(entry->key.market);
        ar.writeGbkBytes(CutGbk(entry->code, CodeInfo::kCodeLength));
        ar.writeGbkBytes(CutGbk(entry->longName, StockUserBlock::kBlockNameBytes));
        ar.writeGbkBytes(std::string_view(entry->pinyin, sizeof entry->pinyin));
        if (!entry->row && report) {
            if (StockUserInfo* stock = report->FindBlockStock(entry->longName))
                entry->row = report->GetOrCreateRowMap(stock);
        }
        if (entry->row)
            entry->row->Serialize(ar);
        else
            ar.writeI32(0);
    }
    return ar.saveToFile(path) ? 1 : 0;
}

int BlockReportStore::Load(const std::string& path)
{
    if (path.empty()) return 0;
    plat::Archive ar;
    if (!ar.loadFile(path)) return 0;
    ClearEntries();
    if (report) report->ClearResults(true, -1);
    std::int32_t count = 0;
    if (!ar.readI32(magic) || !ar.readI32(date) || !ar.readI32(time) || !ar.readI32(reserved1) ||
        !ar.readI32(reserved2) || !ar.readI32(count))
        return 0;
    intList.values.clear();
    if (count > 0) {
        if (std::size_t(count) > ar.remaining() / 4) return 0;
        intList.values.resize(std::size_t(count));
        for (std::int32_t& v : intList.values) ar.readI32(v);
    }
    std::int32_t entryCount = 0;
    if (!ar.readI32(entryCount)) return 0;
    if (entryCount > 0 && std::size_t(entryCount) > ar.remaining() / kMinEntryBytes) return 0;
    for (std::int32_t i = 0; i < entryCount; ++i) {
        auto entry = std::make_unique<BlockReportEntry>();
        std::uint16_t market = 0;
        std::string code, name, pinyin;
        if (!ar.readU16(market) || !ar.readGbkBytes(code) || !ar.readGbkBytes(name) || !ar.readGbkBytes(pinyin))
            return 0;
        if (code.size() > std::size_t(CodeInfo::kCodeLength)) code.resize(CodeInfo::kCodeLength);
        if (name.size() > std::size_t(StockUserBlock::kBlockNameBytes)) name.resize(StockUserBlock::kBlockNameBytes);
        entry->key = CodeInfo(market, code);
        entry->code = entry->key.codeText();
        entry->longName = plat::fromGbk(name.substr(0, name.find('\0')));
        std::memcpy(entry->pinyin, pinyin.data(), std::min(pinyin.size(), sizeof entry->pinyin));
        StockUserInfo* stock = report ? report->FindBlockStock(entry->longName) : nullptr;
        CGridReportAnalysisBase::OstOneRowData scratch;
        CGridReportAnalysisBase::OstOneRowData* row = stock ? report->GetOrCreateRowMap(stock) : &scratch;
        if (!row->Deserialize(ar)) return 0;
        entry->row = stock ? row : nullptr;
        const std::string key = entry->code;
        entries[key] = std::move(entry);
    }
    return 1;
}
