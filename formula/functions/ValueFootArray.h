// The growable array of turning points (bar index and value) that PEAKBARS collects.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {
class Archive;
}

namespace formula {

struct ValueFoot {
    static constexpr int kImageSize = 8;
    int32_t bar = 0;
    float value = 0.0f;
};

class ValueFootArray {
public:
    // Size below 0 is refused; 0 frees the storage; new items are zeroed. A growth step of -1
    // keeps the current one, 0 grows by size / 8 bounded to 4-1024.
    bool SetSize(int size, int growBy = -1);
    int GetSize() const { return int(m_items.size()); }
    int GetCapacity() const { return int(m_items.capacity()); }
    int Add(const ValueFoot& item);
    // The item at index, or null outside the array.
    ValueFoot* GetAt(int index);
    // Stores or loads the current number of items, 8 bytes each; false after a short read.
    bool Serialize(plat::Archive& archive);

private:
    int GrowthFor(int size) const;

    std::vector<ValueFoot> m_items;
    int m_growBy = 0;
};

} // namespace formula
