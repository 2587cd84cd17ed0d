#include "view/core/ContentItem.h"

#include <unordered_map>

namespace {

std::unordered_map<std::uint32_t, std::unique_ptr<ContentItem>>& ContentItemMap()
{
    static std::unordered_map<std::uint32_t, std::unique_ptr<ContentItem>> items;
    return items;
}

} // namespace

ContentItem* FindContentItem(std::uint32_t id)
{
    const auto& items = ContentItemMap();
    const auto it = items.find(id);
    return it == items.end() ? nullptr : it->second.get();
}

void AddContentItem(std::unique_ptr<ContentItem> item)
{
    if (!item) return;
    const std::uint32_t id = item->id;
    ContentItemMap()[id] = std::move(item);
}

void ClearContentItems() { ContentItemMap().clear(); }
