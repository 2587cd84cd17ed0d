// The data object that a page-to-page notification carries, and the notification itself.
#pragma once

#include <cstddef>
#include <cstdint>

// One block of a data object: a kind and its bytes (not owned).
struct NotifyDataBlock {
    int kind = 0;
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
};

// The block store of a notification's data object. Nothing in this system fills one, so the
// lookup answers no block; producers of blocks override it.
class NotifyDataObject {
public:
    virtual ~NotifyDataObject() = default;
    // The block of the kind, null when there is none.
    virtual const NotifyDataBlock* FindBlock(int kind) const { return nullptr; }
};

// What a notification between linked pages hands over: the key record and the data object.
struct PageNotification {
    const std::uint8_t* key = nullptr;
    std::size_t keyLength = 0;
    const NotifyDataObject* data = nullptr;
};
