#include "common/instruments/BourseRegistry.h"

#include <algorithm>
#include <map>
#include <memory>

#include "common/instruments/MarketCode.h"
#include "common/instruments/MarketTypeIndex.h"
#include "common/instruments/MarketWord.h"

namespace {

int32_t registryKey(int word)
{
    return static_cast<int16_t>(static_cast<uint16_t>(word));
}

std::map<int32_t, std::unique_ptr<CKtBourseInfo>>& registry()
{
    static std::map<int32_t, std::unique_ptr<CKtBourseInfo>> tables;
    return tables;
}

// Tables dropped by ForgetAllBourses: windows may still point at their records.
std::vector<std::unique_ptr<CKtBourseInfo>>& forgotten()
{
    static std::vector<std::unique_ptr<CKtBourseInfo>> tables;
    return tables;
}

BourseReleaseHook g_releaseHook = nullptr;

void releasing(CKtBourseInfo* table)
{
    if (g_releaseHook)
        g_releaseHook(table);
}

} // namespace

void SetBourseReleaseHook(BourseReleaseHook hook)
{
    g_releaseHook = hook;
}

int RegisterBourse(std::unique_ptr<CKtBourseInfo>& table)
{
    if (!table || table->classWord() == 0)
        return 0;
    auto& tables = registry();
    const int32_t key = registryKey(table->classWord());
    if (tables.count(key))
        return 1;   // the present table stays
    NoteBourseChange();
    tables.emplace(key, std::move(table));
    return 1;
}

CKtBourseInfo* FindOrCreateBourse(uint16_t classWord)
{
    if (classWord == 0)
        return nullptr;
    auto& tables = registry();
    const int32_t key = registryKey(classWord);
    if (auto it = tables.find(key); it != tables.end())
        return it->second.get();
    NoteBourseChange();
    return tables.emplace(key, std::make_unique<CKtBourseInfo>(classWord)).first->second.get();
}

CKtBourseInfo* FindBourse(int key)
{
    const int32_t k = registryKey(key);
    if (k == 0)
        return nullptr;
    auto& tables = registry();
    if (auto it = tables.find(k); it != tables.end())
        return it->second.get();
    if (auto it = tables.find(registryKey(GetMarketKind(key))); it != tables.end())
        return it->second.get();
    return nullptr;
}

CKtBourseInfo* FindBourseOfMarket(int market)
{
    return FindBourse(MarketClassOf(market));
}

bool BourseListsMarket(int market)
{
    const CKtBourseInfo* table = FindBourseOfMarket(market);
    const int type = TypeIndexOfMarket(market);
    return table && type >= 0 && type < table->record().typeCount &&
           table->record().types[std::size_t(type)].market == market;
}

std::vector<std::uint16_t> BoardsHeldInList(std::uint16_t market)
{
    if (market != 0x1201) return {};
    return {0x1206, 0x120B};
}

std::vector<std::uint16_t> BoardsListedWith(std::uint16_t market)
{
    std::vector<std::uint16_t> boards = BoardsHeldInList(market);
    std::erase_if(boards, [](std::uint16_t board) { return !BourseListsMarket(board); });
    return boards;
}

int RemoveBourse(int market)
{
    auto& tables = registry();
    const auto it = tables.find(registryKey(MarketClassOf(market)));
    if (it == tables.end())
        return 0;
    NoteBourseChange();
    std::unique_ptr<CKtBourseInfo> table = std::move(it->second);
    tables.erase(it);
    releasing(table.get());
    table->ClearBourse();
    return 1;
}

void ClearAllBourses()
{
    NoteBourseChange();
    for (auto& [key, table] : registry()) {
        releasing(table.get());
        table->ClearBourse();
    }
    registry().clear();
}

int ForgetAllBourses()
{
    auto& tables = registry();
    if (tables.empty())
        return 0;
    NoteBourseChange();
    for (auto& [key, table] : tables) {
        releasing(table.get());
        forgotten().push_back(std::move(table));
    }
    tables.clear();
    return 1;
}

void CreateSpecialBourses()
{
    for (uint16_t word : {kClassSectorIndex, kClassReserved})
        FindOrCreateBourse(word);
}

std::vector<CKtBourseInfo*> AllBourses()
{
    std::vector<CKtBourseInfo*> out;
    for (auto& [key, table] : registry())
        out.push_back(table.get());
    return out;
}

int CollectBoursesOfCategory(int word, std::vector<CKtBourseInfo*>& out, int mode)
{
    for (auto& [key, table] : registry()) {
        const int cls = table->classWord();
        bool match = false;
        switch (mode) {
        case 1: match = GetMarketKind(cls) == GetMarketKind(word); break;
        case 2: match = (cls & 0xFF00) == (word & 0xFFFF); break;
        case 3: match = MarketClassOf(cls) == MarketClassOf(word); break;
        default: break;
        }
        if (!match)
            continue;
        const int ownClass = table->classWord();
        const auto pos = std::find_if(out.begin(), out.end(), [ownClass](const CKtBourseInfo* t) {
            return t && t->classWord() > ownClass;
        });
        out.insert(pos, table.get());
    }
    return static_cast<int>(out.size());
}

int CollectBourseKeysOfCategory(int category, std::vector<uint32_t>& out)
{
    out.clear();
    for (auto& [key, table] : registry())
        if (GetMarketKind(key) == GetMarketKind(category))
            out.push_back(static_cast<uint32_t>(key));
    std::sort(out.begin(), out.end());
    return static_cast<int>(out.size());
}

int CollectAllStocks(std::vector<StockUserInfo*>* out, int category)
{
    int total = 0;
    for (auto& [key, table] : registry()) {
        const uint16_t cls = table->classWord();
        if (cls == kClassReserved || cls == kClassSectorIndex)
            continue;
        if (category != 0 && GetMarketKind(cls) != GetMarketKind(category))
            continue;
        if (!out) {
            total += table->arraySize();
            continue;
        }
        for (int i = 0; i < table->arraySize(); ++i)
            out->push_back(table->GetStockAt(i));
    }
    return out ? static_cast<int>(out->size()) : total;
}

bool IndexCodeCarriedByAShare(const CodeInfo& key)
{
    if (!IsStockMarketCode(key.market)) return false;
    const std::string code = key.codeText();
    for (CKtBourseInfo* bourse : AllBourses())
        for (int i = 0; bourse && i < bourse->GetStockCount(); ++i)
            if (const StockUserInfo* other = bourse->GetStockAt(i);
                other && !IsStockMarketCode(other->key.market) && other->key.codeText() == code)
                return true;
    return false;
}
