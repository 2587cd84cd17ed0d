#include "formula/functions/ValueFootArray.h"

#include "platform/base/Archive.h"

#include <algorithm>

namespace formula {

namespace {
inline constexpr int kMinGrowth = 4;
inline constexpr int kMaxGrowth = 1024;
}

int ValueFootArray::GrowthFor(int size) const
{
    return m_growBy > 0 ? m_growBy : std::clamp(size / 8, kMinGrowth, kMaxGrowth);
}

bool ValueFootArray::SetSize(int size, int growBy)
{
    if (size < 0)
        return false;
    if (growBy >= 0)
        m_growBy = growBy;
    if (size == 0) {
        std::vector<ValueFoot>().swap(m_items);
        return true;
    }
    if (size > GetCapacity())
        m_items.reserve(size_t(std::max(size, GetSize() + GrowthFor(GetSize()))));
    m_items.resize(size_t(size)); // new items are zero
    return true;
}

int ValueFootArray::Add(const ValueFoot& item)
{
    const int index = GetSize();
    SetSize(index + 1);
    m_items[size_t(index)] = item;
    return index;
}

ValueFoot* ValueFootArray::GetAt(int index)
{
    return index >= 0 && index < GetSize() ? &m_items[size_t(index)] : nullptr;
}

bool ValueFootArray::Serialize(plat::Archive& archive)
{
    if (archive.isStoring()) {
        for (const ValueFoot& item : m_items) {
            archive.writeI32(item.bar);
            archive.writeF32(item.value);
        }
        return archive.ok();
    }
    // Read whole before anything changes, so a short input leaves the items as they were.
    std::vector<ValueFoot> read(m_items.size());
    for (ValueFoot& item : read)
        if (!archive.readI32(item.bar) || !archive.readF32(item.value))
            return false;
    m_items = std::move(read);
    return true;
}

} // namespace formula
