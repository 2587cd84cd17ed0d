// 32-bit handles for live objects, for the places that keep an object's address in a 32-bit
// field (request owner words, timer ids, handles in records): a stale handle finds nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace plat {

class HandleTable {
public:
    using Handle = std::uint32_t;
    static constexpr Handle kNoHandle = 0;

    // Handles are counted up from `first` (tests start near the wrap).
    explicit HandleTable(Handle first = 1) : next_(first == kNoHandle ? 1 : first) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // A new handle for the object; kNoHandle for a null pointer. Handles come from a counter
    // that wraps, skipping 0 and handles still live, so a released handle is not given out again
    // until four billion others have been.
    Handle add(void* object);
    // The object of a live handle, or null.
    void* find(Handle h) const;
    template <typename T>
    T* findAs(Handle h) const { return static_cast<T*>(find(h)); }
    // Ends a handle; false when it was not live.
    bool release(Handle h);
    // Ends every handle of an object (call it when the object goes); returns how many.
    std::size_t releaseObject(const void* object);
    // Calls fn(object) with the table locked when the handle is live, so the object cannot be
    // released meanwhile by a thread that releases it before deleting it. fn must not call back
    // into the table. True when fn ran.
    template <typename Fn>
    bool with(Handle h, Fn&& fn) const
    {
        std::lock_guard lock(mutex_);
        auto it = live_.find(h);
        if (it == live_.end())
            return false;
        fn(it->second);
        return true;
    }
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<Handle, void*> live_;
    Handle next_;
};

} // namespace plat
