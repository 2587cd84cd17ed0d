#include "platform/controls/Resources.h"
#include "platform/controls/ResourceList.h"
#include "platform/controls/ReadyImage.h"

#include "platform/paint/SysColorMap.h"

#include <QtGlobal>

#include <compare>
#include <map>
#include <memory>
#include <mutex>
#include <variant>

namespace plat::resources {

namespace {

struct Key {
    ResourceKind kind;
    std::string type;  // raw resources only
    std::uint32_t id;
    std::string name;    // resources registered by name (id 0)
    std::string module;  // empty: the program's
    auto operator<=>(const Key&) const = default;
};

Key keyOf(ResourceKind kind, std::uint32_t id, std::string_view module = kProgramModule)
{
    return {kind, {}, id, {}, std::string(module)};
}

Key namedKey(ResourceKind kind, std::string_view name, std::string_view module)
{
    return {kind, {}, 0, std::string(name), std::string(module)};
}

// An image is made on first use and kept, so every later load gives the same pixels.
struct ImageEntry {
    ImageMaker make;
    Point hotSpot;
    bool made = false;
    Image image;
};

using Payload =
    std::variant<std::string, MenuTemplate, DialogTemplate, std::vector<Accel>, ImageEntry>;

struct Registry {
    std::mutex mutex;
    std::map<Key, Payload> entries;
    std::vector<std::string> faults;
    FaultHandler handler;
};

Registry& registry()
{
    static Registry r;
    return r;
}

const char* kindName(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::String: return "string";
    case ResourceKind::Menu: return "menu";
    case ResourceKind::Dialog: return "dialog";
    case ResourceKind::Accelerators: return "accelerator table";
    case ResourceKind::Bitmap: return "bitmap";
    case ResourceKind::Icon: return "icon";
    case ResourceKind::Cursor: return "cursor";
    case ResourceKind::Raw: return "raw";
    }
    return "resource";
}

void report(const std::string& message, const FaultHandler& handler)
{
    if (handler) {
        try {
            handler(message);
        } catch (...) {
            qWarning("plat::resources: exception in the fault handler");
        }
        return;
    }
    qWarning("plat::resources: %s", message.c_str());
}

bool add(Key key, Payload payload)
{
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    if (r.entries.emplace(key, std::move(payload)).second)
        return true;
    std::string message = std::string(kindName(key.kind)) + " resource " +
                          (key.name.empty() ? std::to_string(key.id) : "\"" + key.name + "\"");
    if (!key.module.empty())
        message += " of module " + key.module;
    if (!key.type.empty())
        message += " of type " + key.type;
    message += " registered twice; the first registration stays";
    r.faults.push_back(message);
    const FaultHandler handler = r.handler;
    lock.unlock();
    report(message, handler);
    return false;
}

template <class T>
std::optional<T> find(const Key& key)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.entries.find(key);
    if (it == r.entries.end())
        return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second))
        return *value;
    return std::nullopt;
}

// The image entry of a key; the registry's lock must be held.
ImageEntry* imageEntryLocked(Registry& r, const Key& key)
{
    const auto it = r.entries.find(key);
    return it == r.entries.end() ? nullptr : std::get_if<ImageEntry>(&it->second);
}

std::optional<ImageEntry> madeImage(const ImageEntry& entry)
{
    return entry.image.isNull() ? std::nullopt : std::optional<ImageEntry>(entry);
}

// The image of an entry, made on first use outside the lock (a maker may take a while);
// each caller gets its own copy of the pixels.
std::optional<ImageEntry> findImage(const Key& key)
{
    Registry& r = registry();
    ImageMaker make;
    {
        std::lock_guard lock(r.mutex);
        const ImageEntry* entry = imageEntryLocked(r, key);
        if (!entry)
            return std::nullopt;
        if (entry->made)
            return madeImage(*entry);
        make = entry->make;
    }
    Image image;
    if (make) {
        try {
            image = make();
        } catch (...) {
            qWarning("plat::resources: exception while making an image");
        }
    }
    std::lock_guard lock(r.mutex);
    ImageEntry* entry = imageEntryLocked(r, key);
    if (!entry)
        return std::nullopt;  // the registry was reset meanwhile
    if (!entry->made) {
        entry->made = true;
        entry->image = image;
    }
    return madeImage(*entry);
}

Image separateCopy(const Image& image) { return Image(image.bitmap()); }

} // namespace

bool addString(std::uint32_t id, std::string text, std::string_view module)
{
    return add(keyOf(ResourceKind::String, id, module), std::move(text));
}

int addStrings(std::span<const StringResource> table, std::string_view module)
{
    int added = 0;
    for (const StringResource& row : table)
        if (addString(row.id, row.text ? row.text : "", module))
            ++added;
    return added;
}

bool addMenu(std::uint32_t id, MenuTemplate menu, std::string_view module)
{
    return add(keyOf(ResourceKind::Menu, id, module), std::move(menu));
}

bool addDialog(DialogTemplate dialog)
{
    const std::uint32_t id = dialog.id;
    return add(keyOf(ResourceKind::Dialog, id), std::move(dialog));
}

