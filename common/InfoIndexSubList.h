// The info-mine list of an instrument: its date groups (the store's own day-group record), each
// with its 256-byte info index records (date at byte 3, time hhmmss at byte 7, title from byte 11).
#pragma once

#include "common/InfoIndexFile.h"

#include <vector>

struct InfoIndexSubList {
    using Item = InfoIndex;
    using DayEntry = InfoDateGroup;
    std::vector<InfoDateGroup> days;
};
