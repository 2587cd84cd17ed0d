#include "common/InfoIndexReply.h"

#include "common/InfoIndexFile.h"
#include "common/InfoIndexSubList.h"
#include "common/comm/CommLibraryAbi.h"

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
    out->days = std::move(groups);
    return true;
}
