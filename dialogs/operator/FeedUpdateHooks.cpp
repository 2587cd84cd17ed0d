#include "dialogs/operator/FeedUpdateHooks.h"

CNewsSearchUpdate* StartNewsSearch(const NewsSearchRequest*) { return nullptr; }

int ResetFeedCount(FeedCountHolder* holder)
{
    if (!holder) return 0;
    std::lock_guard guard(holder->lock);
    holder->newItems = 0;
    return 1;
}

void* MapSetIfAbsent(std::unordered_map<const void*, void*>& map, const void* key, void* value)
{
    return map.try_emplace(key, value).first->second;
}
