// Handle table on one map and one lock; lookups are short, so one lock is enough.
#include "platform/base/HandleTable.h"

namespace plat {

HandleTable::Handle HandleTable::add(void* object)
{
    if (!object)
        return kNoHandle;
    std::lock_guard lock(mutex_);
    // With fewer than 2^32 - 1 live handles a free one is always found.
    for (;;) {
        Handle h = next_++;
        if (next_ == kNoHandle)
            next_ = 1;
        if (h == kNoHandle || live_.count(h))
            continue;
        live_.emplace(h, object);
        return h;
    }
}

void* HandleTable::find(Handle h) const
{
    std::lock_guard lock(mutex_);
    auto it = live_.find(h);
    return it == live_.end() ? nullptr : it->second;
}

bool HandleTable::release(Handle h)
{
    std::lock_guard lock(mutex_);
    return live_.erase(h) > 0;
}

std::size_t HandleTable::releaseObject(const void* object)
{
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (auto it = live_.begin(); it != live_.end();) {
        if (it->second == object) {
            it = live_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

std::size_t HandleTable::size() const
{
    std::lock_guard lock(mutex_);
    return live_.size();
}

} // namespace plat
