#include "formula/functions/HolderRecord.h"

#include "formula/engine/SharedObjectTable.h"

#include <algorithm>

namespace formula {

void HolderRelease(HolderRecord& holder)
{
    if (holder.text)
        HostFree(holder.text, kHostTextCopy);
    holder.text = nullptr;
}

void HolderReleaseAll(HolderRecord& holder)
{
    HolderRelease(holder);
    holder.count = 0;
    if (holder.series)
        HostFree(holder.series, kHostSeries);
    holder.series = nullptr;
}

std::string* HolderAttach(HolderRecord& holder, const std::string* source)
{
    HolderRelease(holder);
    if (source)
        holder.text = static_cast<std::string*>(HostAlloc(reinterpret_cast<uintptr_t>(source), kHostTextCopy));
    return holder.text;
}

void CopyHolderRecord(HolderRecord& to, const HolderRecord& from)
{
    if (&to == &from)
        return;
    HolderReleaseAll(to);
    std::copy(std::begin(from.bytes), std::end(from.bytes), std::begin(to.bytes));
    to.number = from.number;
    HolderAttach(to, from.text);
    if (from.series && from.count > 0) {
        to.series = static_cast<DoubleValue*>(HostAlloc(uintptr_t(from.count), kHostSeries));
        if (to.series) {
            to.count = from.count;
            std::copy(from.series, from.series + from.count, to.series);
        }
    }
}

} // namespace formula
