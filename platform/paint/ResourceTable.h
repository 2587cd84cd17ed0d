// Strings and images of one module (the program or a library), looked up by id or name as the
// modules' resource tables are.
#pragma once

#include "platform/paint/Image.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

enum class ResourceKind { Bitmap, Icon, Cursor };

class ResourceTable {
public:
    void addString(std::uint32_t id, std::string text);
    // The text of an id; empty when there is none.
    std::string loadString(std::uint32_t id) const;
    bool hasString(std::uint32_t id) const;

    // Encoded image bytes (PNG or BMP) under a name; a numeric id is its decimal name.
    void addImage(ResourceKind kind, std::string name, std::vector<std::uint8_t> bytes);
    // The decoded image; a null image when there is none or its bytes do not decode.
    Image loadImage(ResourceKind kind, std::string_view name) const;
    Image loadImage(ResourceKind kind, std::uint32_t id) const { return loadImage(kind, std::to_string(id)); }
    bool hasImage(ResourceKind kind, std::string_view name) const;

private:
    mutable std::mutex lock_;
    std::map<std::uint32_t, std::string> strings_;
    std::map<std::pair<ResourceKind, std::string>, std::vector<std::uint8_t>, std::less<>> images_;
};

// The table of a module, one per name in the process (made on first use).
ResourceTable& resources(std::string_view module);

}  // namespace plat
