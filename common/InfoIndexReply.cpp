#include "common/InfoIndexReply.h"

#include <cstring>

#include "common/InfoIndexFile.h"
#include "common/InfoIndexSubList.h"
#include "common/comm/CommLibraryAbi.h"

namespace {

constexpr int kInfoItemTimeAt = 7;

} // namespace

bool ParseInfoIndexReply(const std::uint8_t* packet, int length, int pathKind, InfoIndexSubList* out)
{
    if (!packet || length <= 0 || !out)
        return false;
    CommEventRecord event;
    event.word4 = 4;
    event.total = length;
    event.received = length;
    event.data = packet;
    std::vector<InfoDateGroup> groups;
    if (!GetInfoFilePath(pathKind, &event, nullptr, &groups, false))
        return false;
    out->days.clear();
    for (const InfoDateGroup& group : groups) {
        InfoIndexSubList::DayEntry day;
        day.date = group.date;
        for (const InfoIndex& item : group.items) {
            InfoIndexSubList::Item entry;
            std::int32_t time = 0;
            std::memcpy(&time, item.bytes.data() + kInfoItemTimeAt, 4);
            entry.time = time;
            entry.bytes.assign(item.bytes.begin(), item.bytes.end());
            day.items.push_back(std::move(entry));
        }
        out->days.push_back(std::move(day));
    }
    return true;
}
