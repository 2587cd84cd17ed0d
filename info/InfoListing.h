// The records of an info listing in the order the lists show them: favourite records as given,
// a flat array newest first, date groups newest group first.
#pragma once

#include "common/InfoIndexFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int kListImageIndexRecord = 0;
inline constexpr int kListImageFavouriteRecord = 1;

struct ListedInfoRecord {
    const void* source = nullptr;  // the caller's record
    std::unique_ptr<InfoIndexRecord> copy;
    int image = kListImageIndexRecord;
    std::int32_t date = 0;  // the date shown: a group's date for date groups
};

// A list item's text: "%04d年%02d月%02d日" and "%02d:%02d:%02d" (each empty for 0) joined, then
// three blanks and the title; the title alone without date and time.
std::string InfoListingText(std::int32_t date, std::int32_t time, const std::string& title);

// One of the three forms is used, favourites first; the flat array is rewritten in list order.
std::vector<ListedInfoRecord> CollectInfoListing(const std::vector<InfoDateGroup>* groups, std::vector<InfoIndex*>* items,
                                                 const std::vector<InfoIndexRecord>* favourites);
