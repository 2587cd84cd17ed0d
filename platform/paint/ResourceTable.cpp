#include "platform/paint/ResourceTable.h"

#include <memory>

namespace plat {

void ResourceTable::addString(std::uint32_t id, std::string text)
{
    std::lock_guard guard(lock_);
    strings_[id] = std::move(text);
}

std::string ResourceTable::loadString(std::uint32_t id) const
{
    std::lock_guard guard(lock_);
    auto it = strings_.find(id);
    return it == strings_.end() ? std::string() : it->second;
}

bool ResourceTable::hasString(std::uint32_t id) const
{
    std::lock_guard guard(lock_);
    return strings_.count(id) != 0;
}

void ResourceTable::addImage(ResourceKind kind, std::string name, std::vector<std::uint8_t> bytes)
{
    std::lock_guard guard(lock_);
    images_[{kind, std::move(name)}] = std::move(bytes);
}

Image ResourceTable::loadImage(ResourceKind kind, std::string_view name) const
{
    std::vector<std::uint8_t> bytes;
    {
        std::lock_guard guard(lock_);
        auto it = images_.find(std::make_pair(kind, std::string(name)));
        if (it == images_.end())
            return Image();
        bytes = it->second;
    }
    Image image;
    if (!image.loadFromMemory(bytes))
        return Image();
    return image;
}

bool ResourceTable::hasImage(ResourceKind kind, std::string_view name) const
{
    std::lock_guard guard(lock_);
    return images_.count(std::make_pair(kind, std::string(name))) != 0;
}

ResourceTable& resources(std::string_view module)
{
    // Never destroyed: modules look their resources up until the process ends.
    static auto* lock = new std::mutex;
    static auto* tables = new std::map<std::string, std::unique_ptr<ResourceTable>, std::less<>>;
    std::lock_guard guard(*lock);
    auto it = tables->find(module);
    if (it == tables->end())
        it = tables->emplace(std::string(module), std::make_unique<ResourceTable>()).first;
    return *it->second;
}

}  // namespace plat
