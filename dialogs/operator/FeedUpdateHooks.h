// Small operations of the feed browser: the keyword search hook, the reset of a feed holder's
// count of new items, and a map insert that keeps what is there.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

struct NewsSearchRequest;
class CNewsSearchUpdate;

// A feed holder's count of new items, guarded by its mutex.
struct FeedCountHolder {
    std::mutex lock;
    std::int32_t newItems = 0;
};

// No keyword search runs in this program: no update object.
CNewsSearchUpdate* StartNewsSearch(const NewsSearchRequest* request);
// 1 after setting the count to 0 under the holder's lock; 0 for no holder.
int ResetFeedCount(FeedCountHolder* holder);
// The value already stored under key, else value (then stored).
void* MapSetIfAbsent(std::unordered_map<const void*, void*>& map, const void* key, void* value);
