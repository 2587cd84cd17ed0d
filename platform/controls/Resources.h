// The program's resources by id: string tables, menus, dialog templates, accelerator tables,
// bitmaps, icons, cursors and named raw resources, declared in code and registered at start.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/Accelerator.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/Image.h"

namespace plat {

enum class ResourceKind { String, Menu, Dialog, Accelerators, Bitmap, Icon, Cursor, Raw };

// The type name of HTML texts among the raw resources.
inline constexpr std::string_view RT_HTML = "HTML";

// One row of a string table.
struct StringResource {
    std::uint32_t id;
    const char* text;  // UTF-8
};

// Draws or decodes an image when it is first asked for; a null image means it cannot be made.
using ImageMaker = std::function<Image()>;

namespace resources {

// Registration. Each (kind, id) is registered once: a second registration is a programming
// error, reported through the fault handler and kept in faults(), and the first one stays.
// Returns false for such a repeat.
bool addString(std::uint32_t id, std::string text);
// Registers every row; returns the number registered.
int addStrings(std::span<const StringResource> table);
bool addMenu(std::uint32_t id, MenuTemplate menu);
bool addDialog(DialogTemplate dialog);  // under dialog.id
bool addAccelerators(std::uint32_t id, std::vector<Accel> entries);
bool addBitmap(std::uint32_t id, ImageMaker make);
bool addIcon(std::uint32_t id, ImageMaker make);
bool addCursor(std::uint32_t id, ImageMaker make, Point hotSpot);
// A raw resource of a named type (RT_HTML and the like): its bytes as they are.
bool addRaw(std::string_view type, std::uint32_t id, std::string bytes);

// Lookups. A missing id (or an image that cannot be made) gives no value; every result is a
// separate copy, and loading an id twice gives equal results.
std::optional<std::string> string(std::uint32_t id);
std::optional<Menu> menu(std::uint32_t id);
std::optional<DialogTemplate> dialog(std::uint32_t id);
std::optional<AcceleratorTable> accelerators(std::uint32_t id);
std::optional<Image> bitmap(std::uint32_t id);
std::optional<Icon> icon(std::uint32_t id);
std::optional<Cursor> cursor(std::uint32_t id);
std::optional<std::string> raw(std::string_view type, std::uint32_t id);
bool contains(ResourceKind kind, std::uint32_t id, std::string_view type = {});

// Where registration faults are reported (the program points it at its run log); the default
// writes a warning. Null goes back to the default.
using FaultHandler = std::function<void(const std::string& message)>;
void setFaultHandler(FaultHandler handler);
// Every fault reported since the start (or the last reset).
std::vector<std::string> faults();

// Forgets every resource and fault, for tests that register their own.
void resetForTests();

} // namespace resources

} // namespace plat
