#include "data/files/TrendFileStore.h"

#include <memory>
#include <unordered_map>

#include "data/files/KtTrendFile.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"

namespace {

// Used on the thread that owns the market tables, as the tables themselves.
std::unordered_map<CKtBourseInfo*, std::unique_ptr<CKtTrendFile>>& trendFiles()
{
    static std::unordered_map<CKtBourseInfo*, std::unique_ptr<CKtTrendFile>> files;
    return files;
}

} // namespace

CKtTrendFile* GetTrendFile(CKtBourseInfo* table, bool truncate)
{
    if (!table)
        return nullptr;
    SetBourseReleaseHook(&ReleaseTrendFile);
    auto& files = trendFiles();
    auto it = files.find(table);
    if (it == files.end()) {
        auto file = std::make_unique<CKtTrendFile>();
        it = files.emplace(table, std::move(file)).first;
        table->setTrendFile(it->second.get());
    }
    it->second->OpenForMarket(table, truncate);
    return it->second.get();
}

void ReleaseTrendFile(CKtBourseInfo* table)
{
    if (!table)
        return;
    auto& files = trendFiles();
    const auto it = files.find(table);
    if (it == files.end())
        return;
    // The links go first: nothing may reach the positions while they are freed.
    table->positionMap().clear();
    table->setTrendFile(nullptr);
    files.erase(it);
}