bool addAccelerators(std::uint32_t id, std::vector<Accel> entries, std::string_view module)
{
    return add(keyOf(ResourceKind::Accelerators, id, module), std::move(entries));
}

bool addBitmap(std::uint32_t id, ImageMaker make, std::string_view module)
{
    return add(keyOf(ResourceKind::Bitmap, id, module), ImageEntry{std::move(make), {}, false, {}});
}

bool addBitmap(std::string_view name, ImageMaker make, std::string_view module)
{
    return add(namedKey(ResourceKind::Bitmap, name, module),
               ImageEntry{std::move(make), {}, false, {}});
}

bool addIcon(std::uint32_t id, ImageMaker make, std::string_view module)
{
    return add(keyOf(ResourceKind::Icon, id, module), ImageEntry{std::move(make), {}, false, {}});
}

bool addCursor(std::uint32_t id, ImageMaker make, Point hotSpot, std::string_view module)
{
    return add(keyOf(ResourceKind::Cursor, id, module),
               ImageEntry{std::move(make), hotSpot, false, {}});
}

ImageMaker decodeImage(const std::uint8_t* bytes, std::size_t size)
{
    // The bytes are copied: a library's images stay registered after the library is unloaded
    // (and a reloaded one registers nothing again), so its data may be gone by the first use.
    auto copy = std::make_shared<const std::vector<std::uint8_t>>(bytes ? bytes : nullptr, bytes ? bytes + size : nullptr);
    return [copy] {
        Image image;
        if (copy->empty() || !image.loadFromMemory(copy->data(), copy->size()))
            return Image();
        return image;
    };
}

ImageMaker readyImage(Image image)
{
    return [image = std::move(image)] { return image; };
}

bool addRaw(std::string_view type, std::uint32_t id, std::string bytes)
{
    return add({ResourceKind::Raw, std::string(type), id, {}, {}}, std::move(bytes));
}

std::optional<std::string> string(std::uint32_t id, std::string_view module)
{
    return find<std::string>(keyOf(ResourceKind::String, id, module));
}

std::optional<Menu> menu(std::uint32_t id, std::string_view module)
{
    const std::optional<MenuTemplate> found = find<MenuTemplate>(keyOf(ResourceKind::Menu, id, module));
    if (!found)
        return std::nullopt;
    return found->build();
}

std::vector<std::uint32_t> menuIds(std::string_view module)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::vector<std::uint32_t> ids;
    for (const auto& [key, payload] : r.entries)
        if (key.kind == ResourceKind::Menu && key.module == module && key.name.empty()) ids.push_back(key.id);
    return ids;
}

std::optional<DialogTemplate> dialog(std::uint32_t id)
{
    return find<DialogTemplate>(keyOf(ResourceKind::Dialog, id));
}

std::optional<AcceleratorTable> accelerators(std::uint32_t id, std::string_view module)
{
    const std::optional<std::vector<Accel>> found =
        find<std::vector<Accel>>(keyOf(ResourceKind::Accelerators, id, module));
    if (!found)
        return std::nullopt;
    return AcceleratorTable(*found);
}

std::optional<Image> bitmap(std::uint32_t id, std::string_view module)
{
    const std::optional<ImageEntry> found = findImage(keyOf(ResourceKind::Bitmap, id, module));
    if (!found)
        return std::nullopt;
    return separateCopy(found->image);
}

std::optional<Image> bitmapWith3dColors(std::uint32_t id, std::string_view module)
{
    std::optional<Image> found = bitmap(id, module);
    if (!found || found->isNull())
        return std::nullopt;
    Bitmap pixels = found->bitmap().clone();
    mapTo3dColors(pixels);
    return Image(pixels);
}

std::optional<Image> bitmap(std::string_view name, std::string_view module)
{
    const std::optional<ImageEntry> found = findImage(namedKey(ResourceKind::Bitmap, name, module));
    if (!found)
        return std::nullopt;
    return separateCopy(found->image);
}

std::optional<Icon> icon(std::uint32_t id, std::string_view module)
{
    const std::optional<ImageEntry> found = findImage(keyOf(ResourceKind::Icon, id, module));
    if (!found)
        return std::nullopt;
    return Icon(separateCopy(found->image));
}

std::optional<Cursor> cursor(std::uint32_t id, std::string_view module)
{
    const std::optional<ImageEntry> found = findImage(keyOf(ResourceKind::Cursor, id, module));
    if (!found)
        return std::nullopt;
    return Cursor::fromImage(separateCopy(found->image), found->hotSpot);
}

std::optional<std::string> raw(std::string_view type, std::uint32_t id)
{
    return find<std::string>({ResourceKind::Raw, std::string(type), id, {}, {}});
}

bool contains(ResourceKind kind, std::uint32_t id, std::string_view type, std::string_view module)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const std::string typeName = kind == ResourceKind::Raw ? std::string(type) : std::string();
    return r.entries.count({kind, typeName, id, {}, std::string(module)}) != 0;
}

void setFaultHandler(FaultHandler handler)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.handler = std::move(handler);
}

std::vector<std::string> faults()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.faults;
}

void resetForTests()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.entries.clear();
    r.faults.clear();
}

} // namespace plat::resources
