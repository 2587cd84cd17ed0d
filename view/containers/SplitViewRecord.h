// The settings record a split unit keeps for the view it shows (the least the pages ask so far).
#pragma once

#include <cstddef>

inline constexpr std::size_t kSplitRecordFileNameSize = 256;

struct SplitViewRecord {
    // A file the view shows (a plug-in library's name), zero-ended; empty when none.
    char szFileName[kSplitRecordFileNameSize] = {};
};
