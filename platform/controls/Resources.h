// The program's resources by id: string tables, menus, dialog templates, accelerator tables,
// bitmaps, icons, cursors and named raw resources, declared in code and registered at start.
#pragma once

#include <cstddef>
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

// Resources belong to a module, as each program file and library of the original carried its
// own: the program's are under the empty name, a library registers under its own name (the
// same id may mean different things in two modules). Lookups without a module name are the
// program's.
inline constexpr std::string_view kProgramModule = {};

// Registration. Each (kind, id) is registered once: a second registration is a programming
// error, reported through the fault handler and kept in faults(), and the first one stays.
// Returns false for such a repeat.
bool addString(std::uint32_t id, std::string text, std::string_view module = kProgramModule);
// Registers every row; returns the number registered.
int addStrings(std::span<const StringResource> table, std::string_view module = kProgramModule);
bool addMenu(std::uint32_t id, MenuTemplate menu, std::string_view module = kProgramModule);
bool addDialog(DialogTemplate dialog);  // under dialog.id
bool addAccelerators(std::uint32_t id, std::vector<Accel> entries, std::string_view module = kProgramModule);
bool addBitmap(std::uint32_t id, ImageMaker make, std::string_view module = kProgramModule);
// A bitmap registered by name instead of a number.
bool addBitmap(std::string_view name, ImageMaker make, std::string_view module = kProgramModule);
bool addIcon(std::uint32_t id, ImageMaker make, std::string_view module = kProgramModule);
bool addCursor(std::uint32_t id, ImageMaker make, Point hotSpot,
               std::string_view module = kProgramModule);
// A maker that decodes encoded image bytes (PNG, BMP); it keeps its own copy of them.
ImageMaker decodeImage(const std::uint8_t* bytes, std::size_t size);
// A raw resource of a named type (RT_HTML and the like): its bytes as they are.
bool addRaw(std::string_view type, std::uint32_t id, std::string bytes);

// Lookups. A missing id (or an image that cannot be made) gives no value; every result is a
// separate copy, and loading an id twice gives equal results.
std::optional<std::string> string(std::uint32_t id, std::string_view module = kProgramModule);
std::optional<Menu> menu(std::uint32_t id, std::string_view module = kProgramModule);
std::optional<DialogTemplate> dialog(std::uint32_t id);
std::optional<AcceleratorTable> accelerators(std::uint32_t id, std::string_view module = kProgramModule);
std::optional<Image> bitmap(std::uint32_t id, std::string_view module = kProgramModule);
std::optional<Image> bitmap(std::string_view name, std::string_view module = kProgramModule);
// A bitmap with its classic button colours mapped to the system's (mapTo3dColors).
std::optional<Image> bitmapWith3dColors(std::uint32_t id, std::string_view module = kProgramModule);
std::optional<Icon> icon(std::uint32_t id, std::string_view module = kProgramModule);
std::optional<Cursor> cursor(std::uint32_t id, std::string_view module = kProgramModule);
std::optional<std::string> raw(std::string_view type, std::uint32_t id);
bool contains(ResourceKind kind, std::uint32_t id, std::string_view type = {},
              std::string_view module = kProgramModule);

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
