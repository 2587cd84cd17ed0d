#include "info/InfoListing.h"

#include <algorithm>
#include <cstdio>

namespace {

double StampKey(const InfoIndex* item) { return item ? double(item->date()) * 1000000.0 + item->time() : 0.0; }

ListedInfoRecord IndexEntry(const InfoIndex& item, std::int32_t date)
{
    ListedInfoRecord entry;
    entry.source = &item;
    entry.copy = std::make_unique<InfoIndexRecord>();
    entry.copy->item = item;
    entry.date = date;
    return entry;
}

}  // namespace

std::string InfoListingText(std::int32_t date, std::int32_t time, const std::string& title)
{
    char buf[64] = {};
    std::string stamp;
    if (date != 0) {
        std::snprintf(buf, sizeof buf, "%04d年%02d月%02d日", date / 10000, date / 100 % 100, date % 100);
        stamp += buf;
    }
    if (time != 0) {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
        stamp += buf;
    }
    return stamp.empty() ? title : stamp + "   " + title;
}

std::vector<ListedInfoRecord> CollectInfoListing(const std::vector<InfoDateGroup>* groups, std::vector<InfoIndex*>* items,
                                                 const std::vector<InfoIndexRecord>* favourites)
{
    std::vector<ListedInfoRecord> out;
    if (favourites) {
        for (const InfoIndexRecord& r : *favourites) {
            ListedInfoRecord entry;
            entry.source = &r;
            entry.copy = std::make_unique<InfoIndexRecord>(r);
            entry.image = kListImageFavouriteRecord;
            entry.date = r.item.date();
            out.push_back(std::move(entry));
        }
        return out;
    }
    if (items) {
        std::stable_sort(items->begin(), items->end(),
                         [](const InfoIndex* a, const InfoIndex* b) { return StampKey(a) > StampKey(b); });
        for (const InfoIndex* item : *items)
            if (item) out.push_back(IndexEntry(*item, item->date()));
        return out;
    }
    if (!groups) return out;
    std::vector<const InfoDateGroup*> ordered;
    for (const InfoDateGroup& g : *groups) ordered.push_back(&g);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const InfoDateGroup* a, const InfoDateGroup* b) { return a->date > b->date; });
    for (const InfoDateGroup* g : ordered)
        for (const InfoIndex& item : g->items) out.push_back(IndexEntry(item, g->date));
    return out;
}
