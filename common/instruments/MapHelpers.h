// Helpers for the string-keyed maps whose values are owned heap blocks.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

template <typename T>
using OwnedValueMap = std::unordered_map<std::string, std::unique_ptr<T>>;

// Releases every value and empties the map.
template <typename T>
void FreeMapValues(OwnedValueMap<T>& map)
{
    map.clear();
}

// Stores the value only when the key is absent; 1 when stored, 0 when present (the value is
// then released here).
template <typename T>
int SetIfAbsent(OwnedValueMap<T>& map, const std::string& key, std::unique_ptr<T> value)
{
    return map.try_emplace(key, std::move(value)).second ? 1 : 0;
}
